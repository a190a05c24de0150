// Placeholders until the text records, files, clock and loader land.
// DELETE this file when implementing them.
#include "core/clock.h"
#include "core/world_loader.h"

namespace candil {
void LoadWorld(WorldModel&, InputBytes&, WorldSetupSteps&) {}
}  // namespace candil
