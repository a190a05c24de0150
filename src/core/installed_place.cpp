/*
 * Finds a folder relative to the running binary, read from /proc/self/exe, and falls back to the
 * build tree's copy. Failed lookups give an empty path, not an exception.
 */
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

fs::path InstalledOrBuildFolder(const char* from_binary, const fs::path& in_build_tree,
                                bool (*holds)(const fs::path& folder)) {
  const auto found = [holds](const fs::path& folder) {
    std::error_code ec;
    // The empty test comes first, so `holds` is never called with InstalledFolder's failure value.
    return !folder.empty() && (holds ? holds(folder) : fs::is_directory(folder, ec));
  };
  fs::path installed = InstalledFolder(from_binary);
  if (found(installed)) return installed;
  if (found(in_build_tree)) return in_build_tree;
  return {};
}

}  // namespace candil
