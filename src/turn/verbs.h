#pragma once
// The built-in verbs that work without the script: moving, taking, dropping and
// examining objects, the inventory, the exits listing and the version banner. Take, drop and
// examine find their object by the upper-cased name the turn loop left in ObjectWord.

#include "core/world_model.h"
#include "script/game.h"

namespace candil {

// How a verb ends: back to the turn loop, which goes on with the turn, or straight to
// the prompt entry (the rest of the turn does not happen).
enum class VerbEnd { kReturn, kPromptEntry };

// A line of --trace about the turn rather than a script command: the player's line and
// what the built-in verbs did. Formats nothing when tracing is off.
void TraceTurn(Game& game, const std::string& utf8_text);

// Along the current location's exit; an exit that is no location 1..L refuses the move
// like a missing one (MSJ4).
VerbEnd MoveBy(Game& game, Direction direction);
VerbEnd TakeObject(Game& game);
VerbEnd DropObject(Game& game);
VerbEnd ExamineObject(Game& game);
// Always followed by the prompt entry.
void ShowInventory(Game& game);
VerbEnd ListExits(Game& game);
// VERSION: three lines, this program and its version, the old system's date, the licence.
void ShowVersion(Game& game);

}  // namespace candil
