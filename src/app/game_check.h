#pragma once
// candil --check: reads a game without playing it and reports, compiler style
// ("aventura.i:12: error: label .PUERTA. not found in aventura.i"), what would stop it
// or what looks like a slip. Returns the exit status: 1 when it found errors.

#include <iosfwd>
#include <string>

namespace candil {

int CheckGame(const std::string& game_dir, std::ostream& out);

}  // namespace candil
