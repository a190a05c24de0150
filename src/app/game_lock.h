#pragma once
// One game open at a time. Two copies of Candil playing the same game would each write
// the autosave over the other's, and the game's own partida.i too; so a run that plays a
// game, and an import of progress into it, hold a lock on the game's player folder for as
// long as they run. The lock is the kernel's (flock): it goes with the process, however
// the process ends, and a lock file left behind by a crash or copied by a syncing tool
// locks nothing. The tools that only read a game take no lock.
//
// Taken before the process confines itself: the confinement forbids making new files
// outside the folders it writes, and the lock file may be new.

#include <filesystem>

#include "console/frontend.h"
#include "console/screen.h"
#include "core/open_beneath.h"

namespace candil {

class GameLock {
 public:
  enum class State {
    kHeld,      // this process has the game
    kBusy,      // another process has it: this one must write nothing of the game's
    kUnlocked,  // no player folder, or a lock that cannot be had: play as before
  };

  // No lock at all.
  GameLock() = default;
  // Takes the lock of the game whose player folder is `player_folder`, without waiting.
  // The folder is made when missing (nobody has the game then).
  static GameLock Take(const std::filesystem::path& player_folder);

  State state() const { return state_; }
  bool busy() const { return state_ == State::kBusy; }

 private:
  UniqueFd fd_;
  State state_ = State::kUnlocked;
};

// Another run has the game: a run that goes on keeps nothing (no autosave, no
// transcript, the game's own saves gone at its end). Asks the player whether to play so
// or to leave, or, with nobody to ask, plays so and says so on stderr. False: leave.
bool PlayWithoutKeeping(Frontend& frontend, Screen& screen);

// The lock file within a player folder: never part of the progress that travels.
inline constexpr const char* kLockFileName = "lock";

}  // namespace candil
