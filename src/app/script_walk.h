#pragma once
// A script read as the interpreter reads it, without playing: from aventura.i, item by
// item through the command table, into each file CARGA names (once each). For tools that
// list what a script holds (--words).

#include <functional>
#include <set>
#include <string>

#include "core/files.h"
#include "core/text.h"
#include "script/command_schema.h"

namespace candil {

// Where an item stands and what reads it.
struct ItemPlace {
  const Text& file;
  int line;
  const Text& keyword;
  const CommandParameter& parameter;
};

struct ScriptVisitor {
  std::function<void(const ItemPlace&, const Text&)> text;
  std::function<void(const ItemPlace&, Number)> number;
};

// The command an item names, or nullptr: every item beginning with "SI" is a condition.
const ScriptCommand* FindScriptCommand(const Text& item);

// Whether a word that `keyword` tests can match the player's upper-cased line. Most of
// the PREGUNTA family upper-cases its word first; PREGUNTA, PREGUNTA.**, **.PREGUNTA and
// lPREGUNTA compare it as written, so a lower-case letter a to z there never matches.
bool MatchesUpperCasedLine(const Text& keyword, const Text& word);

// Walks aventura.i of `folder` and what it includes. A file that is missing or ends
// inside a command ends the walk of that file quietly: --check says why.
void WalkScriptFiles(const GameFolder& folder, const ScriptVisitor& visitor);

}  // namespace candil
