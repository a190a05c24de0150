#pragma once
// One run of a game on a Game already wired to its screen, front end and files:
// loading base.i, playing, and the one place where a run-time error is caught and
// reported. Shared by the program itself and by the walkthrough tests.

#include "script/game.h"

namespace candil {

struct SessionEnd {
  int status = 0;      // 0 normal end, 1 after a run-time error or a refused picture
  std::string report;  // the error's report, empty after a normal end
};

// Plays until the program ends. `report_on_stderr`: also write a fatal report there.
SessionEnd PlaySession(Game& game, bool report_on_stderr);

}  // namespace candil
