#pragma once
// The terminal front end: the game in any text terminal through ncursesw, with the
// 16 colours (24-bit where the terminal says it has them), code page 437 shown as
// Unicode, pictures as half blocks (as sixel images where the terminal draws
// them), and the old keyboard's key codes.

#include <memory>

#include "console/frontend.h"

namespace candil {

// Whether stdin and stdout are both terminals, so that the game can be played there.
bool TerminalAvailable();

// Takes over the terminal (the alternate screen, no echo, keys one by one) until the
// front end is destroyed, which gives it back as it was; so do Ctrl+C, SIGTERM,
// SIGHUP, SIGQUIT, SIGABRT and exit(), before the program ends. The game's screen
// goes with the alternate screen, so a fatal report must also be written elsewhere
// (stderr) to stay readable. nullptr when the terminal cannot be driven (no
// description for $TERM, no cursor addressing) or when a terminal front end exists
// already. `colours`: 0 to go by the terminal (COLORTERM=truecolor or 24bit, or the
// RGB or Tc flag of its description, means 24-bit; otherwise what its description
// says), or 16, 256 or 1 << 24 to use those whatever the description says.
// `high_contrast`: the text screen in white and black only (HighContrastCopy).
std::unique_ptr<Frontend> MakeTerminalFrontend(int colours = 0, bool high_contrast = false);

}  // namespace candil
