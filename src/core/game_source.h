#pragma once
// Where a game's files come from: its folder, or an archive it is packed in. The game
// folder (game_folder.h) reads through one of these and writes through a folder tree.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

namespace candil {

// A name the game used, split the DOS way: backslashes and slashes separate folders,
// "." and ".." are folded away (".." above the top is "Bad file name"), never empty.
using DosPath = std::vector<std::string>;
// Throws RunTimeError(kBadFileName) for an empty name, an absolute one, a drive, a
// control character, or ".." above the game's top.
DosPath SplitDosName(const Text& name);
// Whether two names are the same to DOS (ASCII letters in either case).
bool SameDosName(std::string_view a, std::string_view b);

// What tells one content of a file from another: a file whose stamp is unchanged holds
// the same bytes, so they need not be read again.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// One regular file of a source, open for reading until this goes.
class SourceFile {
 public:
  virtual ~SourceFile() = default;
  virtual const FileStamp& stamp() const = 0;
  // Throws RunTimeError ("Device I/O error" for a damaged archive entry).
  virtual std::string ReadAll() = 0;
};

class GameSource {
 public:
  virtual ~GameSource() = default;
  // The regular file that `path` means, matched the DOS way; nullptr when there is none.
  // Throws RunTimeError: "Bad file name" for a way out of the game, "Path not found" for
  // a folder part that is not there, "Path/File access error" for what is there but is
  // no regular file (a folder, a FIFO, a device).
  virtual std::unique_ptr<SourceFile> Open(const DosPath& path) const = 0;
  // Whether the folder `folder` (every part a folder) is there.
  virtual bool HasFolder(const DosPath& folder) const = 0;
  // The host path of `path` as it would be matched now, for telling the player where a
  // file is; nullopt where there is no such path (inside an archive). Never open it: the
  // name may mean something else by then.
  virtual std::optional<std::filesystem::path> HostPathOf(const DosPath& path) const = 0;
};

}  // namespace candil
