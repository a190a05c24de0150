/*
 * Makes a uniquely named folder under the chosen base and removes it when its owner goes out of
 * scope. If mkdtemp fails, the path stays empty and the destructor removes nothing. Removal
 * reports no errors, so whatever cannot be deleted stays behind, and its folder with it.
 */
#include "core/scratch_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace candil {

std::filesystem::path ScratchBase() {
  std::error_code ec;
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != '\0') return tmpdir;
  if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : temp;
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::string pattern = (ScratchBase() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

void RemoveFolderWhole(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> inside;
  // The entries are collected before any is removed, because deleting during the walk could change
  // what the iterator returns.
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    inside.push_back(it->path());
  }
  for (const std::filesystem::path& path : inside) std::filesystem::remove_all(path, ec);
  ::rmdir(folder.c_str());
}

ScratchFolder::~ScratchFolder() {
  if (!path_.empty()) RemoveFolderWhole(path_);
}

}  // namespace candil
