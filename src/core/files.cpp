#include "core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "core/errors.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(ErrorCode code) { throw RunTimeError(code); }

// What the old runtime would have said for the failure of a host call. A missing
// entry here can only be a folder: the names were resolved and checked before.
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
    case EISDIR:
      return ErrorCode::kPathFileAccessError;
    default:
      return ErrorCode::kDeviceIOError;
  }
}

[[noreturn]] void FailWithErrno(int error) { Fail(CodeOfErrno(error)); }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

// The entry of `folder` that a DOS name means: the exact name if it exists, else
// the case-insensitive match that sorts first (so that a folder holding both
// "SALA.PCX" and "Sala.pcx" always gives the same one).
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  fs::path exact = folder / name;
  if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) {
    return exact;
  }
  std::optional<std::string> best;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name) && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

// Whether `path`, with every link followed, still lies inside `root`: a game folder
// unpacked from anywhere may hold a link that points at the player's own files.
bool StaysInside(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  fs::path canonical_root = fs::weakly_canonical(root, ec);
  if (ec) return false;
  fs::path canonical_path = fs::weakly_canonical(path, ec);
  if (ec) return false;
  auto root_it = canonical_root.begin();
  auto path_it = canonical_path.begin();
  for (; root_it != canonical_root.end(); ++root_it, ++path_it) {
    if (root_it->empty()) continue;  // the trailing empty part of "/a/b/"
    if (path_it == canonical_path.end() || *root_it != *path_it) return false;
  }
  return true;
}

struct WholeFile {
  std::string bytes;
  struct stat info {};
};

// Reads a whole file; nullopt with errno set when it cannot be opened.
std::optional<WholeFile> ReadWholeFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  WholeFile file;
  if (::fstat(fd, &file.info) != 0) {
    int error = errno;
    ::close(fd);
    FailWithErrno(error);
  }
  if (S_ISDIR(file.info.st_mode)) {
    ::close(fd);
    Fail(ErrorCode::kPathFileAccessError);
  }
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      ::close(fd);
      FailWithErrno(error);
    }
    if (got == 0) break;
    file.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return file;
}

// 0, or the errno of the failure.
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

void SyncFolder(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

std::string CutAtCtrlZ(std::string bytes) {
  std::size_t stop = bytes.find('\x1A');
  if (stop != std::string::npos) bytes.resize(stop);
  return bytes;
}

}  // namespace

// --- GameFolder --------------------------------------------------------------------

GameFolder::GameFolder(fs::path root) : root_(std::move(root)) {}

fs::path GameFolder::Resolve(const Text& name) const {
  if (name.empty()) Fail(ErrorCode::kBadFileName);
  for (unsigned char c : name) {
    if (c < 0x20) Fail(ErrorCode::kBadFileName);
  }
  if (name[0] == '\\' || name[0] == '/') Fail(ErrorCode::kBadFileName);
  if (name.size() >= 2 && name[1] == ':') Fail(ErrorCode::kBadFileName);  // a drive

  // DOS took both slashes as separators. ".." is folded away here, before any
  // lookup, so that no name can climb above the game folder.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t stop = name.find_first_of("\\/", start);
    if (stop == std::string::npos) stop = name.size();
    std::string part = name.substr(start, stop - start);
    start = stop + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) Fail(ErrorCode::kBadFileName);
      parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  if (parts.empty()) Fail(ErrorCode::kBadFileName);

  fs::path current = root_;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::optional<fs::path> entry = FindEntry(current, parts[i]);
    if (i + 1 < parts.size()) {
      std::error_code ec;
      if (!entry || !fs::is_directory(*entry, ec)) Fail(ErrorCode::kPathNotFound);
      current = *entry;
    } else {
      // A missing last part keeps the case given: it is a file about to be created.
      current = entry ? *entry : current / parts[i];
    }
  }
  if (!StaysInside(root_, current)) Fail(ErrorCode::kBadFileName);
  return current;
}

bool GameFolder::Exists(const Text& name) const {
  try {
    std::error_code ec;
    return fs::is_regular_file(Resolve(name), ec);
  } catch (const RunTimeError&) {
    return false;
  }
}

// --- InputBytes --------------------------------------------------------------------

InputBytes::InputBytes(std::shared_ptr<const std::string> bytes, std::string display_name,
                       std::shared_ptr<LineBreaks> breaks)
    : bytes_(std::move(bytes)), display_name_(std::move(display_name)), breaks_(std::move(breaks)) {
  if (!bytes_) {
    bytes_ = std::make_shared<const std::string>();
    breaks_ = nullptr;
  } else if (bytes_->find('\x1A') != std::string::npos) {
    bytes_ = std::make_shared<const std::string>(CutAtCtrlZ(*bytes_));
    breaks_ = nullptr;  // they were the breaks of the uncut bytes
  }
}

unsigned char InputBytes::Take() {
  unsigned char c = Peek();
  ++pos_;
  return c;
}

void InputBytes::Seek(std::size_t pos) { pos_ = std::min(pos, bytes_->size()); }

int InputBytes::line() const {
  // Only CR breaks lines for the field rules; CR LF is one break since the LF is no
  // break of its own.
  if (!breaks_) breaks_ = std::make_shared<LineBreaks>();
  if (!breaks_->found) {
    for (std::size_t i = bytes_->find('\r'); i != std::string::npos; i = bytes_->find('\r', i + 1))
      breaks_->cr_positions.push_back(i);
    breaks_->found = true;
  }
  const std::vector<std::size_t>& crs = breaks_->cr_positions;
  return 1 + static_cast<int>(std::lower_bound(crs.begin(), crs.end(), pos_) - crs.begin());
}

// --- FileTable ---------------------------------------------------------------------

struct FileTable::OpenFile {
  FileMode mode = FileMode::kInput;
  Text name;
  fs::path path;
  std::optional<InputBytes> input;  // kInput
  int64_t input_length = 0;         // the length on disk, Ctrl-Z and all
  int fd = -1;                      // kOutput, kAppend
  std::string binary;               // kBinary

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

// The script reader reopens aventura.i for every pass and keys its label index on the
// bytes it gets, so an unchanged file must give back the very same bytes.
struct FileTable::InputCache {
  struct Entry {
    dev_t device;
    ino_t inode;
    off_t size;
    struct timespec modified;
    struct timespec changed;
    std::shared_ptr<const std::string> bytes;
    uint64_t last_use;
    std::shared_ptr<LineBreaks> breaks = std::make_shared<LineBreaks>();
  };
  static constexpr std::size_t kMaxEntries = 32;
  std::map<std::string, Entry> entries;
  uint64_t clock = 0;

  static bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  }
  static bool Unchanged(const Entry& e, const struct stat& s) {
    return e.device == s.st_dev && e.inode == s.st_ino && e.size == s.st_size &&
           SameTime(e.modified, s.st_mtim) && SameTime(e.changed, s.st_ctim);
  }

  const Entry* Find(const fs::path& path) {
    auto it = entries.find(path.string());
    if (it == entries.end()) return nullptr;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !Unchanged(it->second, info)) {
      entries.erase(it);
      return nullptr;
    }
    it->second.last_use = ++clock;
    return &it->second;
  }

  const Entry& Store(const fs::path& path, const struct stat& info,
                     std::shared_ptr<const std::string> bytes) {
    if (entries.size() >= kMaxEntries && !entries.count(path.string())) {
      auto oldest = std::min_element(entries.begin(), entries.end(), [](auto& a, auto& b) {
        return a.second.last_use < b.second.last_use;
      });
      entries.erase(oldest);
    }
    Entry& entry = entries[path.string()];
    entry = Entry{info.st_dev,  info.st_ino,      info.st_size, info.st_mtim,
                  info.st_ctim, std::move(bytes), ++clock};
    return entry;
  }

  void Forget(const fs::path& path) { entries.erase(path.string()); }
};

FileTable::FileTable(GameFolder folder)
    : folder_(std::move(folder)), input_cache_(std::make_unique<InputCache>()) {}

FileTable::~FileTable() = default;

void FileTable::Open(int number, const Text& name, FileMode mode) {
  if (number < 1 || number > 255) Fail(ErrorCode::kBadFileNameOrNumber);
  if (files_[number]) Fail(ErrorCode::kFileAlreadyOpen);
  fs::path path = folder_.Resolve(name);

  auto file = std::make_unique<OpenFile>();
  file->mode = mode;
  file->name = name;
  file->path = path;
  switch (mode) {
    case FileMode::kInput: {
      const InputCache::Entry* cached = input_cache_->Find(path);
      struct stat info {};
      if (cached) {
        if (::stat(path.c_str(), &info) != 0) FailWithErrno(errno);
      } else {
        std::optional<WholeFile> whole = ReadWholeFile(path);
        if (!whole) {
          if (errno == ENOENT) Fail(ErrorCode::kFileNotFound);
          FailWithErrno(errno);
        }
        info = whole->info;
        cached = &input_cache_->Store(
            path, info, std::make_shared<const std::string>(CutAtCtrlZ(std::move(whole->bytes))));
      }
      file->input_length = static_cast<int64_t>(info.st_size);
      file->input.emplace(cached->bytes, name, cached->breaks);
      break;
    }
    case FileMode::kOutput:
    case FileMode::kAppend: {
      ++write_count_;
      input_cache_->Forget(path);
      int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
      flags |= mode == FileMode::kOutput ? O_TRUNC : O_APPEND;
      file->fd = ::open(path.c_str(), flags, 0666);
      if (file->fd < 0) FailWithErrno(errno);
      break;
    }
    case FileMode::kBinary: {
      // The old runtime created a missing file here as a side effect; a picture that
      // is not there must not leave an empty file behind, so it only reads as empty.
      std::optional<WholeFile> whole = ReadWholeFile(path);
      if (whole) {
        file->binary = std::move(whole->bytes);
      } else if (errno != ENOENT) {
        FailWithErrno(errno);
      }
      break;
    }
  }
  files_[number] = std::move(file);
}

void FileTable::Close(int number) {
  if (number < 1 || number > 255) Fail(ErrorCode::kBadFileNameOrNumber);
  files_[number].reset();
}

void FileTable::CloseAll() {
  for (auto& file : files_) file.reset();
}

bool FileTable::IsOpen(int number) const {
  return number >= 1 && number <= 255 && files_[number] != nullptr;
}

FileTable::OpenFile& FileTable::Get(int number) {
  if (!IsOpen(number)) Fail(ErrorCode::kBadFileNameOrNumber);
  return *files_[number];
}

const Text& FileTable::NameOf(int number) const {
  if (!IsOpen(number)) Fail(ErrorCode::kBadFileNameOrNumber);
  return files_[number]->name;
}

FileMode FileTable::ModeOf(int number) const {
  if (!IsOpen(number)) Fail(ErrorCode::kBadFileNameOrNumber);
  return files_[number]->mode;
}

InputBytes& FileTable::Input(int number) {
  OpenFile& file = Get(number);
  switch (file.mode) {
    case FileMode::kInput:
      return *file.input;
    case FileMode::kOutput:
    case FileMode::kAppend:
      // What the old runtime said for INPUT # on a file open for writing.
      Fail(ErrorCode::kInputPastEndOfFile);
    case FileMode::kBinary:
      break;
  }
  Fail(ErrorCode::kBadFileMode);
}

void FileTable::Write(int number, std::string_view bytes) {
  OpenFile& file = Get(number);
  if (file.mode != FileMode::kOutput && file.mode != FileMode::kAppend) {
    Fail(ErrorCode::kBadFileMode);
  }
  ++write_count_;
  input_cache_->Forget(file.path);
  if (int error = WriteAllBytes(file.fd, bytes)) FailWithErrno(error);
}

uint8_t FileTable::ReadByteAt(int number, int64_t position) {
  OpenFile& file = Get(number);
  if (file.mode != FileMode::kBinary) Fail(ErrorCode::kBadFileMode);
  if (position < 1) Fail(ErrorCode::kBadRecordNumber);
  if (position > static_cast<int64_t>(file.binary.size())) return 0;
  return static_cast<uint8_t>(file.binary[static_cast<std::size_t>(position - 1)]);
}

int64_t FileTable::LengthOf(int number) {
  OpenFile& file = Get(number);
  switch (file.mode) {
    case FileMode::kInput:
      return file.input_length;
    case FileMode::kBinary:
      return static_cast<int64_t>(file.binary.size());
    case FileMode::kOutput:
    case FileMode::kAppend: {
      struct stat info {};
      if (::fstat(file.fd, &info) != 0) FailWithErrno(errno);
      return static_cast<int64_t>(info.st_size);
    }
  }
  return 0;
}

const std::string& FileTable::BinaryContents(int number) {
  OpenFile& file = Get(number);
  if (file.mode != FileMode::kBinary) Fail(ErrorCode::kBadFileMode);
  return file.binary;
}

// --- ReplaceFileAtomically ---------------------------------------------------------

void ReplaceFileAtomically(const fs::path& path, std::string_view bytes, bool sync) {
  static std::atomic<unsigned> counter{0};
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";

  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = folder / ("." + path.filename().string() + ".new" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) FailWithErrno(errno);
  }

  auto give_up = [&](int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    FailWithErrno(error);
  };
  if (int error = WriteAllBytes(fd, bytes)) give_up(error);
  // Keep the permissions the player gave the old file.
  struct stat old_info {};
  if (::stat(path.c_str(), &old_info) == 0 && S_ISREG(old_info.st_mode)) {
    ::fchmod(fd, old_info.st_mode & 07777);
  }
  if (sync && ::fsync(fd) != 0) give_up(errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) give_up(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) give_up(errno);

  // The rename itself must survive a power cut too.
  if (sync) SyncFolder(folder);
}

void SyncToDisk(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
  SyncFolder(path.parent_path().empty() ? fs::path(".") : path.parent_path());
}

}  // namespace candil
