#pragma once
// The author's console (--author): changes made by hand to the state of a game being
// played (a place, a register, a mask, an object's place), and what a turn changed,
// for /estado and for an editor beside the game. A player never has it: a game may
// read "/" lines of its own.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/world_model.h"
#include "script/game.h"

namespace candil {

// The parts of the world an author follows from turn to turn: small enough to copy at
// every prompt (the general tables are the largest, 32 KB for the default size).
struct WorldFacts {
  Number location = 0;
  std::vector<ObjectRow> objects;
  std::vector<Text> object_names;
  std::array<std::vector<Number>, 4> exits;
  std::vector<int16_t> general_ints;
  std::vector<Text> general_texts;
  std::vector<MaskRow> masks;
  int64_t mask_count = 0;
};

WorldFacts FactsOf(const WorldModel& world);

// One cell that changed, by the register a script names it with, and the mask that
// names it when one does (the first such row, as the scripts' lookups find it).
struct RegisterChange {
  std::string name;  // "PILA.G", "PILA.GT", "PILA.N2", "PILA.N3", "PILA.SN", ...
  int64_t index = 0;
  bool text = false;
  Number number_from = 0, number_to = 0;
  Text text_from, text_to;
  Text mask;  // empty: no mask names the cell
};

struct ObjectMove {
  int64_t object = 0;
  Text name;
  Number from = 0, to = 0;
};

// A mask row an ASIGNA filled (rows are filled once and never emptied).
struct MaskDefined {
  int64_t row = 0;
  Text name;
  Text element;
  bool text = false;
};

struct StateChanges {
  Number location_from = 0, location_to = 0;
  std::vector<RegisterChange> registers;
  std::vector<MaskDefined> masks;
  std::vector<ObjectMove> objects;
  bool empty() const {
    return location_from == location_to && registers.empty() && masks.empty() && objects.empty();
  }
};

// `before` and `after` are facts of the same world (the same base.i).
StateChanges ChangesBetween(const WorldFacts& before, const WorldFacts& after);

// The changes as lines for the player's screen, in the player's language.
std::vector<std::string> DescribeChanges(const StateChanges& changes);

// The console's changes. Each returns nullopt when done, or why it was not (nothing
// changed then); `words` is what follows the command's word.
std::optional<std::string> GoToPlace(Game& game, const std::string& words);
std::optional<std::string> SetRegisterOrMask(Game& game, const std::string& words);
std::optional<std::string> MoveObject(Game& game, const std::string& words);

}  // namespace candil
