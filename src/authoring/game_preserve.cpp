#include "authoring/game_preserve.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "authoring/game_facts.h"
#include "console/screen.h"
#include "console/screen_rgb.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "core/game_id.h"
#include "core/own_messages.h"
#include "core/scratch_folder.h"
#include "core/sha256.h"
#include "pictures/gif_decoder.h"
#include "pictures/pcx_decoder.h"
#include "records/game_record.h"
#include "screenshot/png_picture.h"

namespace candil {

namespace {

namespace fs = std::filesystem;

// Why the copy could not be made, in Candil's words.
class CopyFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw CopyFailed(Fill(Tr("{}: cannot be written"), {path.string()}));
}

// The copy's folder, made for its owner alone while the copy is made in it, and removed
// with all it holds unless it is kept. It is OUT itself, not a folder renamed to OUT at
// the end: the confined process may write beneath OUT, and nowhere else in its folder.
class PartialCopy {
 public:
  explicit PartialCopy(const fs::path& out_folder) {
    if (::mkdir(out_folder.c_str(), 0700) != 0) {
      throw CopyFailed(Fill(Tr("{}: cannot be written"), {out_folder.string()}));
    }
    path_ = out_folder;
  }
  ~PartialCopy() {
    if (!path_.empty()) RemoveFolderWhole(path_);
  }
  PartialCopy(const PartialCopy&) = delete;
  PartialCopy& operator=(const PartialCopy&) = delete;

  const fs::path& path() const { return path_; }
  void Keep() {
    std::error_code ec;
    // Made for its owner alone; the copy is for everyone to read.
    fs::permissions(path_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
    path_.clear();
  }

 private:
  fs::path path_;
};

bool EndsWith(const std::string& name, std::string_view tail) {
  return name.size() >= tail.size() && LowerCase(name.substr(name.size() - tail.size())) == tail;
}

// The upper `rows` of the graphics screen through its palette: what the game shows.
RgbPicture ScreenPicture(const Screen& screen, int rows) {
  RgbPicture picture{Screen::kWidth, rows, {}};
  picture.rgb.reserve(static_cast<std::size_t>(Screen::kWidth * rows * 3));
  for (int i = 0; i < Screen::kWidth * rows; ++i) {
    const uint32_t rgb = PaletteRgb(screen.palette(), screen.pixels()[i]);
    picture.rgb.push_back(static_cast<uint8_t>(rgb >> 16));
    picture.rgb.push_back(static_cast<uint8_t>(rgb >> 8));
    picture.rgb.push_back(static_cast<uint8_t>(rgb));
  }
  return picture;
}

// The rows a GIF fills: its logical screen's height, as its header says, within the
// screen's.
int GifRows(std::string_view bytes) {
  if (bytes.size() < 10) return Screen::kHeight;
  const int height = static_cast<uint8_t>(bytes[8]) | static_cast<uint8_t>(bytes[9]) << 8;
  return std::clamp(height, 1, static_cast<int>(Screen::kHeight));
}

// portada.png from the picture `name` of the game: a PNG as it is, a PCX or a GIF (a
// name without a dot, as the game names its GIFs) drawn as the game draws it, cut to
// `location_rows` for a location's picture (the upper part, all the game shows of it)
// or to the picture's own height. False, with the reason in `why`, when it cannot.
bool WriteCover(const GameFacts& facts, const Text& name, int location_rows, const fs::path& to,
                std::string* why) {
  Text file = name;
  if (file.find('.') == Text::npos) file += ".gif";
  const std::optional<std::string> bytes = facts.Read(file);
  if (!bytes) {
    *why = Fill(Tr("{} is not in the game"), {file});
    return false;
  }
  try {
    if (EndsWith(file, ".png")) {
      WriteBytes(to, *bytes);
      return true;
    }
    Screen screen;
    screen.ShowGraphicsScreen();
    int rows = Screen::kHeight;
    if (EndsWith(file, ".pcx")) {
      DecodePcx(*bytes, screen, 2);
    } else {
      rows = GifRows(*bytes);
      DecodeGif(*bytes, screen, Screen::kHeight - 1);
    }
    if (location_rows > 0) rows = std::min(rows, location_rows);
    WritePngPicture(ScreenPicture(screen, rows), to);
    return true;
  } catch (const std::exception& e) {
    *why = Fill(Tr("{} cannot be drawn: {}"), {file, e.what()});
    return false;
  }
}

// extras/ of a game folder, file by file as it is; links are not followed out of it.
int CopyExtras(const GameFacts& facts, const fs::path& to) {
  const std::optional<fs::path> extras = facts.source->HostPathOf({"extras"});
  std::error_code ec;
  if (!extras || !fs::is_directory(fs::symlink_status(*extras, ec))) return 0;
  int copied = 0;
  for (fs::recursive_directory_iterator it(*extras, ec), end; !ec && it != end; it.increment(ec)) {
    if (!fs::is_regular_file(it->symlink_status(ec))) continue;
    const fs::path target = to / "extras" / it->path().lexically_relative(*extras);
    fs::create_directories(target.parent_path(), ec);
    if (!fs::copy_file(it->path(), target, ec)) {
      throw CopyFailed(Fill(Tr("{}: cannot be written"), {target.string()}));
    }
    ++copied;
  }
  return copied;
}

// The files at the top of a game folder that the copy leaves out: neither the game's
// (the fingerprint's) nor kept beside it by Candil, nor the player's (partida.i). A
// release's own readme is among them; the archivist is told, to keep it in extras/.
std::vector<std::string> LeftOut(const GameFacts& facts) {
  std::vector<std::string> left;
  const std::optional<fs::path> top = facts.source->HostPathOf({"."});
  std::error_code ec;
  if (!top) return left;
  std::set<std::string> kept;
  for (const FingerprintEntry& file : facts.fingerprint.files) kept.insert(file.name);
  for (const char* own :
       {"manifest.sha256", "ficha.json", "ficha.txt", "portada.png", "pruebas.txt", "partida.i"}) {
    kept.insert(own);
  }
  for (fs::directory_iterator it(*top, ec), end; !ec && it != end; it.increment(ec)) {
    if (!fs::is_regular_file(it->symlink_status(ec))) continue;
    const std::string name = it->path().filename().string();
    if (kept.count(LowerCase(name)) == 0) left.push_back(name);
  }
  std::sort(left.begin(), left.end());
  return left;
}

}  // namespace

int PreserveGame(const fs::path& game, const fs::path& out_folder, std::ostream& out,
                 std::ostream& err, const std::function<void(const fs::path&)>& before_reading) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(out_folder, ec))) {
    err << "candil: "
        << Fill(Tr("{}: already there; --preserve makes a new folder"), {out_folder.string()})
        << "\n";
    return 2;
  }
  std::optional<PartialCopy> copy;
  try {
    copy.emplace(out_folder);
  } catch (const CopyFailed& failed) {
    err << "candil: " << failed.what() << "\n";
    return 1;
  }
  if (before_reading) before_reading(out_folder);
  std::string error;
  const std::optional<GameFacts> facts = ReadGameFacts(game, &error);
  if (!facts) {
    err << "candil: " << error << "\n";
    return 2;
  }
  const GameFingerprint& print = facts->fingerprint;
  if (!print.faults.empty()) {
    for (const FingerprintFault& fault : print.faults) {
      err << "candil: " << Fill(Tr("Cannot be read: {} ({})"), {fault.name, fault.what}) << "\n";
    }
    return 1;
  }
  try {
    for (const FingerprintEntry& file : print.files) {
      const std::optional<std::string> bytes = facts->Read(file.name);
      // Read again to be copied: a file changed since it was fingerprinted would make a
      // copy that its own manifest refuses.
      if (!bytes || Sha256Hex(*bytes) != file.sha256) {
        throw CopyFailed(Fill(Tr("{} changed while it was being copied"), {file.name}));
      }
      WriteBytes(copy->path() / file.name, *bytes);
    }
    WriteBytes(copy->path() / "MANIFEST.sha256", print.manifest);

    GameRecord record;
    // The known release's name for the game before its title line, which often holds
    // more than the name.
    record.title = facts->release ? facts->release->game : facts->title;
    record.language = "es";
    record.source = SourceNameOf(game);
    if (facts->release) {
      record.author = facts->release->author;
      record.year = facts->release->year;
      record.release = facts->release->game +
                       (facts->release->release.empty() ? "" : ", " + facts->release->release);
    }
    if (const std::optional<std::string> notes = facts->Read("ficha.txt")) {
      WriteBytes(copy->path() / "ficha.txt", *notes);
      for (const std::string& problem : ReadRecordText(*notes, "ficha.txt", record)) {
        err << "candil: " << problem << "\n";
      }
    }
    // The rows of the screen a location's picture takes.
    constexpr int kLocationPictureRows = 100;
    const bool named = !record.cover.empty();
    const Text cover = named ? record.cover
                       : facts->world
                           ? LocationPictureName(*facts->world, facts->world->CurrentLocation)
                           : "";
    std::string why;
    if (cover.empty()) {
      out << Tr("No cover: the game shows no location pictures.") << "\n";
      record.cover.clear();
    } else if (WriteCover(*facts, cover, named ? 0 : kLocationPictureRows,
                          copy->path() / "portada.png", &why)) {
      record.cover = cover;
    } else {
      out << Fill(Tr("No cover: {}"), {why}) << "\n";
      record.cover.clear();
    }
    if (const std::optional<std::string> walkthrough = facts->Read("pruebas.txt")) {
      WriteBytes(copy->path() / "pruebas.txt", *walkthrough);
    } else {
      out << Tr("No walkthrough (pruebas.txt): --verify will check the files only.") << "\n";
    }
    const int extras = CopyExtras(*facts, copy->path());
    WriteBytes(copy->path() / "ficha.json", RecordJson(record, print));
    copy->Keep();
    out << Fill(Tr("Preservation copy of {} written to {}: {} files of the game, fingerprint {}"),
                {facts->title, out_folder.string(), std::to_string(print.files.size()), print.id})
        << "\n";
    if (extras > 0) out << Fill(Tr("Extras kept: {}"), {std::to_string(extras)}) << "\n";
    for (const std::string& name : LeftOut(*facts)) {
      out << Fill(Tr("Not copied (the game never opens it; keep it in extras/): {}"), {name})
          << "\n";
    }
  } catch (const CopyFailed& failed) {
    err << "candil: " << failed.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace candil
