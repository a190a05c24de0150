/*
 * Reads a file in binary into one string; an empty file gives an empty string, not nullopt.
 */
#include "core/whole_file.h"

#include <fstream>
#include <iterator>

namespace candil {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace candil
