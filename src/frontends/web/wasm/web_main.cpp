// The WebAssembly program: the page's script calls candil_play with the game's folder in
// the module's file system, and the game runs until it ends, blocked in its waits while
// the page runs.

#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>

#include "app/session.h"
#include "console/screen.h"
#include "core/clock.h"
#include "core/files.h"
#include "frontends/web/wasm/browser_host.h"
#include "frontends/web/web_frontend.h"
#include "script/game.h"

using candil::BrowserHost;

extern "C" {

// Plays the game in `game_dir`; `clock` is "HH:MM:SS.hh" for a fixed time of day, or
// empty for the real one. Returns the exit status the program would have.
EMSCRIPTEN_KEEPALIVE int candil_play(const char* game_dir, const char* clock) {
  BrowserHost host;
  candil::Screen screen;
  candil::WebFrontend frontend(screen, host);
  candil::FileTable files{candil::GameFolder(game_dir)};
  const std::optional<candil::TimeOfDay> fixed = candil::ParseTimeOfDay(clock);
  std::unique_ptr<candil::Clock> time_of_day =
      fixed ? candil::MakeFixedClock(*fixed) : candil::MakeSystemClock();
  candil::Game game(screen, frontend, files, *time_of_day);
  // A page cannot run command lines, and must not pretend to.
  game.command_policy = candil::CommandPolicy::kDeny;
  const candil::SessionEnd end = candil::PlaySession(game, false);
  frontend.Ended(screen);
  return end.status;
}

}  // extern "C"
