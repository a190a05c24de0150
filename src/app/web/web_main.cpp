// The WebAssembly program: the page's script calls candil_play with the game's folder in
// the module's file system, and the game runs until it ends, blocked in its waits while
// the page runs.

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/web/browser_host.h"
#include "app/web/files_fetched_later.h"
#include "candil_version.h"
#include "console/cp437.h"
#include "console/screen.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/game_id.h"
#include "core/own_messages.h"
#include "core/whole_file.h"
#include "core/world_loader.h"
#include "frontends/web/web_frontend.h"
#include "progress/chunks.h"
#include "progress/progress_keeper.h"
#include "progress/snapshot_file.h"
#include "script/game.h"
#include "session/progress_setup.h"
#include "session/session.h"
#include "session/transcript.h"
#include "turn/saved_game.h"

using candil::BrowserHost;

namespace {
// The game the page named last (candil_game_id), for the run that follows.
std::string game_id;
// What the last run's run-time error said (empty after a normal end), for the page's
// end panel.
std::string last_report;
// What the last file offered as a saved game was refused for (candil_saved_game_fault,
// candil_snapshot_fault).
std::string saved_game_fault;
}  // namespace

extern "C" {

// The id under which the page keeps the game's writes: the program's own, from the name
// of the game's folder or .zip and the SHA-256 of its base.i (hashed by the page).
EMSCRIPTEN_KEEPALIVE const char* candil_game_id(const char* source_name, const char* sha256_hex) {
  game_id = candil::GameIdFrom(source_name, sha256_hex);
  return game_id.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* candil_last_report() { return last_report.c_str(); }

// What wrote a progress .zip the page exports, as the native program's --version says it.
EMSCRIPTEN_KEEPALIVE const char* candil_version() {
  static const std::string line = std::string("Candil ") + candil::kCandilVersion;
  return line.c_str();
}

// Why the file at `path` would not load as the saved game of the game in `game_dir`, or
// empty when it would: asked before a file the player uploads takes partida.i's place.
// The world is read afresh from base.i, so that the game being played is not touched.
EMSCRIPTEN_KEEPALIVE const char* candil_saved_game_fault(const char* game_dir, const char* path) {
  saved_game_fault.clear();
  try {
    candil::FileTable files{candil::GameFolder(game_dir)};
    files.Open(1, "base.i", candil::FileMode::kInput);
    candil::WorldModel world;
    candil::UnseenWorldSetup unseen;
    candil::LoadWorld(world, files.Input(1), unseen);
    files.CloseAll();
    const std::optional<std::string> bytes = candil::ReadWholeFile(path);
    saved_game_fault = bytes ? candil::SavedGameFault(world, *bytes) : std::string(path);
  } catch (const candil::RunTimeError& error) {
    saved_game_fault = candil::ErrorText(error.code());
  }
  return saved_game_fault.c_str();
}

// Why the file at `path` would not restore as a snapshot (the autosave, a kept game) of the
// game in `game_dir`, or empty when it would: asked before an import puts it in place, with
// the keeper's own reading and its own words.
EMSCRIPTEN_KEEPALIVE const char* candil_snapshot_fault(const char* game_dir, const char* path) {
  saved_game_fault.clear();
  const std::optional<std::string> bytes = candil::ReadWholeFile(path);
  if (!bytes) return (saved_game_fault = path).c_str();
  try {
    const candil::SnapshotFile file = candil::DecodeSnapshotFile(*bytes);
    if (file.header.identity != candil::SnapshotIdentity(game_id, candil::GameFolder(game_dir))) {
      saved_game_fault =
          candil::Tr("The snapshot belongs to another game or another version of it.");
    }
  } catch (const candil::SnapshotDamaged& error) {
    saved_game_fault = error.what();
  }
  return saved_game_fault.c_str();
}

// Plays the game in `game_dir`; `clock` is "HH:MM:SS.hh" for a fixed time of day, or
// empty for the real one; `go_on` answers the question whether to go on from the
// autosave: 0 ask, 1 yes (?resume), 2 no (?fresh). Returns the program's exit status.
EMSCRIPTEN_KEEPALIVE int candil_play(const char* game_dir, const char* clock, int go_on) {
  // Candil's own files for the game (the autosave, named snapshots) go under /data, which
  // the page keeps in IndexedDB as it keeps the game's writes.
  setenv("XDG_DATA_HOME", "/data", 0);
  BrowserHost host;
  candil::Screen screen;
  candil::WebFrontend frontend(screen, host);
  candil::FileTable files{
      candil::GameFolder(std::make_shared<const candil::FilesFetchedLater>(game_dir))};
  const std::optional<candil::TimeOfDay> fixed = candil::ParseTimeOfDay(clock);
  std::unique_ptr<candil::Clock> time_of_day =
      fixed ? candil::MakeFixedClock(*fixed) : candil::MakeSystemClock();
  candil::Game game(screen, frontend, files, *time_of_day);
  // A page cannot run command lines, and must not pretend to.
  game.command_policy = candil::CommandPolicy::kDeny;
  if (!game_id.empty()) game.place = candil::PlaceOf(game_id);

  // The session's transcript, as the automatic one holds it, for the page's download; out
  // of the folders the page keeps, where it would only fill the browser's storage.
  candil::Transcript transcript(screen, "/transcript.txt");
  // Undo, the autosave and the "/" commands as the program has them.
  candil::ProgressChoices choices;
  choices.resume = go_on == 1;
  choices.fresh = go_on == 2;
  choices.transcript = false;
  candil::ProgressRun progress =
      candil::SetUpProgress(choices, game.place, screen, frontend, files);
  // The page's download takes the transcript as its last prompt left it.
  progress.keeper->AtEveryPrompt([&transcript] { transcript.Flush(); });
  const candil::SessionEnd end = candil::PlaySession(game, progress.after_load);
  progress.Finish(end);
  last_report = end.report;
  frontend.RunEnded(screen, end.status, candil::Cp437ToUtf8(end.report, false));
  return end.status;
}

}  // extern "C"
