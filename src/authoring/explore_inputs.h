#pragma once
// The inputs a game playing by itself tries: the game's own words, never guesses. At a
// prompt, the built-in commands (the exits, look, inventory, save, load, quit), the
// built-in verbs with every object name and noun row, and every form the script tests
// (its texts, its vocabulary pairs, its word lists, its object questions). Inside a
// turn, the texts and key codes of the commands that read or test what was just given.

#include <vector>

#include "authoring/script_inventory.h"
#include "core/text.h"
#include "core/world_model.h"

namespace candil {

// The lines to try at every prompt, each once, upper-cased as the game compares them;
// the verbs that go with an object's name (the built-ins', PREGUNTA.OB's) are in
// `object_verbs`, for ObjectInputs.
struct PromptInputList {
  std::vector<Text> lines;
  std::vector<Text> object_verbs;  // with their blank
};
PromptInputList PromptInputs(const WorldModel& world, const ScriptInventory& inventory);

// The built-in verbs with the name of each object they can act on in this state: take
// what lies here, drop what is carried, examine either. An object elsewhere only gets
// the old runtime's refusal, and a world with many objects would spend its turns on them.
// `object_verbs` go with what is here or carried.
std::vector<Text> ObjectInputs(const WorldModel& world, const std::vector<Text>& object_verbs);

// The lines that the tests of one command line would accept.
void LinesTestedBy(const WorldModel& world, const LineTests& tests, std::vector<Text>& lines);

}  // namespace candil
