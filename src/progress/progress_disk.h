#pragma once
// The disk under the progress keeper's files (the autosave, its journal, the kept
// games), as one small interface: the keeper asks for whole files, appends and syncs,
// and a test can put a disk in its place that fails at a chosen byte or forgets what
// was never synced, as a power cut does.
//
// Every call throws on failure: RunTimeError with the old runtime's code ("Disk full",
// "Permission denied"), so that the player is told in the words the game's own saves use.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace candil {

class ProgressDisk {
 public:
  virtual ~ProgressDisk() = default;

  // The whole file; nullopt when it is not there or cannot be read.
  virtual std::optional<std::string> Read(const std::filesystem::path& path) = 0;
  // Replaces the file whole: written beside it, then renamed over it, so that a
  // failure or a crash leaves the old file or the new one, never a mixture. Folders are
  // made as needed. `sync`: on the disk before it returns.
  virtual void Replace(const std::filesystem::path& path, std::string_view bytes, bool sync) = 0;
  // Adds `bytes` at the end of the file (made when missing) in one write: the only
  // file that grows in place.
  virtual void Append(const std::filesystem::path& path, std::string_view bytes) = 0;
  // Cuts the file to its first `size` bytes (a torn record at its end).
  virtual void Truncate(const std::filesystem::path& path, uint64_t size) = 0;
  // What was written to the file so far, on the disk.
  virtual void Sync(const std::filesystem::path& path) = 0;
  virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Gone; nothing happens when it was not there.
  virtual void Remove(const std::filesystem::path& path) = 0;
  // Whether anything but a folder is at the name (what Read then makes of it).
  virtual bool IsFile(const std::filesystem::path& path) = 0;
  // The names of the regular files in `folder`, sorted; none when it is not there.
  virtual std::vector<std::string> List(const std::filesystem::path& folder) = 0;
};

// The real disk, through the host's file calls. It keeps the file it appends to open
// between appends: a turn's record costs one write.
std::unique_ptr<ProgressDisk> MakeHostDisk();

}  // namespace candil
