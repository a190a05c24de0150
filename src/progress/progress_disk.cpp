#include "progress/progress_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <system_error>

#include "core/errors.h"
#include "core/files.h"
#include "core/folder_tree.h"
#include "core/open_beneath.h"
#include "core/own_file.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void FailWith(int error) { throw RunTimeError(CodeOfErrno(error)); }

class HostDisk : public ProgressDisk {
 public:
  std::optional<std::string> Read(const fs::path& path) override {
    // As the game's files are read: a FIFO, a link to a device or a file larger than any
    // snapshot is left alone, never waited on nor read without end.
    OwnFileRead read = ReadOwnFile(path, kMaxSnapshotBytes);
    if (!read.refusal.empty()) std::cerr << "candil: " << read.refusal << "\n";
    return std::move(read.bytes);
  }

  void Replace(const fs::path& path, std::string_view bytes, bool sync) override {
    if (path == append_path_) append_fd_ = UniqueFd();
    MakeFolderOf(path);
    ReplaceFileAtomically(path, bytes, sync);
  }

  void Append(const fs::path& path, std::string_view bytes) override {
    if (path != append_path_ || !append_fd_.valid()) {
      append_fd_ = UniqueFd();
      MakeFolderOf(path);
      append_fd_ = UniqueFd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
      if (!append_fd_.valid()) FailWith(errno);
      append_path_ = path;
    }
    if (const int error = WriteAllBytes(append_fd_.get(), bytes)) {
      // A part written is a torn record: the reader drops it, and the next append must
      // not follow it.
      append_fd_ = UniqueFd();
      FailWith(error);
    }
  }

  // Through a descriptor: the confined process, which resumes a game after its world is
  // loaded, may no longer truncate by name.
  void Truncate(const fs::path& path, uint64_t size) override {
    if (path == append_path_) append_fd_ = UniqueFd();
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid() || ::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) FailWith(errno);
  }

  void Sync(const fs::path& path) override {
    if (path == append_path_ && append_fd_.valid()) {
      if (::fsync(append_fd_.get()) != 0) FailWith(errno);
      return;
    }
    SyncToDisk(path);
  }

  void Rename(const fs::path& from, const fs::path& to) override {
    if (from == append_path_ || to == append_path_) append_fd_ = UniqueFd();
    if (::rename(from.c_str(), to.c_str()) != 0) FailWith(errno);
  }

  void Remove(const fs::path& path) override {
    if (path == append_path_) append_fd_ = UniqueFd();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) FailWith(errno);
  }

  // Whatever is at the name but a folder: a link to a device or a FIFO put there by a
  // sync program is then read, and refused with a notice naming it, not taken for nothing.
  bool IsFile(const fs::path& path) override {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
  }

  std::vector<std::string> List(const fs::path& folder) override {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  static void MakeFolderOf(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) FailWith(ec.value());
  }

  fs::path append_path_;
  UniqueFd append_fd_;
};

}  // namespace

std::unique_ptr<ProgressDisk> MakeHostDisk() { return std::make_unique<HostDisk>(); }

}  // namespace candil
