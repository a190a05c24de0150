// The PCX decoder, straight into the screen model. The first byte chooses one half or
// both; the rest is the file.

#include <cstddef>
#include <cstdint>

#include "console/screen.h"
#include "core/errors.h"
#include "fuzz_game.h"
#include "pictures/pcx_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace candil;
  if (size == 0) return 0;
  Screen screen;
  screen.ShowGraphicsScreen();
  try {
    DecodePcx(fuzz::AsText(data + 1, size - 1), screen, (data[0] & 1) ? 1 : 2);
  } catch (const RunTimeError&) {
  }
  return 0;
}
