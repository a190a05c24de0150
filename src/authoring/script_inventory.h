#pragma once
// What a game's script holds, read once without playing, for the tools that play it by
// itself or measure a run: each file's command lines and labels, and for every command
// line the words and key codes it tests, so that a tool can try what the script expects.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game_folder.h"
#include "core/text.h"

namespace candil {

// One command line's tests of the player's input.
struct LineTests {
  Text keyword;
  std::vector<Text> words;     // the texts it compares, as written
  std::vector<int> noun_rows;  // vocabulary rows it names
  std::vector<int> verb_rows;
  std::vector<int> key_codes;
};

struct ScriptFileInventory {
  Text name;  // as aventura.i or CARGA names it
  std::shared_ptr<const std::string> bytes;
  std::vector<int> command_lines;               // ascending, each once
  std::vector<std::pair<Text, int>> labels;     // ".name." and its line, in file order
  std::map<int, std::vector<LineTests>> tests;  // by line, commands that test input
};

struct ScriptInventory {
  std::vector<ScriptFileInventory> files;  // aventura.i first, then as CARGA names them
  // The file of `name` (the DOS way, any case), or nullptr.
  const ScriptFileInventory* Find(const Text& name) const;
};

ScriptInventory TakeScriptInventory(const GameFolder& folder);

// Whether `item` is a label as a jump finds it: ".name.".
bool IsLabelItem(const Text& item);

}  // namespace candil
