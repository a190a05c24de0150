#pragma once
// The text screen in two colours only, for players who cannot read the game's own
// (--contrast high): what a game wrote light on dark comes out white on black, what it
// wrote dark on light black on white, so a title bar or a reversed word stays told
// apart from the text around it.

#include "console/screen.h"

namespace candil {

// A copy of `screen` to show instead of it, telling no listener. Blinking stays
// blinking; a character in its own background's colour (text a game hid) stays hidden.
// The graphics screen is returned as it is: its text is pixels of the picture.
Screen HighContrastCopy(const Screen& screen);

}  // namespace candil
