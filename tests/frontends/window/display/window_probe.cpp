// A small program around the window front end, for what a test inside one process
// cannot do: take keys from a real X keyboard (xdotool), and measure the CPU time a
// key wait costs.
//
//   window_probe line GOLDEN.png   reads one line at a prompt, prints it (UTF-8) and
//                                  compares the window with GOLDEN.png; status 0 if same
//   window_probe idle SECONDS [still]
//                                  waits for a key with the cursor blinking (still:
//                                  hidden), then prints the CPU time the wait used

#include <SDL.h>
#include <sys/resource.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "console/cp437.h"
#include "console/player_input.h"
#include "console/screen.h"
#include "core/errors.h"
#include "frontends/window/window_frontend.h"
#include "golden_png.h"

namespace candil {
namespace {

int ReadOneLine(const char* golden) {
  // Square pixels at one to one: the image read back is the screen's, whatever the
  // renderer.
  WindowOptions options;
  options.keep_aspect = false;
  WindowFrontend frontend(options);
  Screen screen;
  screen.SetColours(15, 1);
  screen.MoveCursor(25, 1);
  screen.Put("  Prueba del teclado");
  screen.SetColours(7, 0);
  screen.MoveCursor(1, 1);
  screen.Put("\xA8Qu\x82 haces? ");
  LineHistory history;
  Text line;
  try {
    line = LineInput(screen, frontend, history);
  } catch (const InputEnded&) {
    std::cerr << "window_probe: the window was closed\n";
    return 1;
  }
  std::cout << Cp437ToUtf8(line) << std::endl;
  frontend.ResizeWindow(640, 400);
  RgbImage shown;
  shown.pixels = frontend.RenderAndReadBack(screen, 0, &shown.width, &shown.height);
  const std::string why = CompareWithGolden(golden, shown);
  if (!why.empty()) {
    std::cerr << "window_probe: " << why << "\n";
    return 1;
  }
  return 0;
}

Uint32 PushQuit(Uint32, void*) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  return 0;
}

long CpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
}

int WaitIdle(int seconds, bool cursor) {
  WindowFrontend frontend(WindowOptions{});
  Screen screen;
  screen.Put("Pulsa una tecla: ");
  screen.set_cursor_visible(cursor);
  frontend.Present(screen);
  SDL_InitSubSystem(SDL_INIT_TIMER);
  const SDL_TimerID timer = SDL_AddTimer(Uint32(seconds * 1000), PushQuit, nullptr);
  const long before = CpuMilliseconds();
  const Uint64 start = SDL_GetTicks64();
  frontend.WaitKey(screen, Awaited::kKey);
  const Uint64 waited = SDL_GetTicks64() - start;
  const long used = CpuMilliseconds() - before;
  SDL_RemoveTimer(timer);
  std::cout << "waited " << waited << " ms, CPU " << used << " ms ("
            << (waited ? 100.0 * double(used) / double(waited) : 0.0) << " %)" << std::endl;
  return 0;
}

}  // namespace
}  // namespace candil

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "line" && argc == 3) return candil::ReadOneLine(argv[2]);
  if (mode == "idle" && (argc == 3 || (argc == 4 && std::string(argv[3]) == "still"))) {
    return candil::WaitIdle(std::atoi(argv[2]), argc == 3);
  }
  std::cerr << "usage: window_probe line GOLDEN.png | idle SECONDS [still]\n";
  return 2;
}
