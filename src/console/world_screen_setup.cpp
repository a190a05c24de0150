#include "console/world_screen_setup.h"

#include <climits>

#include "console/player_input.h"

namespace candil {

namespace {

// A colour as the screen takes it. Values too large for an int become -1, which the
// screen refuses like any other colour out of range ("Illegal function call").
int ColourValue(Number value) {
  int64_t rounded = RoundHalfEven(value);
  return rounded < INT_MIN || rounded > INT_MAX ? -1 : static_cast<int>(rounded);
}

}  // namespace

void ScreenWorldSetup::SetColours(Number foreground, Number background) {
  screen_.SetColours(ColourValue(foreground), ColourValue(background));
}

void ScreenWorldSetup::ShowTitleAtTop(const TitleLineState& title) {
  // At start-up the cursor is wherever the program found it: the title goes there.
  SetColours(title.foreground, title.background);
  writer_.Print(title.text, Separator::kEnd);
  screen_.SetTextWindow(2, 25);
  screen_.SetColours(7, 0);
}

void ScreenWorldSetup::ShowTitleAtBottom(const TitleLineState& title) {
  SetColours(title.foreground, title.background);
  screen_.MoveCursor(25, 1);
  writer_.Print(title.text, Separator::kNothing);
  screen_.SetColours(7, 0);
  // The window stops above row 25, so no scrolling ever moves the title.
  screen_.SetTextWindow(1, 24);
  screen_.SetColours(7, 0);
}

void ScreenWorldSetup::ApplyTextColour(Number text_colour, Number graphics_mode) {
  // On the graphics screen a two-colour change would be refused, so INICIO leaves
  // the colours alone there.
  if (graphics_mode == 0) SetColours(text_colour, 0);
}

void ScreenWorldSetup::SwitchToGraphics() { screen_.ShowGraphicsScreen(); }

void ScreenWorldSetup::KeyPause() { WaitForKey(screen_, frontend_); }

}  // namespace candil
