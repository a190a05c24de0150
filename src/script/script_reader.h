#pragma once
// The script reader: items of the current script file, read with the field rules, and
// the jump to label. The old program reread the current file from its top for every
// jump and reopened aventura.i for every pass; the behaviour is kept exactly (the first
// matching item from the top wins, a file changed on disk is read afresh), but each
// file's bytes are read once per change and labels are found through an index.

#include <string>

#include "core/text.h"
#include "script/game.h"

namespace candil {

// Reads the next item of the current script file (file number game.reader.file_number)
// as a text field / a number field. Past the end: "Input past end of file".
Text ReadTextItem(Game& game);
void ReadTextItem(Game& game, Text& into);
Number ReadNumberItem(Game& game);

// What a jump searched for and whether it got there.
struct LabelJump {
  Text label;  // the label after mask substitution
  bool found = false;
};

// Jump to label: text masks rename `label`, then the search from the top of the current
// file. found: reading goes on after the label; not found: the search stopped at the
// end of the main script. Later commands read the renamed label from ArgLabel, so the
// caller (which took `label` from there) stores it back.
LabelJump JumpToLabel(Game& game, Text label);

// Opens a script file for reading under `number` (the pass's aventura.i, CARGA's
// includes). Jumps in a file opened so rewind what it read instead of opening it again,
// until the file table's write count moves (side-file output, CARGAx): then the next
// jump opens it afresh, so that a changed file is searched as it is now.
void OpenScriptFile(Game& game, int number, const Text& name);

// "in aventura.i line 12": the place of the current script file, for error reports.
std::string ScriptPlace(const Game& game);

// Reports one line to --trace, prefixed with the current file and line; free when off.
void Trace(Game& game, const std::string& utf8_text);

}  // namespace candil
