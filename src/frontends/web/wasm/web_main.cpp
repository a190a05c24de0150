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
#include "core/game_id.h"
#include "frontends/web/wasm/browser_host.h"
#include "frontends/web/web_frontend.h"
#include "script/game.h"

using candil::BrowserHost;

namespace {
// The game the page named last (candil_game_id), for the run that follows.
std::string game_id;
}  // namespace

extern "C" {

// The id under which the page keeps the game's writes: the program's own, from the name
// of the game's folder or .zip and the SHA-256 of its base.i (hashed by the page).
EMSCRIPTEN_KEEPALIVE const char* candil_game_id(const char* source_name, const char* sha256_hex) {
  game_id = candil::GameIdFrom(source_name, sha256_hex);
  return game_id.c_str();
}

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
  if (!game_id.empty()) game.place = candil::PlaceOf(game_id);
  // A page cannot run command lines, and must not pretend to.
  game.command_policy = candil::CommandPolicy::kDeny;
  const candil::SessionEnd end = candil::PlaySession(game, false);
  frontend.Ended(screen);
  return end.status;
}

}  // extern "C"
