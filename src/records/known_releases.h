#pragma once
// The releases of games that Candil knows by their whole-game fingerprint: a data file
// shipped with the program (variantes.txt in the installed share/ folder) that anyone
// can add to. A copy whose fingerprint is listed is that release, byte for byte; one
// that is not listed is an unknown release, worth reporting.
//
// The file is UTF-8 text. Lines beginning with '#' are comments. Entries are apart by
// blank lines; each holds "clave: valor" lines and, when the release's files are known,
// its manifest's lines as sha256sum writes them ("<sha256>  <name>"):
//
//   juego: El último candil        the game's name (required)
//   edicion: 1.0                   which release
//   autor: ...                     who made it
//   año: 2026                      when it came out
//   nota: ...                      anything else worth knowing
//   huella: 0123456789abcdef       the identifier (required without file lines)
//   0f3c...  base.i                one line per file of the manifest
//
// With file lines, the identifier is theirs, and a huella given too must agree with it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_fingerprint.h"

namespace candil {

struct KnownRelease {
  std::string game;
  std::string release;
  std::string author;
  std::string year;
  std::string note;
  std::string id;                       // 16 hex digits
  std::vector<FingerprintEntry> files;  // sorted by name; empty when only the id is known
  int line = 0;                         // where the entry begins in its file
};

struct KnownReleases {
  std::vector<KnownRelease> entries;
  // What could not be read, each "FILE line N: what" in the player's language; the
  // entries at fault are left out, the rest still count.
  std::vector<std::string> problems;

  const KnownRelease* Find(std::string_view id) const;
};

KnownReleases ParseKnownReleases(std::string_view text, const std::string& file_name);

// The installed variantes.txt, or the source tree's for a binary run from its build
// tree; empty when there is none.
std::filesystem::path KnownReleasesFile();
// KnownReleasesFile read and parsed; no entries when there is no file.
KnownReleases LoadKnownReleases();

// The entry a player reports for an unknown release: ready to be added to the file.
std::string KnownReleaseEntry(std::string_view game, const GameFingerprint& fingerprint);

}  // namespace candil
