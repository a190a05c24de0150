#include "picker/game_library.h"

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>

#include "archive/zip_game.h"
#include "console/cp437.h"
#include "console/screen.h"
#include "console/screen_rgb.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "core/files.h"
#include "core/folder_tree.h"
#include "core/game_id.h"
#include "core/installed_place.h"
#include "core/own_messages.h"
#include "core/world_loader.h"
#include "picker/game_extras.h"
#include "pictures/gif_decoder.h"
#include "pictures/pcx_decoder.h"
#include "progress/progress_keeper.h"
#include "records/game_record.h"
#include "records/known_releases.h"
#include "screenshot/png_picture.h"
#include "script/script_references.h"
#include "session/game_opening.h"

namespace candil {

namespace {

namespace fs = std::filesystem;

// Box-filters the upper part of the graphics screen, through its palette, into the
// thumbnail.
std::vector<uint8_t> Thumbnail(const Screen& screen, int picture_rows) {
  std::vector<uint8_t> out;
  out.reserve(kThumbnailWidth * kThumbnailHeight * 3);
  for (int ty = 0; ty < kThumbnailHeight; ++ty) {
    const int y0 = ty * picture_rows / kThumbnailHeight;
    const int y1 = (ty + 1) * picture_rows / kThumbnailHeight;
    for (int tx = 0; tx < kThumbnailWidth; ++tx) {
      const int x0 = tx * Screen::kWidth / kThumbnailWidth;
      const int x1 = (tx + 1) * Screen::kWidth / kThumbnailWidth;
      uint32_t sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const uint32_t rgb =
              PaletteRgb(screen.palette(), screen.pixels()[y * Screen::kWidth + x]);
          sum[0] += rgb >> 16;
          sum[1] += (rgb >> 8) & 0xff;
          sum[2] += rgb & 0xff;
        }
      }
      const uint32_t count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      for (uint32_t channel : sum) out.push_back(static_cast<uint8_t>(channel / count));
    }
  }
  return out;
}

// The picture the first location display shows, named as the turn loop names it.
std::vector<uint8_t> FirstLocationThumbnail(FileTable& files, const GameFolder& folder,
                                            const WorldModel& world) {
  constexpr int kPictureFile = 9;
  constexpr int kPictureRows = 100;
  const bool gif = world.GraphicsMode == 1;
  const Text name = LocationPictureName(world, world.CurrentLocation);
  if (name.empty()) return {};
  // A missing picture is no picture here, where the game would stop at it.
  if (!folder.Exists(name)) return {};
  files.Open(kPictureFile, name, FileMode::kBinary);
  Screen screen;
  screen.ShowGraphicsScreen();
  if (gif) {
    DecodeGif(files.BinaryContents(kPictureFile), screen, kPictureRows - 1);
  } else {
    DecodePcx(files.BinaryContents(kPictureFile), screen, 1);
  }
  files.CloseAll();
  return Thumbnail(screen, kPictureRows);
}

// The cover's picture reduced to the thumbnail: the middle of it cut to the thumbnail's
// shape, then box-filtered.
std::vector<uint8_t> CoverThumbnail(const RgbPicture& cover) {
  int width = cover.width, height = cover.height;
  // Wider than the thumbnail's shape: its sides go; taller: its top and bottom.
  if (width * kThumbnailHeight > height * kThumbnailWidth) {
    width = std::max(1, height * kThumbnailWidth / kThumbnailHeight);
  } else {
    height = std::max(1, width * kThumbnailHeight / kThumbnailWidth);
  }
  const int left = (cover.width - width) / 2, top = (cover.height - height) / 2;
  std::vector<uint8_t> out;
  out.reserve(kThumbnailWidth * kThumbnailHeight * 3);
  for (int ty = 0; ty < kThumbnailHeight; ++ty) {
    const int y0 = top + ty * height / kThumbnailHeight;
    const int y1 = std::max(y0 + 1, top + (ty + 1) * height / kThumbnailHeight);
    for (int tx = 0; tx < kThumbnailWidth; ++tx) {
      const int x0 = left + tx * width / kThumbnailWidth;
      const int x1 = std::max(x0 + 1, left + (tx + 1) * width / kThumbnailWidth);
      uint32_t sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const uint8_t* rgb = &cover.rgb[(static_cast<std::size_t>(y) * cover.width + x) * 3];
          for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
        }
      }
      const auto count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      for (uint32_t channel : sum) out.push_back(static_cast<uint8_t>(channel / count));
    }
  }
  return out;
}

std::optional<std::string> ReadGameFile(const GameSource& source, const char* name) {
  try {
    if (std::unique_ptr<SourceFile> file = source.Open(SplitDosName(name))) return file->ReadAll();
  } catch (const RunTimeError&) {
    // Not a file the game could read: as if it were not there.
  }
  return std::nullopt;
}

// What the game's record and cover say of it, over what the game says of itself; and
// the extras kept beside a game folder.
void ReadRecordOf(const GameSource& source, LibraryGame& game) {
  if (const std::optional<std::string> json = ReadGameFile(source, "ficha.json")) {
    if (const std::optional<GameRecord> record = ParseRecordJson(*json)) {
      if (!record->title.empty()) game.title = Utf8ToCp437(record->title);
      game.author = Utf8ToCp437(record->author);
      game.year = Utf8ToCp437(record->year);
      game.release = Utf8ToCp437(record->release);
    }
  }
  if (const std::optional<std::string> png = ReadGameFile(source, "portada.png")) {
    if (const std::optional<RgbPicture> cover = ReadPngPicture(*png)) {
      game.thumbnail = CoverThumbnail(*cover);
    }
  }
  const std::optional<fs::path> extras = source.HostPathOf({"extras"});
  std::error_code ec;
  if (!extras || !fs::is_directory(fs::symlink_status(*extras, ec))) return;
  for (fs::directory_iterator it(*extras, ec), end; !ec && it != end; it.increment(ec)) {
    if (fs::is_regular_file(it->symlink_status(ec)) && IsViewableExtra(it->path())) {
      game.extras.push_back(it->path());
    }
  }
  std::sort(game.extras.begin(), game.extras.end());
}

// What the game at `path` is read from: its folder, or the .zip it is packed in;
// nullptr when `path` holds no game. A refused archive holds none.
std::shared_ptr<const GameSource> GameSourceAt(const fs::path& path) {
  std::error_code ec;
  std::shared_ptr<const GameSource> source;
  if (fs::is_directory(path, ec)) {
    source = std::make_shared<const FolderTree>(path);
  } else if (fs::is_regular_file(path, ec) && LooksLikeArchive(path)) {
    try {
      source = OpenZipGame(path);
    } catch (const ArchiveRefused&) {
      return nullptr;
    }
  } else {
    return nullptr;
  }
  try {
    return source->Open(SplitDosName("base.i")) ? source : nullptr;
  } catch (const RunTimeError&) {
    return nullptr;  // a base.i that is a folder, or none that can be opened
  }
}

// The game as it is played, its reads through `source`. Listing writes nothing, so the
// writes folder is never made.
LibraryGame Describe(const fs::path& path, std::shared_ptr<const GameSource> source,
                     const KnownReleases& known) {
  LibraryGame game;
  game.source = path;
  fs::path named = path.lexically_normal();
  if (!named.has_filename()) named = named.parent_path();
  game.source_name = Utf8ToCp437(named.filename().string());
  game.title = LooksLikeArchive(named) ? Utf8ToCp437(named.stem().string()) : game.source_name;
  const GamePlace place = IdentifySource(*source, path);
  std::error_code ec;
  game.autosave_waiting =
      !place.id.empty() && fs::is_regular_file(AutosavePath(place.candil_files_folder), ec);
  const GameFolder folder(std::move(source), path, place.writes_folder);
  FileTable files{folder};
  WorldModel world;
  bool world_loaded = true;
  try {
    files.Open(1, "base.i", FileMode::kInput);
    UnseenWorldSetup setup;
    LoadWorld(world, files.Input(1), setup);
    files.CloseAll();
    const Text title = ShownTitle(world.TitleLine);
    if (!title.empty()) game.title = title;
    try {
      game.thumbnail = FirstLocationThumbnail(files, folder, world);
    } catch (const std::exception&) {
      game.thumbnail.clear();  // a picture the loader refuses is not shown
    }
  } catch (const std::exception&) {
    // A broken base.i fails when it is played, with its place; listed, it keeps its name.
    world_loaded = false;
  }
  ReadRecordOf(folder.source(), game);
  if (game.release.empty()) {
    const GameFingerprint print =
        FingerprintGame(folder.source(), ScriptTableScanner(), world_loaded ? &world : nullptr);
    if (const KnownRelease* release = known.Find(print.id)) {
      game.release =
          Utf8ToCp437(release->game + (release->release.empty() ? "" : ", " + release->release));
    } else {
      game.release_unknown = true;
    }
  }
  return game;
}

}  // namespace

Text Byline(const LibraryGame& game) {
  const Text unknown = game.release_unknown ? Utf8ToCp437(Tr("unknown release")) : Text();
  Text line;
  for (const Text* part : {&game.author, &game.year, &game.release, &unknown}) {
    if (part->empty()) continue;
    if (!line.empty()) line += ", ";
    line += *part;
  }
  return line;
}

fs::path BundledLibraryFolder() {
  return InstalledOrBuildFolder(kLibraryFromBinary, kLibraryInBuildTree);
}

fs::path PlayerLibraryFolder() {
  try {
    return DataHome() / "candil" / "juegos";
  } catch (const std::exception&) {
    return {};  // no home folder: no library of the player's own
  }
}

std::vector<fs::path> LibraryFolders(const std::vector<std::string>& extra) {
  std::vector<fs::path> folders;
  for (const fs::path& folder : {BundledLibraryFolder(), PlayerLibraryFolder()}) {
    if (!folder.empty()) folders.push_back(folder);
  }
  folders.insert(folders.end(), extra.begin(), extra.end());
  return folders;
}

std::vector<LibraryGame> FindGames(const std::vector<fs::path>& folders) {
  const KnownReleases known = LoadKnownReleases();
  std::vector<LibraryGame> games;
  std::set<fs::path> seen;
  const auto add = [&](const fs::path& path) {
    std::error_code ec;
    fs::path key = fs::canonical(path, ec);
    if (ec || seen.count(key) > 0) return;
    if (std::shared_ptr<const GameSource> source = GameSourceAt(path)) {
      seen.insert(key);
      games.push_back(Describe(path, std::move(source), known));
    }
  };
  for (const fs::path& library : folders) {
    add(library);
    std::error_code ec;
    std::vector<fs::path> inside;
    for (fs::directory_iterator it(library, ec), end; !ec && it != end; it.increment(ec)) {
      inside.push_back(it->path());
    }
    std::sort(inside.begin(), inside.end());
    for (const fs::path& path : inside) add(path);
  }
  return games;
}

fs::path GameFolderNamed(const fs::path& given) {
  std::error_code ec;
  if (!fs::is_regular_file(given, ec) || UpperCase(given.filename().string()) != "BASE.I") {
    return given;
  }
  const fs::path folder = given.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

std::optional<LibraryGame> DescribeGame(const fs::path& path) {
  std::shared_ptr<const GameSource> source = GameSourceAt(path);
  if (!source) return std::nullopt;
  return Describe(path, std::move(source), LoadKnownReleases());
}

}  // namespace candil
