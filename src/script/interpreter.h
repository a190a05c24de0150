#pragma once
// The interpreter loop: one pass over the script from the top of aventura.i, each
// item tested against the whole keyword chain in its fixed order.

#include "script/game.h"

namespace candil {

// Runs one pass; returns the turn-loop entry it leaves to, kNewPass (mFINALIZA) or
// kEnd (TERMINA, after its steps). Files are closed as each ending requires.
Next RunScriptPass(Game& game);

}  // namespace candil
