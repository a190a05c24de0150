// Placeholders until the interpreter loop lands. DELETE this file when implementing it.
#include "script/interpreter.h"
#include "script/object_listing.h"
#include "script/script_reader.h"

namespace candil {
Next RunScriptPass(Game&) { return Next::kEnd; }
void ListObjectsHere(Game&) {}
void QuitSteps(Game&) {}
Text ReadTextItem(Game&) { return {}; }
Number ReadNumberItem(Game&) { return 0; }
bool JumpToLabel(Game&) { return false; }
std::string ScriptPlace(const Game&) { return {}; }
void Trace(Game&, const std::string&) {}
}  // namespace candil
