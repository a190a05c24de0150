#pragma once
// candil --check: reads a game without playing it and reports, compiler style
// ("aventura.i:12: error: label .PUERTA. not found in aventura.i"), what would stop it
// or what looks like a slip. Returns the exit status: 1 when it found errors.

#include <iosfwd>
#include <string>

#include "core/game_folder.h"

namespace candil {

int CheckGame(const GameFolder& game, std::ostream& out);

}  // namespace candil
