#include "console/keys.h"

namespace candil {

std::string Key::AsText() const {
  if (extended()) return std::string{'\0', static_cast<char>(scan)};
  return std::string(1, static_cast<char>(code));
}

}  // namespace candil
