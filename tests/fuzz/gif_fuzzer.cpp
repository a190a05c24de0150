// The GIF87a decoder, straight into the screen model. The first byte chooses the rows
// to fill (the whole screen, or the upper part as CARGAi- does); the rest is the file.

#include <cstddef>
#include <cstdint>

#include "console/screen.h"
#include "core/errors.h"
#include "fuzz_game.h"
#include "pictures/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace candil;
  if (size == 0) return 0;
  const int last_row = (data[0] & 1) ? Screen::kHeight / 2 - 1 : Screen::kHeight - 1;
  Screen screen;
  try {
    DecodeGif(fuzz::AsText(data + 1, size - 1), screen, last_row);
  } catch (const RunTimeError&) {
  } catch (const PictureRefused&) {
  }
  return 0;
}
