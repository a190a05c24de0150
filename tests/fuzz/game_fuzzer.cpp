// The script interpreter: a whole game (base.i, aventura.i, includes, side files,
// pictures, saved games) and the keys typed into it, packed into one input.

#include <cstddef>
#include <cstdint>

#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  candil::fuzz::PlayPackedGame(candil::fuzz::UnpackGame(candil::fuzz::AsText(data, size)));
  return 0;
}
