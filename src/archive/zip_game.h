#pragma once
// A game still packed in a .zip, played straight from the archive: read-only, nothing
// of it ever written out. Kept apart from the core so that a build without libzip (the
// web page, which unpacks in the browser) leaves it out.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "archive/archive_limits.h"
#include "core/game_source.h"

namespace candil {

// Why an archive cannot be played, in Candil's own words (already translated).
class ArchiveRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether `path` names a file to be opened as an archive (by its name: ".zip" in any
// case), rather than a game folder.
bool LooksLikeArchive(const std::filesystem::path& path);

// The game in the archive: the shallowest folder holding base.i, whose names match the
// DOS way as in a folder. Throws ArchiveRefused for what is not a readable zip, has no
// base.i, holds base.i in two folders at that depth, or holds a name that would leave it
// ("..", an absolute name, a drive), an entry or a whole beyond the limits of archive_limits.h, or
// an encrypted entry.
std::shared_ptr<const GameSource> OpenZipGame(const std::filesystem::path& path);

}  // namespace candil
