#pragma once
// candil --words GAME_DIR: the words a game understands, each with where it is used: the
// command words of COMANDOS, the vocabulary rows with their synonyms and the script's uses
// of each row, and every literal text that the script's PREGUNTA commands test. The
// author's check that the player can say what the game expects.

#include <iosfwd>
#include <string>

#include "core/game_folder.h"

namespace candil {

// Returns the exit status: 1 when base.i cannot be read.
int ListWords(const GameFolder& folder, std::ostream& out);

}  // namespace candil
