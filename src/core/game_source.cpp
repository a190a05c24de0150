#include "core/game_source.h"

#include "core/errors.h"

namespace candil {

namespace {

[[noreturn]] void BadName() { throw RunTimeError(ErrorCode::kBadFileName); }

}  // namespace

DosPath SplitDosName(const Text& name) {
  if (name.empty()) BadName();
  for (unsigned char c : name) {
    if (c < 0x20) BadName();
  }
  if (name[0] == '\\' || name[0] == '/') BadName();
  if (name.size() >= 2 && name[1] == ':') BadName();  // a drive

  // DOS took both slashes as separators. ".." is folded away here, before any
  // lookup, so that no name can climb above the game folder.
  DosPath parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t stop = name.find_first_of("\\/", start);
    if (stop == std::string::npos) stop = name.size();
    std::string part = name.substr(start, stop - start);
    start = stop + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) BadName();
      parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  if (parts.empty()) BadName();
  return parts;
}

bool SameDosName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

}  // namespace candil
