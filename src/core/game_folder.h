#pragma once
// The game folder: where every name the game uses is found, the DOS way, and where what
// the game writes goes. A game is content downloaded from anywhere, so it can read and
// write only inside its own folder, and only regular files.
//
// A writable game folder is read and written in place. A game that cannot be written
// where it sits (an archive, an installed copy, a read-only disk) is read from its
// source, and everything it writes goes to the player's own folder for it; reads look
// there first, so the game sees what it wrote.

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "core/folder_tree.h"
#include "core/game_source.h"
#include "core/text.h"

namespace candil {

class GameFolder {
 public:
  // A writable game folder: read and written in place.
  explicit GameFolder(std::filesystem::path root);
  // The same through `tree`, which may serve some names itself (an editor's unsaved text).
  explicit GameFolder(std::shared_ptr<const FolderTree> tree);
  // A read-only `source`, whose writes go to `writes_folder` (made at the first write).
  // `source_path`: the folder or archive on the host, for messages and CARGAx.
  GameFolder(std::shared_ptr<const GameSource> source, std::filesystem::path source_path,
             std::filesystem::path writes_folder);

  // The same game read from its source alone, with its writes going to `writes_folder`
  // (made at the first write): what --test plays each test in.
  GameFolder WithWritesIn(std::filesystem::path writes_folder) const;
  // The game as it stands, what it wrote so far included, with its new writes going to
  // `writes_folder` instead: a run that must leave the game's files as they are, because
  // another run is playing it.
  GameFolder WithWritesSetAsideIn(std::filesystem::path writes_folder) const;

  // The game's folder or archive on the host.
  const std::filesystem::path& root() const { return root_; }
  // The game's files as shipped, without what the game wrote elsewhere: what the
  // whole-game fingerprint (game_fingerprint.h) reads.
  const GameSource& source() const { return *source_; }
  // The folder an external command line runs in; nullopt for an archive, which has none.
  std::optional<std::filesystem::path> HostFolder() const;
  // Whether writes go to a folder of the player's own instead of the game's.
  bool writes_elsewhere() const { return writes_ != nullptr && writes_.get() != source_.get(); }
  const std::filesystem::path& writes_folder() const { return writes_->root(); }

  // The host path `name` means now, for telling the player; never open it. Throws
  // RunTimeError as the opens do for a bad name.
  std::filesystem::path Resolve(const Text& name) const;
  // Whether `name` names an existing regular file (no error for bad names).
  bool Exists(const Text& name) const;
  // Whether nothing at all is named `name`. Not the same as !Exists: a FIFO, a device or
  // a link out of the folder is there, and must reach the open that says what is wrong.
  bool Lacks(const Text& name) const;

  // The regular file `name` means; nullptr when there is none. Throws RunTimeError:
  // "Bad file name", "Path not found", "Path/File access error" (see GameSource).
  std::unique_ptr<SourceFile> OpenForReading(const Text& name) const;
  // Opens for writing (emptied or appended to), creating a missing file.
  UniqueFd OpenForWriting(const Text& name, bool append) const;
  // Replaces `name` whole, never leaving it half written (the saved game).
  void Replace(const Text& name, std::string_view bytes) const;

 private:
  // The writes layer, with the folders of `path` made there when the source has them.
  const FolderTree& WritesFor(const DosPath& path) const;
  // What a read finds beneath the writes: what the game wrote before, then its source.
  std::unique_ptr<SourceFile> OpenBeneathWrites(const DosPath& path) const;

  std::filesystem::path root_;
  std::shared_ptr<const GameSource> source_;
  std::shared_ptr<const FolderTree> writes_;
  // The writes of earlier runs, read but never written (WithWritesSetAsideIn); may be null.
  std::shared_ptr<const FolderTree> earlier_writes_;
  bool source_is_folder_ = true;
};

}  // namespace candil
