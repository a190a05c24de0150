/*
 * Translates keys to and from their names, to the bytes a game reads, and to yes or no. One table
 * serves both directions of the naming; KeyOfName also takes numbered forms, which NameOfKey does
 * not produce.
 */
#include "console/keys.h"

#include <array>
#include <exception>
#include <string>

namespace candil {

namespace {

struct NamedKey {
  const char* name;
  Key key;
};

// The array size must match the entries: a spare slot would hold a null name, and KeyOfName
// compares a string with it.
const std::array<NamedKey, 24>& NamedKeys() {
  static const std::array<NamedKey, 24> kNames = {{
      {"Esc", Key::Char(keys::kEsc)},
      {"Tab", Key::Char(keys::kTab)},
      {"Backspace", Key::Char(keys::kBackspace)},
      {"Up", Key::Extended(keys::kUp)},
      {"Down", Key::Extended(keys::kDown)},
      {"Left", Key::Extended(keys::kLeft)},
      {"Right", Key::Extended(keys::kRight)},
      {"Home", Key::Extended(keys::kHome)},
      {"End", Key::Extended(keys::kEnd)},
      {"PgUp", Key::Extended(keys::kPgUp)},
      {"PgDn", Key::Extended(keys::kPgDn)},
      {"Ins", Key::Extended(keys::kIns)},
      {"Del", Key::Extended(keys::kDel)},
      {"F1", Key::Extended(59)},
      {"F2", Key::Extended(60)},
      {"F3", Key::Extended(61)},
      {"F4", Key::Extended(62)},
      {"F5", Key::Extended(63)},
      {"F6", Key::Extended(64)},
      {"F7", Key::Extended(65)},
      {"F8", Key::Extended(66)},
      {"F9", Key::Extended(67)},
      {"F10", Key::Extended(68)},
      {"Enter", Key::Char(keys::kEnter)},
  }};
  return kNames;
}

}  // namespace

std::optional<Key> KeyOfName(const std::string& name) {
  for (const NamedKey& named : NamedKeys()) {
    if (name == named.name) return named.key;
  }
  auto number_after = [&](const char* prefix) -> std::optional<int> {
    std::string p(prefix);
    if (name.rfind(p, 0) != 0) return std::nullopt;
    // stoi throws when no digits follow or the number overflows an int; both end as an unknown
    // name, as does 256, which would not fit the byte.
    try {
      int value = std::stoi(name.substr(p.size()));
      if (value >= 0 && value <= 255) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
  };
  if (auto code = number_after("code:")) return Key::Char(static_cast<uint8_t>(*code));
  if (auto scan = number_after("scan:")) return Key::Extended(static_cast<uint8_t>(*scan));
  return std::nullopt;
}

std::optional<std::string> NameOfKey(Key key) {
  for (const NamedKey& named : NamedKeys()) {
    // Both bytes are compared, so the letter H (code 72) is not taken for Up (scan 72).
    if (named.key == key) return named.name;
  }
  return std::nullopt;
}

std::string Key::AsText() const {
  // Built from a list because a C string would end at the zero; Up gives the bytes 0 and 72.
  if (extended()) return std::string{'\0', static_cast<char>(scan)};
  return std::string(1, static_cast<char>(code));
}

std::optional<bool> YesNoAnswer(uint8_t code) {
  // An extended key has code 0 and so counts as no answer.
  switch (code) {
    case 'y':
    case 'Y':
    case 's':
    case 'S':
      return true;
    case 'n':
    case 'N':
      return false;
    default:
      return std::nullopt;
  }
}

}  // namespace candil
