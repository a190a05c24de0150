#pragma once
// What the program does for the player's progress around a run: the progress keeper
// (snapshots, undo, the autosave, Candil's "/" commands), going on from the autosave,
// and the automatic transcript, all in Candil's own folder for the game.

#include <filesystem>
#include <functional>
#include <memory>

#include "core/files.h"
#include "core/game_id.h"
#include "progress/progress_keeper.h"
#include "session/session.h"
#include "session/transcript.h"

namespace candil {

// What the player chose for the run's progress: all a program needs to say, from its
// command line or from a page's question.
struct ProgressChoices {
  bool commands = true;    // Candil's "/" commands (off with --no-meta)
  bool author = false;     // the author's console's commands too (--author)
  bool resume = false;     // go on from the autosave without asking
  bool fresh = false;      // start anew, whatever the autosave holds
  bool transcript = true;  // the automatic transcript of the day
  // A replayed run is a test of the game: it keeps nothing of its own on the disk.
  bool replaying = false;
  // Another run is playing the game (its lock is taken): this one keeps nothing on the
  // disk at all. The kept games are read; what it keeps stays in memory.
  bool game_in_use = false;
  // The manifest of the game's files (core/game_fingerprint.h), worked out once from
  // the world as loaded; none where the program cannot hash (the page).
  std::function<std::string(const WorldModel&)> game_files;
};

struct ProgressRun {
  std::unique_ptr<ProgressKeeper> keeper;
  std::unique_ptr<Transcript> transcript;  // the automatic one; --transcript is apart
  AfterLoad after_load;                    // for PlaySession
  // After the session: the game's own end leaves nothing to go on with.
  void Finish(const SessionEnd& end);
};

// `place`: the game's folders; without an id (no base.i, no home folder) nothing is
// kept on the disk, and undo still works.
ProgressRun SetUpProgress(const ProgressChoices& choices, const GamePlace& place, Screen& screen,
                          Frontend& frontend, const FileTable& files);

}  // namespace candil
