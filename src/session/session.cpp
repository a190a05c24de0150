#include "session/session.h"

#include <algorithm>

#include "console/console_writer.h"
#include "console/cp437.h"
#include "console/world_screen_setup.h"
#include "core/errors.h"
#include "core/line_starts.h"
#include "core/world_loader.h"
#include "turn/turn_loop.h"

namespace candil {

namespace {

// The line of the last field read: a field takes the line end (and a comma) that
// follows it, so the next byte may already stand on the next line.
int LineOfLastField(const InputBytes& in) {
  const std::string& bytes = *in.bytes();
  std::size_t end = in.position();
  while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n' || bytes[end - 1] == ',' ||
                     bytes[end - 1] == ' ')) {
    --end;
  }
  return LineStarts(bytes, LineEnds::kCr).LineOf(end);
}

}  // namespace

void LoadGameWorld(Game& game) {
  constexpr int kWorldFile = 1;
  try {
    game.files.Open(kWorldFile, "base.i", FileMode::kInput);
  } catch (RunTimeError& e) {
    e.SetPlaceIfMissing("in base.i");
    throw;
  }
  InputBytes& in = game.files.Input(kWorldFile);
  ScreenWorldSetup setup(game.screen, game.frontend);
  try {
    LoadWorld(game.world, in, setup);
  } catch (RunTimeError& e) {
    e.SetPlaceIfMissing("in base.i line " + std::to_string(LineOfLastField(in)));
    throw;
  }
  game.files.Close(kWorldFile);
  // Loading walks the objects to their end, which is where CurrentObject stays.
  game.world.CurrentObject = game.world.PastTheLastObject();
}

namespace {

// The old runtime's report of a fatal error: on the screen as it is, then a key wait
// when a person is there to read it.
void ReportFatalError(Game& game, const std::string& report) {
  ConsoleWriter writer(game.screen);
  try {
    game.screen.NewLine();
    writer.Print(Text(report), Separator::kEnd);
    if (game.frontend.Interactive()) {
      game.screen.NewLine();
      writer.Print(Text("Hit any key to return to system"), Separator::kNothing);
      game.frontend.Present(game.screen);
      game.frontend.Pause(500);
      game.frontend.DiscardPendingKeys();
      game.frontend.ShowFatalReport(game.screen);
    }
    game.screen.NewLine();
  } catch (const std::exception&) {
    // The screen refused the report (a graphics screen's colours) or the input ended:
    // stderr, where asked, still has it.
  }
}

// The title line as a window's title: authors pad its parts apart with blanks to place
// them on the 80 columns ("  El último candil          una aventura ...  ").
std::string ShownTitle(const Text& title_line) {
  const std::string utf8 = Cp437ToUtf8(title_line, false);
  std::string shown;
  std::size_t blanks = 0;
  for (char c : utf8) {
    if (c == ' ') {
      ++blanks;
      continue;
    }
    if (!shown.empty() && blanks > 0) shown += blanks > 1 ? " — " : " ";
    blanks = 0;
    shown += c;
  }
  return shown;
}

}  // namespace

SessionEnd PlaySession(Game& game, const AfterLoad& after_load) {
  SessionEnd end;
  try {
    LoadGameWorld(game);
    game.frontend.GameTitle(ShownTitle(game.world.TitleLine.text));
    const bool resumed = after_load && after_load(game);
    end.game_ended = PlayGame(game, resumed) == GameEnd::kGameEnded;
  } catch (const InputEnded&) {
    end.status = 0;
  } catch (const RunTimeError& e) {
    end.status = 1;
    end.report = e.what();
    ReportFatalError(game, end.report);
  } catch (const PictureRefused& e) {
    // The loader has printed its message on the screen already.
    end.status = 1;
    end.report = e.what();
  }
  game.files.CloseAll();
  return end;
}

}  // namespace candil
