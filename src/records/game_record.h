#pragma once
// The record kept beside a game in a preservation copy (ficha.json): what the game is,
// who made it, which release, and its fingerprint. Filled from what the game says of
// itself and from an optional ficha.txt that an archivist writes, of "clave: valor"
// lines (UTF-8):
//
//   titulo, autor, año, idioma, descripcion, notas, fuente, portada
//
// A line that begins with a blank goes on with the value of the line before it, so a
// description may take several lines. ficha.json spells its keys in English, for the
// tools of archives.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_fingerprint.h"

namespace candil {

struct GameRecord {
  // All UTF-8; empty when not known.
  std::string title;
  std::string author;
  std::string year;
  std::string language;
  std::string description;
  std::string notes;   // release notes
  std::string source;  // where the copy came from
  std::string cover;   // the picture the cover is made from (a name in the game)
  // Filled by the preservation copy, read back by the library.
  std::string fingerprint;
  std::string release;  // the known release's name, empty when unknown
};

// Reads ficha.txt into `record`, over what it holds. Returns what could not be read,
// each "FILE line N: what" in the player's language; the lines at fault are skipped.
std::vector<std::string> ReadRecordText(std::string_view text, const std::string& file_name,
                                        GameRecord& record);

// ficha.json: the record, the fingerprint's files, and the Candil that wrote it.
std::string RecordJson(const GameRecord& record, const GameFingerprint& fingerprint);
// ficha.json read back; nullopt for what is not such a record.
std::optional<GameRecord> ParseRecordJson(std::string_view text);

}  // namespace candil
