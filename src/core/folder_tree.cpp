#include "core/folder_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

namespace candil {

namespace fs = std::filesystem;

ErrorCode CodeOfErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorCode::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return ErrorCode::kPermissionDenied;
    case ENOENT:
    case ENOTDIR:
      return ErrorCode::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return ErrorCode::kTooManyFiles;
    case EXDEV:
    case ELOOP:
      return ErrorCode::kBadFileName;
    case EISDIR:
    case ENXIO:  // a FIFO opened for writing with no reader, a device without its driver
    case ENODEV:
      return ErrorCode::kPathFileAccessError;
    default:
      return ErrorCode::kDeviceIOError;
  }
}

namespace {

[[noreturn]] void Fail(ErrorCode code) { throw RunTimeError(code); }
[[noreturn]] void FailWithErrno(int error) { Fail(CodeOfErrno(error)); }

// Every open of a game's file: O_NONBLOCK so that a FIFO or a device cannot hold the
// open itself (a FIFO blocks a write open as surely as a read open), O_NOCTTY so that a
// terminal device cannot become ours. Only regular files are used past the open.
constexpr int kSafeOpen = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileStamp StampOf(const struct stat& info) {
  return FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                   static_cast<int64_t>(info.st_size), Nanoseconds(info.st_mtim),
                   Nanoseconds(info.st_ctim)};
}

// Refuses what is not a regular file, before a byte of it is read or written.
struct stat RegularFileInfo(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) FailWithErrno(errno);
  if (!S_ISREG(info.st_mode)) Fail(ErrorCode::kPathFileAccessError);
  return info;
}

class OpenFolderFile : public SourceFile {
 public:
  OpenFolderFile(UniqueFd fd, const struct stat& info)
      : fd_(std::move(fd)), stamp_(StampOf(info)) {}
  const FileStamp& stamp() const override { return stamp_; }
  std::string ReadAll() override {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(stamp_.size));
    char buffer[65536];
    for (;;) {
      ssize_t got = ::read(fd_.get(), buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) FailWithErrno(errno);
      if (got == 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
  }

 private:
  UniqueFd fd_;
  FileStamp stamp_;
};

// The entry of the open folder `dir` that the DOS name `name` means: the exact name if
// there is such an entry (even a dangling link), else the case-insensitive match that
// sorts first, so that a folder holding both "SALA.PCX" and "Sala.pcx" always gives the
// same one.
std::optional<std::string> FindEntry(int dir, const std::string& name) {
  struct stat info {};
  if (::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return name;
  int listing_fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing_fd < 0) return std::nullopt;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return std::nullopt;
  }
  std::optional<std::string> best;
  while (const struct dirent* entry = ::readdir(listing)) {
    std::string_view entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    if (SameDosName(entry_name, name) && (!best || entry_name < *best)) best = entry_name;
  }
  ::closedir(listing);
  return best;
}

std::string Joined(const DosPath& path, std::size_t count) {
  std::string joined;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) joined += '/';
    joined += path[i];
  }
  return joined;
}

// "a/b/c" as "a/b" and "c"; "c" as "" (the root) and "c".
std::pair<std::string, std::string> FolderAndName(const std::string& relative) {
  const std::size_t slash = relative.rfind('/');
  if (slash == std::string::npos) return {"", relative};
  return {relative.substr(0, slash), relative.substr(slash + 1)};
}

}  // namespace

int WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

FolderTree::FolderTree(fs::path root, bool create, BeneathWay way)
    : root_(std::move(root)), create_(create), way_(way) {
  RootFd(false);
}

int FolderTree::RootFd(bool for_writing) const {
  if (root_fd_.valid()) return root_fd_.get();
  // Only this tree makes a missing root, so a read need not look for it again.
  if (!for_writing && root_error_ != 0) return -1;
  if (for_writing && create_) {
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec) FailWithErrno(ec.value());
  }
  int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    root_error_ = errno;
    return -1;
  }
  root_fd_ = UniqueFd(fd);
  return fd;
}

int FolderTree::OpenMatched(const std::string& relative, int flags, mode_t mode) const {
  int root = RootFd((flags & O_CREAT) != 0);
  if (root < 0) return -(root_error_ != 0 ? root_error_ : ENOENT);
  return OpenBeneath(root, relative, flags, mode, way_);
}

std::string FolderTree::Match(const DosPath& path) const {
  // Most names are spelled as on disk: one open answers for all of them.
  std::string exact = Joined(path, path.size());
  int probe = OpenMatched(exact, O_PATH, 0);
  if (probe >= 0) {
    ::close(probe);
    return exact;
  }
  if (probe == -EXDEV || probe == -ELOOP) Fail(ErrorCode::kBadFileName);
  if (probe != -ENOENT && probe != -ENOTDIR) FailWithErrno(-probe);

  std::string matched;
  for (std::size_t i = 0; i < path.size(); ++i) {
    int dir = OpenMatched(matched, O_RDONLY | O_DIRECTORY | kSafeOpen, 0);
    if (dir == -EXDEV || dir == -ELOOP) Fail(ErrorCode::kBadFileName);
    if (dir < 0) Fail(ErrorCode::kPathNotFound);
    UniqueFd held(dir);
    std::optional<std::string> entry = FindEntry(dir, path[i]);
    const bool last = i + 1 == path.size();
    if (!entry && !last) Fail(ErrorCode::kPathNotFound);
    if (!matched.empty()) matched += '/';
    // A missing last part keeps the case given: it is a file about to be created.
    matched += entry ? *entry : path[i];
  }
  return matched;
}

std::unique_ptr<SourceFile> FolderTree::Open(const DosPath& path) const {
  if (RootFd(false) < 0) return nullptr;
  // Most names are spelled as on disk: then this one open is the whole lookup.
  int fd = OpenMatched(Joined(path, path.size()), O_RDONLY | kSafeOpen, 0);
  if (fd == -ENOENT || fd == -ENOTDIR) fd = OpenMatched(Match(path), O_RDONLY | kSafeOpen, 0);
  if (fd == -ENOENT) return nullptr;  // a link that dangles inside is a missing file
  if (fd < 0) FailWithErrno(-fd);
  UniqueFd held(fd);
  struct stat info = RegularFileInfo(fd);
  return std::make_unique<OpenFolderFile>(std::move(held), info);
}

bool FolderTree::HasFolder(const DosPath& folder) const {
  if (RootFd(false) < 0) return false;
  try {
    int fd = OpenMatched(Match(folder), O_PATH | O_DIRECTORY, 0);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  } catch (const RunTimeError&) {
    return false;
  }
}

std::optional<fs::path> FolderTree::HostPathOf(const DosPath& path) const {
  if (RootFd(false) < 0) return root_ / Joined(path, path.size());
  return root_ / Match(path);
}

UniqueFd FolderTree::OpenForWriting(const DosPath& path, bool append) const {
  RootFd(true);
  std::string relative = Match(path);
  int flags = O_WRONLY | O_CREAT | kSafeOpen | (append ? O_APPEND : O_TRUNC);
  int fd = OpenMatched(relative, flags, 0666);
  if (fd < 0) FailWithErrno(-fd);
  UniqueFd held(fd);
  RegularFileInfo(fd);
  return held;
}

void FolderTree::Replace(const DosPath& path, std::string_view bytes) const {
  RootFd(true);
  std::string relative = Match(path);
  const auto [folder, name] = FolderAndName(relative);
  int dir = OpenMatched(folder, O_RDONLY | O_DIRECTORY | kSafeOpen, 0);
  if (dir < 0) FailWithErrno(-dir);
  UniqueFd held(dir);
  // The rename would put the new file in place of whatever holds the name: a link is
  // replaced as a link only while it stays inside, and a FIFO or a device is refused
  // as every open refuses it.
  struct stat info {};
  if (::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode)) {
      int probe = OpenMatched(relative, O_PATH, 0);
      if (probe == -EXDEV || probe == -ELOOP) Fail(ErrorCode::kBadFileName);
      if (probe >= 0) ::close(probe);
    } else if (!S_ISREG(info.st_mode)) {
      Fail(ErrorCode::kPathFileAccessError);
    }
  }
  ReplaceInFolder(dir, name, bytes);
}

void FolderTree::MakeFolders(const DosPath& folder) const {
  RootFd(true);
  for (std::size_t count = 1; count <= folder.size(); ++count) {
    DosPath upto(folder.begin(), folder.begin() + static_cast<std::ptrdiff_t>(count));
    if (HasFolder(upto)) continue;
    const auto [parent, name] = FolderAndName(Match(upto));
    int dir = OpenMatched(parent, O_RDONLY | O_DIRECTORY | kSafeOpen, 0);
    if (dir < 0) FailWithErrno(-dir);
    UniqueFd held(dir);
    if (::mkdirat(dir, name.c_str(), 0777) != 0 && errno != EEXIST) FailWithErrno(errno);
  }
}

void ReplaceInFolder(int folder_fd, const std::string& name, std::string_view bytes, bool sync) {
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = "." + name + ".new" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::openat(folder_fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) FailWithErrno(errno);
  }

  auto give_up = [&](int error) {
    if (fd >= 0) ::close(fd);
    ::unlinkat(folder_fd, temp.c_str(), 0);
    FailWithErrno(error);
  };
  if (int error = WriteAllBytes(fd, bytes)) give_up(error);
  // Keep the permissions the player gave the old file.
  struct stat old_info {};
  if (::fstatat(folder_fd, name.c_str(), &old_info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(old_info.st_mode)) {
    ::fchmod(fd, old_info.st_mode & 07777);
  }
  if (sync && ::fsync(fd) != 0) give_up(errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) give_up(errno);
  if (::renameat(folder_fd, temp.c_str(), folder_fd, name.c_str()) != 0) give_up(errno);
  // The rename itself must survive a power cut too.
  if (sync) ::fsync(folder_fd);
}

}  // namespace candil
