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
Number ReadNumberItem(Game& game);

// Jump to label with game.args.ArgLabel: mask substitution, then the search from the
// top of the current file. Returns true when the label was found (reading goes on
// after it); false when the search stopped at the end of the main script.
bool JumpToLabel(Game& game);

// Opens a script file for reading under `number` (the pass's aventura.i, CARGA's
// includes). Jumps in a file opened so rewind what it read instead of opening it again,
// until NoteFilesMayHaveChanged.
void OpenScriptFile(Game& game, int number, const Text& name);

// The pass may have changed files on disk (side-file output, CARGAx): the next jump in
// every script file opens it afresh, so that a changed file is searched as it is now.
void NoteFilesMayHaveChanged(Game& game);

// "in aventura.i line 12": the place of the current script file, for error reports.
std::string ScriptPlace(const Game& game);

// Reports one line to --trace, prefixed with the current file and line; free when off.
void Trace(Game& game, const std::string& utf8_text);

}  // namespace candil
