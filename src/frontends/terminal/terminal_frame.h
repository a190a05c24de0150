#pragma once
// What the terminal should show, cell by cell, for the screen model at a given
// terminal size: the 80x25 text screen centred, or the graphics screen as half-block
// pixels with its text laid over them, or a request to enlarge a terminal that is too
// small. Composing is kept apart from curses so that it can be tested; the front end
// only hands the frame to the terminal.

#include <string_view>
#include <vector>

#include "console/screen.h"
#include "frontends/terminal/terminal_colours.h"

namespace candil {

// A colour as the terminal should show it. Text colours keep their VGA number, so
// that a terminal with only 16 colours shows exactly that colour and not merely the
// nearest one; picture colours are 24-bit only.
struct TerminalColour {
  Rgb rgb;
  int vga = -1;  // 0..15, or -1 for a picture colour
  static TerminalColour Text(int colour) { return {VgaTextRgb(colour), colour & 15}; }
  static TerminalColour Picture(Rgb rgb) { return {rgb, -1}; }
  bool operator==(const TerminalColour&) const = default;
};

struct TerminalCell {
  char32_t ch = U' ';
  TerminalColour fg = TerminalColour::Text(7);
  TerminalColour bg = TerminalColour::Text(0);
  bool blink = false;
  bool operator==(const TerminalCell&) const = default;
};

struct TerminalFrame {
  int width = 0, height = 0;
  std::vector<TerminalCell> cells;   // row order
  int cursor_x = -1, cursor_y = -1;  // 0-based; -1 when no cursor is shown

  TerminalFrame() = default;
  TerminalFrame(int w, int h);
  TerminalCell& at(int x, int y) { return cells[static_cast<std::size_t>(y * width + x)]; }
  const TerminalCell& at(int x, int y) const {
    return cells[static_cast<std::size_t>(y * width + x)];
  }
  bool cursor_shown() const { return cursor_x >= 0 && cursor_y >= 0; }
  bool operator==(const TerminalFrame&) const = default;
};

// U+2580 UPPER HALF BLOCK: its foreground is the upper pixel, its background the lower.
inline constexpr char32_t kUpperHalfBlock = U'\u2580';

// Whether a terminal of this size can show the game: 80x24 or more. At 24 rows one row
// of the screen is hidden (HiddenRow).
bool TerminalLargeEnough(int width, int height);

// The screen row a terminal of `height` rows leaves out, 0 when all 25 are shown. It is
// a row of the text window, so that the title line stays: the window's bottom row while
// it is empty and the cursor above it, or while the cursor is on the window's top row
// (a window just cleared); otherwise the window's top row, the oldest text.
int HiddenRow(const Screen& screen, int height);

// The frame for `screen` on a terminal of width x height cells (both at least 1).
//
// Text screen: the 80x25 cells, centred, code page 437 shown as Unicode, foreground
// 16..31 blinking; everything around them black.
//
// At 24 rows one screen row is left out (HiddenRow) and the rows below it move up.
//
// Graphics screen: the largest whole multiple s of 80x25 cells that fits, centred
// (at 24 rows, 80x24 cells holding the whole picture).
// The picture is scaled to 80s x 50s pixels, two to a cell ("▀", upper pixel as
// foreground; a blank where both are one colour); at s = 1 that is a 4x4 box per pixel. Each of the
// 40x25 text cells covers 2s x s terminal cells; where it holds a character other than a blank (or
// a blank between two such in its row), that block shows the character in the cell's palette
// colours instead of the picture, so that text stays readable where the pixels would only give a
// blur, and the terminal can select it as text.
//
// Too small: one line asking for a terminal of 80x24, the rest blank, no cursor.
TerminalFrame ComposeFrame(const Screen& screen, int width, int height);

// The cells the graphics screen takes on a terminal of width x height cells (at
// least 80x24): the largest whole multiple of 80x25 that fits, centred; 80x24 at the
// top of a terminal of 24 rows.
struct CellArea {
  int left = 0, top = 0, width = 0, height = 0;  // in cells
};
CellArea GraphicsArea(int width, int height);

// Blanks `area` of the frame (black) and hides a cursor inside it: where the whole
// picture, its text and the cursor are drawn as one sixel image over the frame.
void BlankArea(TerminalFrame& frame, const CellArea& area);

// Lays `texts` (code page 437) over the bottom rows of the frame, black on light grey,
// each wrapped at its words onto as many rows as it needs and each row filled to its
// end; the first rows are dropped only when they are more than the frame has. The
// cursor goes after the last one when `cursor_after`: the yes/no question, Candil's
// notices.
void OverlayBottomLines(TerminalFrame& frame, const std::vector<Text>& texts, bool cursor_after);

// The same over the top rows (the last rows dropped when they are too many): Candil's
// line beside a fatal report, which stands at the bottom with its "Hit any key".
void OverlayTopLines(TerminalFrame& frame, const std::vector<Text>& texts);

}  // namespace candil
