/*
 * Looks a game's file up in up to three layers: the current writes, the writes set aside from
 * before, then the source. Public calls split the name with SplitDosName first; reads take the
 * first layer that has the file, and writes go to writes_ alone, once WritesFor has made the
 * folders they need. When writes_ and source_ are one tree, the game is played in place and the
 * upper layers are skipped.
 */
#include "core/game_folder.h"

#include "core/errors.h"

namespace candil {

namespace fs = std::filesystem;

GameFolder::GameFolder(fs::path root) : root_(std::move(root)) {
  auto tree = std::make_shared<const FolderTree>(root_);
  // Both pointers must hold the same tree, since writes_elsewhere() compares them to tell playing
  // in place.
  source_ = tree;
  writes_ = std::move(tree);
}

GameFolder::GameFolder(std::shared_ptr<const FolderTree> tree) : root_(tree->root()) {
  source_ = tree;
  writes_ = std::move(tree);
}

GameFolder::GameFolder(std::shared_ptr<const GameSource> source, fs::path source_path,
                       fs::path writes_folder)
    : root_(std::move(source_path)),
      source_(std::move(source)),
      writes_(std::make_shared<const FolderTree>(std::move(writes_folder), true)),
      source_is_folder_(dynamic_cast<const FolderTree*>(source_.get()) != nullptr) {}

GameFolder GameFolder::WithWritesIn(fs::path writes_folder) const {
  return GameFolder(source_, root_, std::move(writes_folder));
}

GameFolder GameFolder::WithWritesSetAsideIn(fs::path writes_folder) const {
  GameFolder set_aside(source_, root_, std::move(writes_folder));
  set_aside.source_is_folder_ = source_is_folder_;
  // Playing in place, the earlier writes are already in source_, so there is no layer to add.
  if (writes_elsewhere()) set_aside.earlier_writes_ = writes_;
  return set_aside;
}

std::unique_ptr<SourceFile> GameFolder::OpenBeneathWrites(const DosPath& path) const {
  if (earlier_writes_) {
    try {
      if (std::unique_ptr<SourceFile> written = earlier_writes_->Open(path)) return written;
    } catch (const RunTimeError& e) {
      // A missing folder here only means this layer lacks it, so the source is still asked; other
      // errors stop the read.
      if (e.code() != ErrorCode::kPathNotFound) throw;
    }
  }
  return source_->Open(path);
}

std::optional<fs::path> GameFolder::HostFolder() const {
  if (!source_is_folder_) return std::nullopt;
  return root_;
}

fs::path GameFolder::Resolve(const Text& name) const {
  DosPath path = SplitDosName(name);
  if (writes_elsewhere()) {
    // Where the name is read from now; a name in neither is where it would be written.
    bool written = false;
    try {
      written = writes_->Open(path) != nullptr;
    } catch (const RunTimeError&) {
    }
    // OpenBeneathWrites may throw here, which is how a bad name reaches the caller.
    if (written || !OpenBeneathWrites(path)) return *writes_->HostPathOf(path);
    if (earlier_writes_) {
      try {
        if (earlier_writes_->Open(path)) return *earlier_writes_->HostPathOf(path);
      } catch (const RunTimeError&) {
      }
    }
  }
  if (std::optional<fs::path> host = source_->HostPathOf(path)) return *host;
  return root_ / Text(name);
}

bool GameFolder::Exists(const Text& name) const {
  try {
    return OpenForReading(name) != nullptr;
  } catch (const RunTimeError&) {
    return false;
  }
}

bool GameFolder::Lacks(const Text& name) const {
  try {
    return OpenForReading(name) == nullptr;
  } catch (const RunTimeError& e) {
    // A missing folder part counts as lacking the name; other errors give false, so the later open
    // can report them.
    return e.code() == ErrorCode::kPathNotFound;
  }
}

std::unique_ptr<SourceFile> GameFolder::OpenForReading(const Text& name) const {
  DosPath path = SplitDosName(name);
  if (writes_elsewhere()) {
    try {
      if (std::unique_ptr<SourceFile> written = writes_->Open(path)) return written;
    } catch (const RunTimeError& e) {
      // The player's folder lacks folders the game has until the game writes in them.
      if (e.code() != ErrorCode::kPathNotFound) throw;
    }
  }
  return OpenBeneathWrites(path);
}

// For DATA\A.DAT the folder is {DATA}: it is made among the writes only if the source or the
// earlier writes have it. A name of one part needs no folder.
const FolderTree& GameFolder::WritesFor(const DosPath& path) const {
  if (writes_elsewhere() && path.size() > 1) {
    DosPath folder(path.begin(), path.end() - 1);
    if (!writes_->HasFolder(folder) &&
        (source_->HasFolder(folder) || (earlier_writes_ && earlier_writes_->HasFolder(folder)))) {
      writes_->MakeFolders(folder);
    }
  }
  return *writes_;
}

UniqueFd GameFolder::OpenForWriting(const Text& name, bool append) const {
  DosPath path = SplitDosName(name);
  const FolderTree& writes = WritesFor(path);
  if (append && writes_elsewhere()) {
    // Adding to a file of the game: the player's copy starts as the game's file.
    try {
      // Copied only while the writes lack the file, so later appends keep what was added. With no
      // original, the open below starts a new file.
      if (!writes.Open(path)) {
        if (std::unique_ptr<SourceFile> original = OpenBeneathWrites(path)) {
          writes.Replace(path, original->ReadAll());
        }
      }
    } catch (const RunTimeError& e) {
      if (e.code() != ErrorCode::kPathNotFound) throw;
    }
  }
  return writes.OpenForWriting(path, append);
}

void GameFolder::Replace(const Text& name, std::string_view bytes) const {
  DosPath path = SplitDosName(name);
  WritesFor(path).Replace(path, bytes);
}

}  // namespace candil
