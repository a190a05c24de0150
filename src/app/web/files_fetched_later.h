#pragma once
// The game's folder in the page, whose pictures may not have come yet: the page fetches
// base.i and the scripts before the game starts and the pictures in the background after
// its first question, so that a game with megabytes of pictures starts as soon as its
// scripts are there. A picture opened before it has come is fetched at once, and the game
// waits for that one alone.

#include <filesystem>
#include <memory>

#include "core/folder_tree.h"

namespace candil {

class FilesFetchedLater : public FolderTree {
 public:
  explicit FilesFetchedLater(std::filesystem::path root) : FolderTree(std::move(root)) {}
  std::unique_ptr<SourceFile> Open(const DosPath& path) const override;
};

}  // namespace candil
