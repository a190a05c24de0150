// The line editor with random keys: lines read one after another at a cursor placed by
// the first bytes, in a text window that may be one row high.

#include <cstddef>
#include <cstdint>

#include "console/player_input.h"
#include "console/screen.h"
#include "core/errors.h"
#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace candil;
  if (size < 3) return 0;
  Screen screen;
  const int top = 1 + data[0] % Screen::kRows;
  const int bottom = top + data[1] % (Screen::kRows - top + 1);
  screen.SetTextWindow(top, bottom);
  screen.MoveCursor(top + data[2] % (bottom - top + 1), 1 + data[2] % screen.columns());
  fuzz::FuzzFrontend frontend(screen, fuzz::AsText(data + 3, size - 3));
  LineHistory history;
  try {
    for (;;) {
      const Text line = LineInput(screen, frontend, history);
      if (line.size() > kMaxLineLength) __builtin_trap();
    }
  } catch (const InputEnded&) {
  }
  return 0;
}
