// Placeholder until the turn loop lands. DELETE this file when implementing it.
#include "turn/turn_loop.h"

namespace candil {
void PlayGame(Game&) {}
}  // namespace candil
