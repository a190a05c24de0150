#pragma once
// One run of a game on a Game already wired to its screen, front end and files:
// loading base.i, playing, and the one place where a run-time error is caught and
// reported. Shared by the program itself and by the walkthrough tests.

#include <functional>
#include <string>

#include "script/game.h"

namespace candil {

struct SessionEnd {
  int status = 0;           // 0 normal end, 1 after a run-time error or a refused picture
  std::string report;       // the error's report, empty after a normal end
  bool game_ended = false;  // by the game itself (quit, TERMINA), not the input's end
};

// Called once base.i is loaded, before the first pass: true when it has put the game
// back at a prompt (a resumed game), which then goes on at that prompt's line read.
using AfterLoad = std::function<bool(Game&)>;

// Loads base.i into the world model, as the program's start does; a broken file throws
// RunTimeError with its place. The script pass that follows is the turn loop's.
void LoadGameWorld(Game& game);

// Plays until the program ends. The front end is told the report at the run's end, and
// leaves it on stderr where its screen may vanish (Voice::RunEnded).
SessionEnd PlaySession(Game& game, const AfterLoad& after_load = {});

}  // namespace candil
