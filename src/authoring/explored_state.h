#pragma once
// What tells one state of a game from another when it plays by itself: the world, the
// registers and masks, the memory window, the open files and what the game has written.
// The screen is left out (two states that show different text but hold the same world
// are one state), and so are the values every turn changes whatever the player does:
// the turn counter, the random seed, the argument slots and the player's last line.
// Counting them would make every turn a new state, and nothing would ever merge.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/game.h"

namespace candil {

// The files a game has written, by their name within its writes folder.
using GameWrites = std::map<std::string, std::string>;

// The state as atoms: one number for each variable and its value (a location, an
// object's row, a register that is not 0 or empty, a file's content...). Two states
// with the same atoms are the same state. `fine`: every number register an atom of its
// own (what tells a new value apart); else the whole table is one, which is enough to
// tell states apart and costs a sixth. `memory`: the memory window's hash when it is
// known already (MemoryHash), else it is worked out.
struct StateAtom {
  uint64_t variable;  // which location, object, register...
  uint64_t value;
  bool operator==(const StateAtom&) const = default;
};
void StateAtoms(const Game& game, const GameWrites& writes, bool fine, const uint64_t* memory,
                std::vector<StateAtom>& atoms);

uint64_t MemoryHash(const Game& game);

// One number for a list of atoms.
// One number for a list of atoms, or for its first `count`. The files written come
// last, so that the world alone can be told apart from the world and its files.
uint64_t HashOfAtoms(const std::vector<StateAtom>& atoms);
uint64_t HashOfAtoms(const std::vector<StateAtom>& atoms, std::size_t count);
uint64_t HashOfAtom(const StateAtom& atom);

uint64_t MixHash(uint64_t a, uint64_t b);

}  // namespace candil
