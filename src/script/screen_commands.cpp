// MODOtexto, LIMPIAtexto, CambiaCOLOR.papel-texto, PAUSA, tPREGUNTAt, mPREGUNTA and the
// picture commands CARGAi+, CARGAi-, CARGAi-.PCX, CARGAi+.PCX.

#include <string>

#include "console/console_writer.h"
#include "console/cp437.h"
#include "console/player_input.h"
#include "core/errors.h"
#include "script/commands.h"
#include "script/picture_display.h"
#include "script/registers.h"
#include "script/script_reader.h"

namespace candil {
namespace {

// The picture area above a text window that starts at the whole part of 14.375.
constexpr int kPictureWindowTop = 14;

// Colours and key codes went through a 16-bit integer: beyond it "Overflow", before
// the operation's own range test.
int IntegerArgument(Number value) { return ToInteger16(value); }

// LIMPIAtexto's title: the colours the world database gave it, then back to the text
// colour on background 0. On the graphics screen the two-colour change stops the
// program, as it did.
void RedrawTitle(Game& game) {
  Screen& screen = game.screen;
  const TitleLineState& title = game.world.TitleLine;
  ConsoleWriter writer(screen);
  screen.ClearScreen();
  if (title.at_bottom) {
    screen.SetColours(IntegerArgument(title.foreground), IntegerArgument(title.background));
    screen.MoveCursor(Screen::kRows, 1);
    writer.Print(title.text, Separator::kNothing);
    screen.SetTextWindow(1, Screen::kRows - 1);
  } else {
    screen.SetTextWindow(1, Screen::kRows);
    screen.SetColours(IntegerArgument(title.foreground), IntegerArgument(title.background));
    screen.MoveCursor(1, 1);
    writer.Print(title.text, Separator::kEnd);
    screen.SetTextWindow(2, Screen::kRows);
  }
  screen.SetColours(IntegerArgument(game.world.TextColour), 0);
}

}  // namespace

void CommandTextMode(Game& game) {
  game.screen.ClearScreen();
  game.screen.ShowTextScreen();
  game.screen.SetTextWindow(1, Screen::kRows);
  Trace(game, "MODOtexto -> text screen, window 1-25");
}

void CommandClearText(Game& game) {
  RedrawTitle(game);
  Trace(game, std::string("LIMPIAtexto -> title at the ") +
                  (game.world.TitleLine.at_bottom ? "bottom, window 1-24" : "top, window 2-25"));
}

void CommandChangeColour(Game& game) {
  const int text = IntegerArgument(game.world.TextColour);
  const int paper = IntegerArgument(game.args.ArgCount);
  game.screen.SetColours(text, paper);
  Trace(game,
        "CambiaCOLOR.papel-texto -> " + std::to_string(text) + " on " + std::to_string(paper));
}

void CommandPause(Game& game) {
  WaitForKey(game.screen, game.frontend);
  Trace(game, "PAUSA -> key taken");
}

void CommandKeyJump(Game& game) {
  const int code = IntegerArgument(game.args.ArgKey);
  if (code < 0 || code > 255) throw RunTimeError(ErrorCode::kIllegalFunctionCall);
  const Text wanted(1, static_cast<char>(code));

  // The old loop polled without pause until a key came. Asking once without waiting
  // and then waiting in the front end reads the same keys without burning the CPU.
  Text key = ReadKeyNow(game.screen, game.frontend);
  if (key.empty()) key = WaitForKey(game.screen, game.frontend).AsText();

  const bool chosen = key == wanted;
  if (!chosen) game.args.ArgLabel = game.args.ArgOtherLabel;
  Trace(game, "tPREGUNTAt " + std::to_string(code) + " -> key " +
                  (key.size() == 1 ? std::to_string(static_cast<uint8_t>(key[0]))
                                   : "0+" + std::to_string(static_cast<uint8_t>(key[1]))) +
                  ", jump to " + Quoted(game.args.ArgLabel));
  game.args.ArgLabel = JumpToLabel(game, game.args.ArgLabel).label;
}

void CommandReadLine(Game& game) {
  const Text line = LineInput(game.screen, game.frontend, game.history);
  // The verb and the rest keep what the turn loop split; only the line is new.
  game.input.typed = line;
  game.input.line = UpperCase(line);
  Trace(game, "mPREGUNTA -> " + Quoted(line));
}

void CommandPicture(Game& game, bool pcx, bool whole_screen) {
  const Text& name = game.args.ArgPicture;
  std::string keyword = std::string("CARGAi") + (whole_screen ? "+" : "-") + (pcx ? ".PCX" : "");
  if (pcx) {
    ShowPcxPicture(game, name, whole_screen ? 2 : 1);
  } else {
    ShowGifPicture(game, name, whole_screen ? Screen::kHeight - 1 : Screen::kHeight / 2 - 1);
  }
  std::string done = " -> picture shown";
  if (!whole_screen) {
    game.screen.SetTextWindow(kPictureWindowTop, Screen::kRows);
    done += ", window 14-25";
  }
  Trace(game, keyword + " " + Quoted(name) + done);
}

}  // namespace candil
