#pragma once
// What the program does for the player's progress around a run: the progress keeper
// (snapshots, undo, the autosave, Candil's "/" commands), going on from the autosave,
// and the automatic transcript, all in Candil's own folder for the game.

#include <filesystem>
#include <memory>

#include "app/options.h"
#include "app/session.h"
#include "app/transcript.h"
#include "core/files.h"
#include "progress/progress_keeper.h"

namespace candil {

// Candil's own files for the game in `game_dir`, in the player's data folder.
std::filesystem::path CandilFolderOf(const std::string& game_dir);

struct ProgressRun {
  std::unique_ptr<ProgressKeeper> keeper;
  std::unique_ptr<Transcript> transcript;  // the automatic one; --transcript is apart
  AfterLoad after_load;                    // for PlaySession
  // After the session: the game's own end leaves nothing to go on with.
  void Finish(const SessionEnd& end);
};

ProgressRun SetUpProgress(const Options& options, Screen& screen, Frontend& frontend,
                          const FileTable& files);

}  // namespace candil
