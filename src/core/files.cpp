/*
 * Backs a program's numbered files and the byte cursor that reads their text. Opening for input
 * takes the bytes from a cache, from bytes held since before the table was made, or from disk, and
 * wraps them in an InputBytes that shares the string instead of copying it. Opening for output or
 * append, and each write, drops that file's cache entry and raises the write count, so later opens
 * read afresh. The access methods go through one slot lookup and then check the mode; failures
 * leave as RunTimeError. Two free functions at the end replace and flush files outside the table.
 */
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

[[noreturn]] void FailWithErrno(int error) { Fail(CodeOfErrno(error)); }

// Best effort: a folder that can't be opened or flushed is passed over silently. Flushing the
// folder is what makes a new or renamed entry in it last.
void SyncFolder(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// The Ctrl-Z itself goes too: "ab", 0x1A, "cd" becomes "ab". Without one the bytes come back
// whole.
std::string CutAtCtrlZ(std::string bytes) {
  std::size_t stop = bytes.find('\x1A');
  if (stop != std::string::npos) bytes.resize(stop);
  return bytes;
}

}  // namespace

// --- InputBytes --------------------------------------------------------------------

InputBytes::InputBytes(std::shared_ptr<const std::string> bytes, std::string display_name,
                       std::shared_ptr<LineBreaks> breaks)
    : bytes_(std::move(bytes)), display_name_(std::move(display_name)), breaks_(std::move(breaks)) {
  // A null pointer becomes an empty string, so the other methods can dereference bytes_ without a
  // test.
  if (!bytes_) {
    bytes_ = std::make_shared<const std::string>();
    breaks_ = nullptr;
  } else if (bytes_->find('\x1A') != std::string::npos) {
    // The string is const and may have other owners, so the cut goes into a new one.
    bytes_ = std::make_shared<const std::string>(CutAtCtrlZ(*bytes_));
    breaks_ = nullptr;  // they were the breaks of the uncut bytes
  }
}

// Nothing is checked here: at the end, pos_ would run past the bytes, so callers test AtEnd()
// first.
unsigned char InputBytes::Take() {
  unsigned char c = Peek();
  ++pos_;
  return c;
}

// A position past the end is clamped to the size, which makes AtEnd() true.
void InputBytes::Seek(std::size_t pos) { pos_ = std::min(pos, bytes_->size()); }

int InputBytes::line() const {
  // Built on first use even though the method is const, as breaks_ is mutable. When breaks_ came
  // from a cache entry, the result also serves later opens of the same bytes.
  if (!breaks_) breaks_ = std::make_shared<LineBreaks>();
  if (!breaks_->starts) breaks_->starts.emplace(*bytes_, LineEnds::kCr);
  return breaks_->starts->LineOf(pos_);
}

// --- FileTable ---------------------------------------------------------------------

struct FileTable::OpenFile {
  FileMode mode = FileMode::kInput;
  Text name;
  std::optional<InputBytes> input;  // kInput
  int64_t input_length = 0;         // the length on disk, Ctrl-Z and all
  UniqueFd fd;                      // kOutput, kAppend
  // Size and the other stamp fields stay unset; device and inode are all that Forget needs for its
  // key.
  FileStamp written;                // kOutput, kAppend: device and inode of the file
  std::string binary;               // kBinary
};

// The script reader reopens aventura.i for every pass and keys its label index on the
// bytes it gets, so an unchanged file must give back the very same bytes - while anyone
// holds them (the label index does). The cache itself holds none: base.i, read once and
// 10 MB at the format's limits, is let go when it is closed. Entries are found by device
// and inode and trusted while the rest of the stamp is unchanged.
struct FileTable::InputCache {
  struct Entry {
    FileStamp stamp;
    std::weak_ptr<const std::string> bytes;
    uint64_t last_use;
    // Held strongly, unlike the bytes, but never paired with a later reading: Find drops the entry
    // once its bytes expire, and Store starts a fresh one.
    std::shared_ptr<LineBreaks> breaks = std::make_shared<LineBreaks>();
  };
  static constexpr std::size_t kMaxEntries = 32;
  std::map<std::pair<uint64_t, uint64_t>, Entry> entries;
  uint64_t clock = 0;

  static std::pair<uint64_t, uint64_t> KeyOf(const FileStamp& stamp) {
    return {stamp.device, stamp.inode};
  }

  // The pointer stays good until this entry is erased; adding other entries to the map doesn't
  // move it.
  const Entry* Find(const FileStamp& stamp) {
    auto it = entries.find(KeyOf(stamp));
    if (it == entries.end()) return nullptr;
    if (!(it->second.stamp == stamp) || it->second.bytes.expired()) {
      entries.erase(it);
      return nullptr;
    }
    it->second.last_use = ++clock;
    return &it->second;
  }

  const Entry& Store(const FileStamp& stamp, const std::shared_ptr<const std::string>& bytes) {
    // Only a new key can push another out: with 32 entries, a 33rd file evicts the one with the
    // smallest last_use, while storing a known file again evicts none.
    if (entries.size() >= kMaxEntries && !entries.count(KeyOf(stamp))) {
      auto oldest = std::min_element(entries.begin(), entries.end(), [](auto& a, auto& b) {
        return a.second.last_use < b.second.last_use;
      });
      entries.erase(oldest);
    }
    Entry& entry = entries[KeyOf(stamp)];
    entry = Entry{stamp, bytes, ++clock};
    return entry;
  }

  void Forget(const FileStamp& stamp) { entries.erase(KeyOf(stamp)); }
};

FileTable::FileTable(GameFolder folder)
    : folder_(std::move(folder)), input_cache_(std::make_unique<InputCache>()) {}

// Defined here because the unique_ptr members need OpenFile and InputCache complete to destroy
// them.
FileTable::~FileTable() = default;

// Opens the file again just to compare stamps. The bytes returned are uncut, with any Ctrl-Z still
// in them.
std::shared_ptr<const std::string> FileTable::HeldBytes(const Text& name) const {
  if (!held_.bytes) return nullptr;
  const std::unique_ptr<SourceFile> found = folder_.OpenForReading(name);
  return found && found->stamp() == held_.stamp ? held_.bytes : nullptr;
}

// The slot is filled only at the very end, so an open that throws leaves the number free.
void FileTable::Open(int number, const Text& name, FileMode mode) {
  if (number < 1 || number > 255) Fail(ErrorCode::kBadFileNameOrNumber);
  if (files_[number]) Fail(ErrorCode::kFileAlreadyOpen);

  auto file = std::make_unique<OpenFile>();
  file->mode = mode;
  file->name = name;
  switch (mode) {
    case FileMode::kInput: {
      std::unique_ptr<SourceFile> found = folder_.OpenForReading(name);
      if (!found) {
        RunTimeError error(ErrorCode::kFileNotFound);
        error.set_file(name);
        throw error;
      }
      const InputCache::Entry* cached = input_cache_->Find(found->stamp());
      // Locking gives this open its own share, so the bytes can't expire while in use. From here
      // on, whenever `bytes` is set, `cached` points to its entry, which the emplace below relies
      // on.
      std::shared_ptr<const std::string> bytes = cached ? cached->bytes.lock() : nullptr;
      if (!bytes && held_.bytes && held_.stamp == found->stamp()) {
        // Moved out and then cleared, so the table keeps no share and the bytes can go once the
        // file is closed.
        bytes = std::move(held_.bytes);
        held_ = {};
        // A copy only for a file that a Ctrl-Z ends early.
        if (bytes->find('\x1A') != std::string::npos) {
          bytes = std::make_shared<const std::string>(CutAtCtrlZ(*bytes));
        }
        cached = &input_cache_->Store(found->stamp(), bytes);
      }
      if (!bytes) {
        bytes = std::make_shared<const std::string>(CutAtCtrlZ(found->ReadAll()));
        cached = &input_cache_->Store(found->stamp(), bytes);
      }
      // The uncut size: a 10-byte file with Ctrl-Z as its fourth byte has length 10 but only 3
      // bytes to read.
      file->input_length = found->stamp().size;
      file->input.emplace(std::move(bytes), name, cached->breaks);
      break;
    }
    case FileMode::kOutput:
    case FileMode::kAppend: {
      // Raised before the attempt, so even a failed open makes callers look again.
      ++write_count_;
      file->fd = folder_.OpenForWriting(name, mode == FileMode::kAppend);
      struct stat info {};
      // Asked of the descriptor, not the name, so the identity is that of the file really being
      // written.
      if (::fstat(file->fd.get(), &info) != 0) FailWithErrno(errno);
      file->written.device = static_cast<uint64_t>(info.st_dev);
      file->written.inode = static_cast<uint64_t>(info.st_ino);
      input_cache_->Forget(file->written);
      break;
    }
    case FileMode::kBinary: {
      // The old runtime created a missing file here as a side effect; a picture that
      // is not there must not leave an empty file behind, so it only reads as empty.
      if (std::unique_ptr<SourceFile> found = folder_.OpenForReading(name)) {
        // A snapshot: ReadByteAt and LengthOf work on this copy and don't see later changes on
        // disk.
        file->binary = found->ReadAll();
      }
      break;
    }
  }
  files_[number] = std::move(file);
}
void FileTable::Close(int number) {
  if (number < 1 || number > 255) Fail(ErrorCode::kBadFileNameOrNumber);
  // Drops the file's share of its input bytes; with no other holder, the cache entry expires and
  // the next open reads the disk.
  files_[number].reset();
}

void FileTable::CloseAll() {
  for (auto& file : files_) file.reset();
}

bool FileTable::IsOpen(int number) const {
  return number >= 1 && number <= 255 && files_[number] != nullptr;
}

// The reference is valid only until the number is closed.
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
    // Leaves the switch for the bad file mode error below.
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
  // Counted and forgotten before writing, since a write that fails may already have changed part
  // of the file.
  ++write_count_;
  input_cache_->Forget(file.written);
  if (int error = WriteAllBytes(file.fd.get(), bytes)) FailWithErrno(error);
}

uint8_t FileTable::ReadByteAt(int number, int64_t position) {
  OpenFile& file = Get(number);
  if (file.mode != FileMode::kBinary) Fail(ErrorCode::kBadFileMode);
  // Positions start at 1: in a 3-byte file, 3 gives the last byte, 4 gives 0, and 0 is an error.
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
      // Asked of the system each time, so bytes already written are counted.
      struct stat info {};
      if (::fstat(file.fd.get(), &info) != 0) FailWithErrno(errno);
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
  fs::path folder = path.parent_path();
  // A bare file name has an empty parent, which open() would refuse.
  if (folder.empty()) folder = ".";
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) FailWithErrno(errno);
  ReplaceInFolder(dir.get(), path.filename().string(), bytes, sync);
}

void SyncToDisk(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // The file is flushed before its folder, so the entry isn't made lasting ahead of the contents.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
  SyncFolder(path.parent_path().empty() ? fs::path(".") : path.parent_path());
}

}  // namespace candil
