/*
 * Settles the special codes in a switch, then passes other ASCII through by value and looks up
 * only what lies above it in code page 437.
 */
#include "frontends/terminal/key_translation.h"

#include "console/cp437.h"

namespace candil {

std::optional<Key> KeyFromCharacter(char32_t character) {
  switch (character) {
    case 0:
      return std::nullopt;
    case U'\r':
    case U'\n':
      return Key::Char(keys::kEnter);
    case 0x7F:
    case 0x08:
      return Key::Char(keys::kBackspace);
    default:
      break;
  }
  // LF is below 0x20 too: without the switch above, it would leave here as 10, not 13.
  if (character < 0x20) return Key::Char(static_cast<uint8_t>(character));
  if (character < 0x7F) return Key::Char(static_cast<uint8_t>(character));
  return Key::Char(UnicodeToCp437(character));
}

}  // namespace candil
