#pragma once
// Puts a composed frame on the terminal. Two ways, chosen once at start-up: through
// curses with its colour pairs (a terminal with 16, 8 or 256 colours), or, when the
// terminal says it has 24-bit colour or the player names the colours, with escapes
// written straight to it, since curses has no way to ask for a colour that the
// terminal's description lacks. Both work inside a running curses session and need it for the
// cursor.

#include <memory>

#include "frontends/terminal/terminal_frame.h"

namespace candil {

class TerminalPainter {
 public:
  virtual ~TerminalPainter() = default;
  // Shows `frame`, changing only what differs from the last frame unless `full`
  // (after a resize, or when the terminal may have been written over).
  virtual void Paint(const TerminalFrame& frame, bool full) = 0;
  // The terminal has changed size, or has been given back and taken again (Ctrl+Z),
  // and curses knows it: called before the next Paint.
  virtual void Resized() {}
};

// Through curses: colour pairs of the terminal's own colours (VGA text colours to the
// matching one of 16, picture colours to the nearest of 256, 16 or 8, dithered below
// 256), bold for bright text on a terminal of 8 colours, A_BLINK for blinking text.
std::unique_ptr<TerminalPainter> MakeCursesPainter();

inline constexpr int kTrueColours = 1 << 24;

// Straight escapes to `fd` (the terminal curses writes to) in `colours` colours: 24-bit
// (kTrueColours), or 256 or 16 by number, as asked for on the command line whatever
// the terminal's description says. Curses does not know the colours this leaves set:
// whoever gives the terminal back resets them.
std::unique_ptr<TerminalPainter> MakeEscapePainter(int fd, int colours);

}  // namespace candil
