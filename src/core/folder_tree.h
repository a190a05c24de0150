#pragma once
// A folder on the host, held open by a descriptor; every name is resolved beneath it
// (open_beneath.h), so no name, link or rename can reach outside it.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "core/errors.h"
#include "core/game_source.h"
#include "core/open_beneath.h"

namespace candil {

class FolderTree : public GameSource {
 public:
  // `create`: the folder is made (with its parents) at the first write, and until then
  // reads as empty - the player's folder for a game that has not written yet.
  explicit FolderTree(std::filesystem::path root, bool create = false,
                      BeneathWay way = BeneathWay::kBest);
  const std::filesystem::path& root() const { return root_; }

  std::unique_ptr<SourceFile> Open(const DosPath& path) const override;
  bool HasFolder(const DosPath& folder) const override;
  std::optional<std::filesystem::path> HostPathOf(const DosPath& path) const override;

  // Opens for writing (emptied, or appended to), creating a missing file with the case
  // given. Throws RunTimeError as Open does, and "Permission denied", "Disk full"...
  UniqueFd OpenForWriting(const DosPath& path, bool append) const;
  // Replaces the file so that the old one is lost only once the new one is complete:
  // written beside it, then renamed over it within the same folder descriptor.
  void Replace(const DosPath& path, std::string_view bytes) const;
  // Makes the folders of `folder` that are missing (the player's folder mirroring the
  // folders of a read-only game).
  void MakeFolders(const DosPath& folder) const;

 private:
  // The descriptor of the root; -1 when it is not there (yet).
  int RootFd(bool for_writing) const;
  // `path` as the entries on disk spell it ("/"-joined), matched part by part; throws
  // for a way out and a missing folder part. The last part keeps the case given when
  // there is no such entry.
  std::string Match(const DosPath& path) const;
  // Opens the matched name; -errno on failure.
  int OpenMatched(const std::string& relative, int flags, mode_t mode) const;

  std::filesystem::path root_;
  bool create_;
  BeneathWay way_;
  mutable UniqueFd root_fd_;
  mutable int root_error_ = 0;
};

// Writes `bytes` as `name` in the folder `folder_fd` holds, replacing an existing file
// only when the new one is complete. Throws RunTimeError ("Disk full", "Permission
// denied"...). Keeps the old file's permissions. `sync` false leaves the flush to the
// disk for later (a file written every turn must not wait for the disk every turn).
void ReplaceInFolder(int folder_fd, const std::string& name, std::string_view bytes,
                     bool sync = true);

// Writes all of `bytes` to `fd`, going on after short writes; 0, or the errno of the failure.
int WriteAllBytes(int fd, std::string_view bytes);

// The failure of a host call as the old runtime said it.
ErrorCode CodeOfErrno(int error);

}  // namespace candil
