#pragma once
// Progress that travels: everything Candil keeps for a game (the autosave, the kept
// games, what a read-only game saved, the transcripts) written into one .zip, and put
// back from one into the game's player folder, here or on another computer. The format
// is archive/progress_zip.h's (docs/progress-zip.md), which the page reads and writes too.

#include <filesystem>
#include <iosfwd>

#include "session/game_opening.h"

namespace candil {

// Writes the progress of `game` into `zip`. Exit status: 0 written, 1 refused (said on
// `err`: no game id, nothing kept yet, the zip cannot be written).
int ExportProgress(const std::filesystem::path& zip, const OpenedGame& game, std::ostream& out,
                   std::ostream& err);

// Where an import asks whether to replace a file that is newer in the player folder
// than in the zip: nobody when `can_ask` is false, and the import is refused.
struct ImportQuestions {
  bool can_ask = false;
  std::istream& in;
  std::ostream& out;
};

// Puts the progress of `zip` back into the player folder of `game` (which must be the
// same game: the same base.i), or of the game the manifest names when `game` is null.
// Exit status: 0 put back, 1 refused (said on `err`): a hostile or damaged zip, another
// game, the game being played, newer files kept.
int ImportProgress(const std::filesystem::path& zip, const OpenedGame* game,
                   ImportQuestions questions, std::ostream& err);

}  // namespace candil
