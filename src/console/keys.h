#pragma once
// Keys as the old keyboard gave them: one byte (the character, code page 437) or an
// extended key (a zero byte followed by its scan code).

#include <cstdint>
#include <optional>
#include <string>

namespace candil {

struct Key {
  uint8_t code = 0;  // the character; 0 for an extended key
  uint8_t scan = 0;  // the scan code of an extended key

  static Key Char(uint8_t c) { return Key{c, 0}; }
  static Key Extended(uint8_t scan) { return Key{0, scan}; }
  bool extended() const { return code == 0; }
  // The key as *Read key now* returns it: 1 byte, or 2 bytes (0 and the scan code).
  std::string AsText() const;
  bool operator==(const Key&) const = default;
};

// A key as the answer to one of Candil's yes/no questions: y or s (for "sí") is yes,
// n is no; nullopt for any other key, Esc and Enter included, which ask again: a
// question such as "go on where you left off?" must never be answered by a key that
// was only meant to get rid of it.
std::optional<bool> YesNoAnswer(uint8_t code);

// The names of the keys that have no character of their own, as --record writes them
// and --ui json reads them: "Esc", "Tab", "Backspace", "Up", "Down", "Left", "Right",
// "Home", "End", "PgUp", "PgDn", "Ins", "Del", "F1" to "F10", "Enter"; "code:N" is the
// character N, "scan:N" the extended key N. nullopt for a name it does not know.
std::optional<Key> KeyOfName(const std::string& name);
// The name of `key` among those above, or nullopt.
std::optional<std::string> NameOfKey(Key key);

namespace keys {
inline constexpr uint8_t kEnter = 13, kBackspace = 8, kTab = 9, kEsc = 27;
// Ctrl+Z and Ctrl+Y as the keyboard typed them: Candil's undo and redo at the prompt.
inline constexpr uint8_t kCtrlZ = 26, kCtrlY = 25;
inline constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kEnd = 79,
                         kPgUp = 73, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116;
// The control characters the line editor takes as the usual editing keys of a prompt.
inline constexpr uint8_t kCtrlA = 1, kCtrlE = 5, kCtrlK = 11, kCtrlU = 21, kCtrlW = 23;
}  // namespace keys

}  // namespace candil
