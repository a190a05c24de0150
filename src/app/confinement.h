#pragma once
// The process that reads a stranger's game gives up, once everything it needs is open,
// what a fault in a decoder or the loader could otherwise use: Landlock keeps its file
// access to the folders it plays in (read beneath the game, /usr and /etc; write beneath
// the folders it writes), and seccomp takes program starts, new sockets and truncation by
// name. A command line the player allowed (CARGAx) runs through the launcher, forked
// before, which runs only lines that the game's scripts hold.

#include <filesystem>
#include <string>
#include <vector>

namespace candil {

struct ConfinementPlan {
  std::vector<std::filesystem::path> read_beneath;
  std::vector<std::filesystem::path> write_beneath;
  // Files named on the command line, opened before (named_outputs.h) and written through
  // the descriptor kept; the rule lets a library that opens one by name have it too.
  std::vector<std::filesystem::path> write_files;
  // Folders beneath which only an empty folder may be removed: the parent of a scratch
  // folder or of an output folder, which goes when the run ends or fails.
  std::vector<std::filesystem::path> remove_empty_beneath;
};

// What every confined run reads besides its own: /usr and /etc (libraries, their data,
// the catalogues, fonts), and in the sanitizer build what its checkers read at the end.
ConfinementPlan SystemPlan();

// The Landlock interface this kernel offers: 0 for none.
int LandlockVersion();

// What a run of this program is confined by on this kernel, for --version.
std::string ConfinementInForce();

// Confines this process for the rest of its life, as far as the kernel allows. Folders
// of the plan that are not there are passed over. False when nothing could be applied.
bool ConfineProcess(const ConfinementPlan& plan);

// Starts the launcher for the game in `game_folder`: it reads the game's script files
// now, and from then on runs for this process only command lines found in them. After
// this, CARGAx goes through it. Does nothing where the game has no folder on the host.
void StartCommandLauncher(const std::filesystem::path& game_folder);

}  // namespace candil
