#include "session/session.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "console/console_writer.h"
#include "console/cp437.h"
#include "console/world_screen_setup.h"
#include "core/errors.h"
#include "core/game_folder.h"
#include "core/line_starts.h"
#include "core/own_messages.h"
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
  } catch (const std::bad_alloc&) {
    throw RunTimeError(ErrorCode::kOutOfMemory,
                       "in base.i line " + std::to_string(LineOfLastField(in)));
  }
  game.files.Close(kWorldFile);
  // Loading walks the objects to their end, which is where CurrentObject stays.
  game.world.CurrentObject = game.world.PastTheLastObject();
}

namespace {

// The game's script files with LF alone at a line's end: the old reader reads on across
// such a line end, and what follows fails far from the cause ("Subscript out of range
// in ShowLocation").
std::string FileWithLfLineEnds(const GameFolder& folder) {
  for (const char* name : {"base.i", "aventura.i"}) {
    std::string bytes;
    try {
      const std::unique_ptr<SourceFile> file = folder.OpenForReading(name);
      if (!file) continue;
      bytes = file->ReadAll();
    } catch (const RunTimeError&) {
      continue;  // a file that cannot be read says nothing of its line ends
    }
    for (std::size_t at = bytes.find('\n'); at != std::string::npos;
         at = bytes.find('\n', at + 1)) {
      if (at == 0 || bytes[at - 1] != '\r') return name;
    }
  }
  return {};
}

// Candil's line after the old report: the cause where it is known, and where to look
// for the rest.
std::string CauseLine(const std::string& cause) {
  if (cause.empty()) return Tr("candil --check looks over the game's files for the fault");
  return Fill(Tr("{}; candil --check looks over the game's files"), {cause});
}

std::string CauseOf(const RunTimeError& error, const GameFolder& folder) {
  if (error.code() == ErrorCode::kFileNotFound && !error.file().empty()) {
    return Fill(Tr("the file {} is not in the game's folder"), {Cp437ToUtf8(error.file(), false)});
  }
  if (const std::string lf = FileWithLfLineEnds(folder); !lf.empty()) {
    return Fill(Tr("{} ends its lines with LF alone, where the game needs CR LF"), {lf});
  }
  return {};
}

std::string CauseOf(const PictureRefused& refused) {
  if (refused.picture().empty()) return {};
  const std::string name = Cp437ToUtf8(refused.picture(), false);
  if (refused.missing()) return Fill(Tr("the picture {} is not in the game's folder"), {name});
  return Fill(Tr("the picture {} is not a GIF87a picture the game can show"), {name});
}

// Candil's own line goes over the screen until the key that ends the run: a report on
// the screen alone would be gone with the window, and a graphics screen may refuse to
// print it at all, when the line carries the old report too.
void KeepReportUp(Game& game, const std::string& own_line) {
  if (!game.frontend.Interactive()) return;
  game.frontend.Present(game.screen);
  game.frontend.Pause(500);
  game.frontend.DiscardPendingKeys();
  game.frontend.Notice(own_line);
  game.frontend.ShowFatalReport(game.screen);
}

// The old runtime's report of a fatal error: on the screen as it is, then a key wait
// when a person is there to read it.
void ReportFatalError(Game& game, const std::string& report, const std::string& cause) {
  ConsoleWriter writer(game.screen);
  bool printed = false;
  try {
    game.screen.NewLine();
    writer.Print(Text(report), Separator::kEnd);
    if (game.frontend.Interactive()) {
      game.screen.NewLine();
      writer.Print(Text("Hit any key to return to system"), Separator::kNothing);
    }
    printed = true;
  } catch (const std::exception&) {
    // The screen refused the report (a graphics screen's colours): Candil's line
    // carries it.
  }
  try {
    KeepReportUp(game, printed ? CauseLine(cause) : report + "\n" + CauseLine(cause));
    game.screen.NewLine();
  } catch (const std::exception&) {
    // The input ended during the wait: stderr, where asked, still has the report.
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
    ReportFatalError(game, end.report, CauseOf(e, game.files.folder()));
  } catch (const std::bad_alloc&) {
    // Nowhere nearer knew the place (a front end's or the progress keeper's own step).
    // The autosave of the last prompt stays as it was written.
    end.status = 1;
    end.report = ErrorText(ErrorCode::kOutOfMemory);
    ReportFatalError(game, end.report, {});
  } catch (const PictureRefused& e) {
    // The loader has printed its message on the screen already, and the old program
    // ended there without a key wait.
    end.status = 1;
    end.report = e.what();
    try {
      KeepReportUp(game, CauseLine(CauseOf(e)));
    } catch (const std::exception&) {
    }
  }
  game.files.CloseAll();
  return end;
}

}  // namespace candil
