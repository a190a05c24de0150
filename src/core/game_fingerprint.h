#pragma once
// The whole-game fingerprint: which files make up a game as it was shipped, and one
// identifier for all of them together. Two copies with the same identifier hold the same
// bytes under the same names (letters' case aside), whether one is a folder and the other
// a .zip; a byte changed anywhere in any of those files gives another identifier. It is
// what archives name a release by, and what a kept state records to know the game it
// was made with.
//
// The files are those the game can open as shipped: base.i, aventura.i and every file
// CARGA names (followed into each include), the pictures of the locations and those the
// script shows, and the side files the script reads. Never partida.i, a file the script
// writes (even one it also reads: its bytes are the player's, not the game's), nor the
// files Candil keeps beside a game (the walkthrough, a preservation copy's records).
// Names the script builds at run time (an empty picture name asks the player) cannot be
// known and are not counted; neither are the files an external command line may read.
//
// Computed afresh from the bytes at every call: callers that must be quick (play at
// start-up) may keep it by the files' stamps; tools that check a copy never should.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_source.h"
#include "core/text.h"
#include "core/world_model.h"

namespace candil {

// What one script file names, as the interpreter would open the names: a GIF picture
// named without a dot has ".gif" added.
struct ScriptReferences {
  std::vector<Text> includes;  // CARGA
  std::vector<Text> pictures;  // the picture commands
  std::vector<Text> reads;     // side files read
  std::vector<Text> writes;    // side files written
  std::vector<Text> commands;  // external command lines (CARGAx), for telling the player
};

// Finds the names a script file holds by reading it without playing it. The core cannot
// read a script's commands (the command table lives with the interpreter), so the caller
// hands one in: ScriptTableScanner (script/script_references.h) is the one to use.
class ScriptScanner {
 public:
  virtual ~ScriptScanner() = default;
  // The names in `bytes`, the script file `name`. A file that cannot be read to its end
  // gives what was read before the fault (the interpreter stops there too).
  virtual ScriptReferences Scan(const Text& name, std::string_view bytes) const = 0;
};

// Why a file is part of the game (the first reason found, when there are several).
enum class GameFileRole { kWorld, kScript, kLocationPicture, kScriptPicture, kSideFile };

struct FingerprintEntry {
  // The name within the game: folders joined by '/', ASCII letters lower-cased, so a
  // name means the same file whatever case the disk or the archive spells it in.
  std::string name;
  std::string sha256;  // 64 lower-case hex digits
  uint64_t size = 0;
  GameFileRole role = GameFileRole::kWorld;
};

// A file the game names that is there but cannot be read (a damaged archive entry, a
// folder where a picture should be), or a base.i that does not load.
struct FingerprintFault {
  std::string name;
  std::string what;
};

struct GameFingerprint {
  std::vector<FingerprintEntry> files;  // sorted by name (bytewise)
  // One line "<sha256>  <name>\n" per file, in that order: the format of sha256sum.
  std::string manifest;
  // The first 16 hex digits of the SHA-256 of `manifest`.
  std::string id;
  // Names the game refers to that are not there (case-folded as above): a missing
  // include, a picture never shipped. Sorted, each once.
  std::vector<std::string> missing;
  std::vector<FingerprintFault> faults;
  // The external command lines the scripts hold, each once: what they read cannot be
  // known, so a game that has them may open more than the fingerprint counts.
  std::vector<Text> command_lines;
};

// The manifest's text for `files` (sorted by name): "<sha256>  <name>\n" each.
std::string ManifestText(const std::vector<FingerprintEntry>& files);
// The identifier of a manifest's text: the first 16 hex digits of its SHA-256.
std::string ManifestId(std::string_view manifest);
// One line of a manifest, or of any sha256sum listing ("<sha256>  <name>", or
// "<sha256> *<name>" as sha256sum writes in binary mode), its name as written;
// nullopt for what is no such line. `size` is left 0: the format has none.
std::optional<FingerprintEntry> ParseManifestLine(std::string_view line);

// The name as a fingerprint lists it: "Graf\\SALA.GIF" is "graf/sala.gif". Throws
// RunTimeError(kBadFileName) as SplitDosName does.
std::string FingerprintName(const Text& name);

// The fingerprint of the game that `source` holds (a game folder or an archive).
// `loaded_world`: base.i as the caller has loaded it already, to spare a second load;
// nullptr loads it here (unseen). Throws nothing for a game's faults: a file that cannot
// be read goes into `faults`, and a base.i that does not load leaves the location
// pictures out (the game would stop there anyway).
GameFingerprint FingerprintGame(const GameSource& source, const ScriptScanner& scanner,
                                const WorldModel* loaded_world = nullptr);

}  // namespace candil
