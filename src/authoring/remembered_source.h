#pragma once
// A game's files as they were when first read, for a run that reads them thousands of
// times a second and never changes them (the game playing itself): every script pass
// opens aventura.i and its includes again, and each open is a call into the system.
// What the game writes is not here: the game folder reads its writes folder first.

#include <map>
#include <memory>
#include <string>

#include "core/game_source.h"

namespace candil {

class RememberedSource : public GameSource {
 public:
  // `source` must outlive this.
  explicit RememberedSource(const GameSource& source) : source_(source) {}

  // The first open of a name reads the file whole; later ones are served from memory,
  // with the same stamp, so the file table's cache of contents still knows them. A name
  // that was not there stays not there; an open that throws is never remembered.
  std::unique_ptr<SourceFile> Open(const DosPath& path) const override;
  bool HasFolder(const DosPath& folder) const override { return source_.HasFolder(folder); }
  std::optional<std::filesystem::path> HostPathOf(const DosPath& path) const override {
    return source_.HostPathOf(path);
  }

 private:
  struct Remembered {
    bool there = false;
    FileStamp stamp;
    std::shared_ptr<const std::string> bytes;
  };
  const GameSource& source_;
  mutable std::map<DosPath, Remembered> files_;
};

}  // namespace candil
