/*
 * Turns a path into a playable game by choosing a source, identifying it and deciding where its
 * writes go. OpenGame takes an archive or a folder as the source, and IdentifySource derives the
 * id and the player's folders from the path's name and the bytes of base.i. Those bytes travel on
 * in the result. A folder is tested for writing before the game is identified, and both answers
 * together select the kind of GameFolder.
 */
#include "session/game_opening.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "archive/zip_game.h"
#include "core/errors.h"
#include "core/installed_place.h"
#include "core/own_messages.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

// share/ of the prefix the running binary was installed under; empty when unknown.
fs::path InstalledDataFolder() {
  const fs::path data = InstalledFolder(kDataFromBinary);
  if (data.empty()) return {};
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(data, ec);
  return ec ? fs::path{} : canonical;
}

bool IsUnder(const fs::path& path, const fs::path& folder) {
  // Without this test an empty folder would match at once and every path would count as lying
  // under it.
  if (folder.empty()) return false;
  auto [folder_end, path_it] =
      std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  // Whole components are compared, so /a/bc is not under /a/b. A trailing slash leaves an empty
  // last component: /a/b/ against /a/b/c stops there, and still counts.
  return folder_end == folder.end() ||
         (std::next(folder_end) == folder.end() && folder_end->empty());
}

}  // namespace

GamePlace IdentifySource(const GameSource& source, const fs::path& path, ReadBytes* base_out) {
  ReadBytes base;
  try {
    if (std::unique_ptr<SourceFile> file = source.Open(SplitDosName("base.i"))) {
      base.bytes = std::make_shared<const std::string>(file->ReadAll());
      base.stamp = file->stamp();
    }
  } catch (const RunTimeError&) {
    // The load reports it in its own words.
  }
  if (!base.bytes) return {};
  // Handed over before the id is worked out, so the caller has the bytes even when that throws.
  if (base_out != nullptr) *base_out = base;
  try {
    return PlaceOf(GameId(SourceNameOf(path), *base.bytes));
  } catch (const std::exception&) {
    return {};  // no home folder
  }
}

bool FolderIsReadOnly(const fs::path& folder) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (!ec && IsUnder(canonical, InstalledDataFolder())) return true;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return true;
  const std::string probe = ".candil-probe-" + std::to_string(::getpid());
  // O_EXCL makes the open fail on a name already there, so the unlink below only removes a file
  // made here.
  const int fd =
      ::openat(dir, probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  const bool read_only = fd < 0;
  if (fd >= 0) {
    ::close(fd);
    ::unlinkat(dir, probe.c_str(), 0);
  }
  ::close(dir);
  return read_only;
}

std::optional<OpenedGame> OpenGame(const fs::path& path, std::string* error) {
  std::shared_ptr<const GameSource> source;
  bool read_only = true;
  bool source_is_folder = false;
  std::error_code ec;
  if (!fs::is_directory(path, ec) && LooksLikeArchive(path)) {
    try {
      source = OpenZipGame(path);
    } catch (const ArchiveRefused& e) {
      *error = path.string() + ": " + e.what();
      return std::nullopt;
    }
  } else {
    read_only = FolderIsReadOnly(path);
    source_is_folder = true;
    source = std::make_shared<const FolderTree>(path);
  }
  ReadBytes base;
  const GamePlace place = IdentifySource(*source, path, &base);
  // Without an id (no base.i to read, no home folder) there is no player's folder: a
  // folder then plays in place as it always did, its writes failing as they must.
  if (!read_only || (place.id.empty() && source_is_folder)) {
    return OpenedGame{GameFolder(path), place, std::move(base)};
  }
  // Only an archive gets this far without an id; folders lacking one returned above.
  if (place.id.empty()) {
    *error = Fill(Tr("{}: no folder of the player's own for the game's writes"), {path.string()});
    return std::nullopt;
  }
  return OpenedGame{GameFolder(std::move(source), path, place.writes_folder), place,
                    std::move(base)};
}

}  // namespace candil
