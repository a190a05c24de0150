#pragma once
// The commands that the interpreter loop carries out itself: the location tests and
// jumps, includes and their return, and the endings of a pass. Each gets its
// parameters read into their slots by the loop (command_schema.h) and reports to
// --trace through its step, with what came of it.

#include "script/command_schema.h"
#include "script/game.h"

namespace candil {

CommandOutcome CommandJumpIfHere(Game& game, CommandStep& step);        // LOCALIDAD
CommandOutcome CommandEndToFullEntry(Game& game, CommandStep& step);    // FINALIZA
CommandOutcome CommandEndToPromptEntry(Game& game, CommandStep& step);  // FINALIZAx
CommandOutcome CommandEndByOutcome(Game& game, CommandStep& step);      // xFINALIZAx
CommandOutcome CommandEndProgram(Game& game, CommandStep& step);        // TERMINA
CommandOutcome CommandJump(Game& game, CommandStep& step);              // SALTA
CommandOutcome CommandInclude(Game& game, CommandStep& step);           // CARGA: reads the name
CommandOutcome CommandMoveTo(Game& game, CommandStep& step);            // LOCALIDADx
CommandOutcome CommandJumpIfInRange(Game& game, CommandStep& step);     // LOCALIDADz
// CambiaCOLOR.papel-texto: reads the text colour itself, into the world's TextColour.
CommandOutcome CommandSetColours(Game& game, CommandStep& step);
CommandOutcome CommandReturn(Game& game, CommandStep& step);   // FINALIZAm
CommandOutcome CommandNewPass(Game& game, CommandStep& step);  // mFINALIZA

}  // namespace candil
