#pragma once
// A folder for what a run writes and throws away (a test's saves, an explored game's
// files, a warped run's), removed with all it holds at the end.

#include <filesystem>
#include <string>

namespace candil {

// Where scratch folders are made: $TMPDIR when it is set (a confined tool points it at
// the one folder it may write), else /dev/shm where there is one (in memory: exploring
// writes a game's files for every state it tries), else the system's temporary folder.
std::filesystem::path ScratchBase();

// Removes `folder` with all it holds: what is in it first, then the folder itself as an
// empty one. A confined process may have the right to remove only an empty folder from
// the folder above, and std::filesystem::remove_all, which tries unlink first, takes the
// refusal of that for an error.
void RemoveFolderWhole(const std::filesystem::path& folder);

class ScratchFolder {
 public:
  // `prefix` names it ("candil-test" makes candil-test-XXXXXX).
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Empty when no scratch folder could be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace candil
