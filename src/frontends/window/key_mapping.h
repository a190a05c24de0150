#pragma once
// SDL's keyboard as the old keyboard: typed text arrives as code page 437 characters,
// the keys that type nothing (cursor, function keys, Enter, Esc...) as the old codes.

#include <SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace candil {

// The key that a key press gives, for the keys that SDL does not deliver as text:
// Enter 13, Backspace 8, Tab 9, Esc 27, Ctrl+letter 1..26, the extended keys (cursor
// keys, Home/End, PgUp/PgDn, Ins/Del, F1-F10 and their Shift/Ctrl/Alt forms, Shift+Tab)
// and the keypad's cursor keys while Num Lock is off. nullopt for every key whose
// character comes as text input, and for keys the old keyboard did not have.
std::optional<Key> KeyFromKeysym(const SDL_Keysym& keysym);

// The characters of an SDL text input event (UTF-8) in code page 437; a character the
// code page lacks becomes "?", as everywhere else in the program.
std::vector<Key> KeysFromText(std::string_view utf8);

// Whether a key press asks to paste where a line is typed: Ctrl+V, Ctrl+Shift+V or
// Shift+Insert, as desktop programs and terminals take them.
bool IsPasteKey(const SDL_Keysym& keysym);

// Pasted text (UTF-8) as the keys typed at the prompt: its first line only, then Enter
// when a line break ended it, so that what came after the break can never answer a
// question the game asks next. Tabs become blanks; other control characters, which the
// line editor would take as its keys, are left out.
std::vector<Key> KeysFromPaste(std::string_view utf8);

}  // namespace candil
