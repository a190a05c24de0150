#include "core/installed_place.h"

#include <system_error>

namespace candil {

namespace fs = std::filesystem;

fs::path InstalledFolder(const char* from_binary) {
  std::error_code ec;
  const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  fs::path folder = (binary.parent_path() / from_binary).lexically_normal();
  if (!fs::is_directory(folder, ec)) return {};
  return folder;
}

}  // namespace candil
