#include "app/candil_app.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/frontend_choice.h"
#include "app/options.h"
#include "console/console_writer.h"
#include "console/cp437.h"
#include "console/line_input.h"
#include "console/screen.h"
#include "console/screenshot.h"
#include "console/world_screen_setup.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/world_loader.h"
#include "script/game.h"
#include "turn/turn_loop.h"

namespace candil {

namespace {

// Loads base.i into the world model; the script pass that follows is the turn loop's.
void LoadGameWorld(Game& game) {
  constexpr int kWorldFile = 1;
  game.files.Open(kWorldFile, "base.i", FileMode::kInput);
  InputBytes& in = game.files.Input(kWorldFile);
  ScreenWorldSetup setup(game.screen, game.frontend);
  try {
    LoadWorld(game.world, in, setup);
  } catch (RunTimeError& e) {
    e.SetPlaceIfMissing("in base.i line " + std::to_string(in.line()));
    throw;
  }
  game.files.Close(kWorldFile);
  // Loading walks the objects to their end, which is where CurrentObject stays.
  game.world.CurrentObject = static_cast<Number>(game.world.object_count + 1);
}

// The old runtime's report of a fatal error: on the screen as it is, then a key wait
// when a person is there to read it.
void ReportFatalError(Game& game, const std::string& report, bool to_stderr) {
  ConsoleWriter writer(game.screen);
  try {
    game.screen.NewLine();
    writer.Print(Text(report), Separator::kEnd);
    if (game.frontend.Interactive()) {
      game.screen.NewLine();
      writer.Print(Text("Hit any key to return to system"), Separator::kNothing);
      game.frontend.Present(game.screen);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      game.frontend.DiscardPendingKeys();
      game.frontend.ShowFatalReport(game.screen);
    }
    game.screen.NewLine();
  } catch (const std::exception&) {
    // The screen refused the report (or the input ended): stderr still has it.
  }
  if (to_stderr) std::cerr << "candil: " << Cp437ToUtf8(report, false) << "\n";
}

}  // namespace

int RunCandil(int argc, char** argv) {
  ParsedOptions parsed = ParseOptions(argc, argv);
  if (parsed.exit_now) return *parsed.exit_now;
  const Options& options = parsed.options;

  std::error_code ec;
  if (!std::filesystem::is_directory(options.game_dir, ec)) {
    std::cerr << "candil: " << options.game_dir << ": not a folder\n";
    return 2;
  }

  Screen screen;
  std::unique_ptr<ChosenFrontend> chosen = ChooseFrontend(options, screen);
  if (!chosen) return 2;
  Frontend& frontend = *chosen->frontend;

  FileTable files{GameFolder(options.game_dir)};
  std::unique_ptr<Clock> clock =
      options.clock ? MakeFixedClock(*options.clock) : MakeSystemClock();
  Game game(screen, frontend, files, *clock);
  game.command_policy = options.allow_commands  ? CommandPolicy::kAllow
                        : options.deny_commands ? CommandPolicy::kDeny
                                                : CommandPolicy::kAsk;

  int status = 0;
  try {
    LoadGameWorld(game);
    PlayGame(game);
  } catch (const InputEnded&) {
    status = 0;
  } catch (const RunTimeError& e) {
    status = 1;
    ReportFatalError(game, e.what(), chosen->report_on_stderr);
  } catch (const PictureRefused& e) {
    // The loader has printed its message on the screen already.
    status = 1;
    if (chosen->report_on_stderr) std::cerr << "candil: " << e.what() << "\n";
  }
  files.CloseAll();
  // The screenshot shows the screen as the game left it, before the switch back.
  if (!options.screenshot.empty()) {
    try {
      WriteScreenshot(screen, options.screenshot);
    } catch (const std::exception& e) {
      std::cerr << "candil: screenshot " << options.screenshot << ": " << e.what() << "\n";
      if (status == 0) status = 1;
    }
  }
  if (screen.kind() != screen.start_kind()) screen.ShowTextScreen();
  frontend.Present(screen);
  return status;
}

}  // namespace candil
