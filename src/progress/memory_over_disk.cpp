/*
 * Lays a map of this run's writes over another disk, which is only ever read. Read and IsFile look
 * in the map first and fall through to the disk when the path has no entry. An entry holding
 * nullopt marks a removed file and hides the one beneath it. Append, Truncate and Rename start
 * from what Read returns, so they work alike on files from either layer.
 */
#include "progress/memory_over_disk.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/errors.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

class MemoryOverDisk : public ProgressDisk {
 public:
  explicit MemoryOverDisk(std::shared_ptr<ProgressDisk> disk) : disk_(std::move(disk)) {}

  std::optional<std::string> Read(const fs::path& path) override {
    if (auto it = written_.find(path); it != written_.end()) return it->second;
    return disk_->Read(path);
  }
  void Replace(const fs::path& path, std::string_view bytes, bool) override {
    written_[path] = std::string(bytes);
  }
  void Append(const fs::path& path, std::string_view bytes) override {
    // The first append to a file on the disk copies its whole content into memory; a missing or
    // removed file starts empty.
    std::string now = Read(path).value_or(std::string());
    now += bytes;
    written_[path] = std::move(now);
  }
  void Truncate(const fs::path& path, uint64_t size) override {
    std::optional<std::string> now = Read(path);
    if (!now) throw RunTimeError(ErrorCode::kFileNotFound);
    // Without the min, a size beyond the end would make resize pad the file with zero bytes.
    now->resize(std::min<std::size_t>(now->size(), static_cast<std::size_t>(size)));
    written_[path] = std::move(now);
  }
  void Sync(const fs::path&) override {}
  void Rename(const fs::path& from, const fs::path& to) override {
    std::optional<std::string> bytes = Read(from);
    if (!bytes) throw RunTimeError(ErrorCode::kFileNotFound);
    written_[to] = std::move(bytes);
    // The old name needs a nullopt entry, not an erased one, or a disk file of that name would
    // show again.
    written_[from] = std::nullopt;
  }
  // Gone for this run only: the file on the disk stays.
  void Remove(const fs::path& path) override { written_[path] = std::nullopt; }
  bool IsFile(const fs::path& path) override {
    if (auto it = written_.find(path); it != written_.end()) return it->second.has_value();
    return disk_->IsFile(path);
  }
  std::vector<std::string> List(const fs::path& folder) override {
    const std::vector<std::string> on_disk = disk_->List(folder);
    std::set<std::string> names(on_disk.begin(), on_disk.end());
    for (const auto& [path, bytes] : written_) {
      // Only direct children of `folder` count, and the path must be spelled the same way, since
      // the comparison does not consult the file system.
      if (path.parent_path() != folder) continue;
      if (bytes) {
        names.insert(path.filename().string());
      } else {
        // Drops a name the disk still lists. The set also keeps a file present in both layers from
        // appearing twice, and returns the names sorted.
        names.erase(path.filename().string());
      }
    }
    return {names.begin(), names.end()};
  }

 private:
  std::shared_ptr<ProgressDisk> disk_;
  // What this run wrote, by path; nullopt for a file it removed.
  std::map<fs::path, std::optional<std::string>> written_;
};

}  // namespace

std::unique_ptr<ProgressDisk> MakeMemoryOverDisk(std::shared_ptr<ProgressDisk> disk) {
  return std::make_unique<MemoryOverDisk>(std::move(disk));
}

}  // namespace candil
