#include "app/game_check.h"

#include <ostream>

namespace candil {

int CheckGame(const std::string&, std::ostream&) { return 0; }

}  // namespace candil
