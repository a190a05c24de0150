#pragma once
// What a terminal sends as characters, turned into the keys of the old keyboard.
// The terminal's named keys (arrows, function keys) come through curses and are
// mapped beside it; this part needs no curses and is tested on its own.

#include <optional>

#include "console/keys.h"

namespace candil {

// A typed character (a Unicode code point) as the old keyboard gave it: Enter as 13
// whether the terminal sends CR or LF, both Backspace codes (BS and DEL) as 8, Tab 9,
// Esc 27, other control characters as they are (Ctrl+A is 1), and everything else as
// its code page 437 byte, "?" when it has none. nullopt for the NUL byte, which no
// key of the old keyboard gave as a character (Ctrl+Space).
std::optional<Key> KeyFromCharacter(char32_t character);

}  // namespace candil
