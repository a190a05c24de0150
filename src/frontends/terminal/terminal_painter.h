#pragma once
// Puts a composed frame on the terminal. Two ways, chosen once at start-up: through
// curses with its colour pairs (a terminal with 16, 8 or 256 colours), or, when the
// terminal says it has 24-bit colour, with escapes written straight to it, since
// curses has no way to ask for a 24-bit colour on a terminal description without
// one. Both work inside a running curses session and need it for the cursor.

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
// matching one of 16, picture colours to the nearest of 256 or 16), bold for bright
// text on a terminal of 8 colours, A_BLINK for blinking text.
std::unique_ptr<TerminalPainter> MakeCursesPainter();

// Straight 24-bit escapes to `fd` (the terminal curses writes to). Curses does not
// know the colours this leaves set: whoever gives the terminal back resets them.
std::unique_ptr<TerminalPainter> MakeTrueColourPainter(int fd);

}  // namespace candil
