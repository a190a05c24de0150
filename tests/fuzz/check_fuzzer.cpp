// candil --check over a packed game: the checker reads everything a game brings and
// must report, never fail.

#include <cstddef>
#include <cstdint>
#include <sstream>

#include "authoring/game_check.h"
#include "fuzz_game.h"
#include "sandbox_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace candil::fuzz;
  const ScratchGame scratch(UnpackGame(AsText(data, size)));
  std::ostringstream report;
  const SandboxWatch watch(scratch.folder());
  candil::CheckGame(candil::GameFolder(scratch.folder()), report);
  return 0;
}
