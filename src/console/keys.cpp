#include "console/keys.h"

namespace candil {

std::string Key::AsText() const {
  if (extended()) return std::string{'\0', static_cast<char>(scan)};
  return std::string(1, static_cast<char>(code));
}

std::optional<bool> YesNoAnswer(uint8_t code) {
  switch (code) {
    case 'y':
    case 'Y':
    case 's':
    case 'S':
      return true;
    case 'n':
    case 'N':
    case keys::kEsc:
      return false;
    default:
      return std::nullopt;
  }
}

}  // namespace candil
