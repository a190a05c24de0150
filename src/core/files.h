#pragma once
// Numbered files as the old runtime had them (OPEN ... AS #n), opened in the game folder.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_folder.h"
#include "core/line_starts.h"
#include "core/text.h"

namespace candil {

enum class FileMode { kInput, kOutput, kAppend, kBinary };

// An input file: its bytes are read whole when it is opened, cut at the first Ctrl-Z
// (0x1A), which ends a text file for the old runtime. Reading is by byte with one byte
// of look-ahead; the line counter (CR breaks, as the files are read) gives error places.
// Where the lines of a file's bytes begin by the field rules, found when first asked and
// shared by every open of the same bytes: --trace asks for the line of every command it
// writes, and counting from the top each time made a long script's trace crawl.
struct LineBreaks {
  std::optional<LineStarts> starts;
};

class InputBytes {
 public:
  // `breaks`: the shared line breaks of these very bytes, if the caller keeps them.
  InputBytes(std::shared_ptr<const std::string> bytes, std::string display_name,
             std::shared_ptr<LineBreaks> breaks = nullptr);
  bool AtEnd() const { return pos_ >= bytes_->size(); }
  // The next byte without taking it; only when !AtEnd().
  unsigned char Peek() const { return static_cast<unsigned char>((*bytes_)[pos_]); }
  unsigned char Take();  // only when !AtEnd()
  std::size_t position() const { return pos_; }
  void Seek(std::size_t pos);  // a position within the bytes (label jumps)
  int line() const;            // 1-based line of the next byte to be read
  const std::string& display_name() const { return display_name_; }
  const std::shared_ptr<const std::string>& bytes() const { return bytes_; }

 private:
  std::shared_ptr<const std::string> bytes_;
  std::size_t pos_ = 0;
  std::string display_name_;
  mutable std::shared_ptr<LineBreaks> breaks_;
};

// A file's bytes as they were read before the game's file table was made, with the
// stamp of the file they came from.
struct ReadBytes {
  FileStamp stamp;
  std::shared_ptr<const std::string> bytes;  // as the file holds them, Ctrl-Z and all
};

// The numbered files of a run. Numbers are 1..255 as the old runtime allowed.
// Errors: "Bad file name or number" for a number out of range or a file not open,
// "File already open", "File not found", "Bad file mode" for a use against the mode,
// "Input past end of file", "Path not found", "Permission denied", "Disk full",
// "Device I/O error".
class FileTable {
 public:
  explicit FileTable(GameFolder folder);
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  const GameFolder& folder() const { return folder_; }

  // Bytes read before this table was made (base.i, read once for the game's id): the
  // first open of that very file as input takes them instead of reading it again, and
  // the table lets them go then, so they live no longer than the open file.
  void Hold(ReadBytes read) { held_ = std::move(read); }
  // The held bytes of `name` while that file is unchanged and not yet opened; else
  // nullptr. Throws RunTimeError as OpenForReading does.
  std::shared_ptr<const std::string> HeldBytes(const Text& name) const;

  // kInput: the file must exist. kOutput empties or creates. kAppend creates or adds.
  // kBinary: byte access; a missing file is NOT created (the old runtime created an
  // empty one as a side effect): it reads as an empty file.
  void Open(int number, const Text& name, FileMode mode);
  void Close(int number);  // closing a number that is not open does nothing
  void CloseAll();
  bool IsOpen(int number) const;
  // The name the file was opened with, for error places ("aventura.i").
  const Text& NameOf(int number) const;
  // The mode the file was opened in (only when IsOpen).
  FileMode ModeOf(int number) const;

  // Sequential input of a file opened kInput.
  InputBytes& Input(int number);
  // Output of a file opened kOutput or kAppend: bytes written as they are.
  void Write(int number, std::string_view bytes);
  // Byte access of a file opened kBinary: the byte at `position` (1-based, as GET #n, p
  // counts); past the end gives 0. A position below 1 is "Bad record number".
  uint8_t ReadByteAt(int number, int64_t position);
  int64_t LengthOf(int number);
  // All bytes of a file opened kBinary (empty for a file that did not exist).
  const std::string& BinaryContents(int number);

  // Goes up with every open for output or append, every Write and every
  // NoteOutsideWrite: a cache of what files hold (the script reader's label index) is
  // still right while this has not moved since it looked.
  uint64_t write_count() const { return write_count_; }
  // Files may have changed without this table (an external command line ran).
  void NoteOutsideWrite() { ++write_count_; }

 private:
  struct OpenFile;
  struct InputCache;
  OpenFile& Get(int number);
  GameFolder folder_;
  std::array<std::unique_ptr<OpenFile>, 256> files_;
  std::unique_ptr<InputCache> input_cache_;
  ReadBytes held_;
  uint64_t write_count_ = 0;
};

// Writes `bytes` to `path` so that an existing file is replaced only when the new one
// is complete (written beside it, then renamed): a failure never loses the old file.
// Throws RunTimeError with the matching code ("Disk full", "Permission denied"...).
// For Candil's own files; the game's go through GameFolder::Replace.
// `sync` false leaves flushing to the disk for later (SyncToDisk): a file written every
// turn must not wait for the disk every turn.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                           bool sync = true);

// Flushes a file and its folder's entry to the disk, so that a power cut keeps them.
// Best effort: a file that is gone has nothing to flush.
void SyncToDisk(const std::filesystem::path& path);

}  // namespace candil
