#include "archive/zip_game.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/own_messages.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const std::string& why) { throw ArchiveRefused(why); }

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// One folder of the archive: what it holds, by the names the entries have.
struct ZipFolder {
  std::map<std::string, std::unique_ptr<ZipFolder>> folders;
  std::map<std::string, zip_uint64_t> files;  // name -> entry index
};

// The archive and its folders, shared by the source and the files opened from it.
struct ZipState {
  ZipHandle archive;
  ZipFolder top;  // the game's folder: the shallowest holding base.i
};

// The parts of an entry's name, read as the game's own names are (both slashes separate);
// nullopt for a name that would leave the archive. A ".." is refused even where it would
// stay inside: no honest archive of a game has one.
std::optional<std::vector<std::string>> PartsOfEntry(const std::string& name) {
  for (std::size_t start = 0; start <= name.size();) {
    std::size_t stop = name.find_first_of("/\\", start);
    if (stop == std::string::npos) stop = name.size();
    if (name.compare(start, stop - start, "..") == 0) return std::nullopt;
    start = stop + 1;
  }
  try {
    return SplitDosName(name);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

// The entry of `names` (a map keyed by the names in the archive) that a DOS name means:
// the exact name, else the case-insensitive match that sorts first - as in a folder.
template <typename Map>
auto FindDos(const Map& names, const std::string& name) {
  auto exact = names.find(name);
  if (exact != names.end()) return exact;
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (SameDosName(it->first, name)) return it;  // the map is sorted: the first match
  }
  return names.end();
}

class ZipEntryFile : public SourceFile {
 public:
  ZipEntryFile(std::shared_ptr<ZipState> state, zip_uint64_t index, const FileStamp& stamp)
      : state_(std::move(state)), index_(index), stamp_(stamp) {}
  const FileStamp& stamp() const override { return stamp_; }
  std::string ReadAll() override {
    zip_file_t* file = zip_fopen_index(state_->archive.get(), index_, 0);
    if (file == nullptr) throw RunTimeError(ErrorCode::kDeviceIOError);
    const auto size = static_cast<std::size_t>(stamp_.size);
    std::string bytes(size + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      zip_int64_t n = zip_fread(file, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // Closing checks the CRC; more or fewer bytes than the directory said is damage.
    const bool damaged = zip_fclose(file) != 0 || got != size;
    if (damaged) throw RunTimeError(ErrorCode::kDeviceIOError);
    bytes.resize(size);
    return bytes;
  }

 private:
  std::shared_ptr<ZipState> state_;
  zip_uint64_t index_;
  FileStamp stamp_;
};

class ZipGameSource : public GameSource {
 public:
  explicit ZipGameSource(std::shared_ptr<ZipState> state) : state_(std::move(state)) {}

  std::unique_ptr<SourceFile> Open(const DosPath& path) const override {
    const ZipFolder* folder = FolderOf(path, path.size() - 1);
    auto file = FindDos(folder->files, path.back());
    if (file == folder->files.end()) {
      if (FindDos(folder->folders, path.back()) != folder->folders.end()) {
        throw RunTimeError(ErrorCode::kPathFileAccessError);
      }
      return nullptr;
    }
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(state_->archive.get(), file->second, 0, &info) != 0) {
      throw RunTimeError(ErrorCode::kDeviceIOError);
    }
    // No device has the number ~0: the file table's cache never mixes these entries
    // with files on disk.
    FileStamp stamp{~uint64_t{0}, file->second, static_cast<int64_t>(info.size),
                    static_cast<int64_t>(info.mtime) * 1'000'000'000, 0};
    return std::make_unique<ZipEntryFile>(state_, file->second, stamp);
  }

  bool HasFolder(const DosPath& folder) const override {
    try {
      FolderOf(folder, folder.size());
      return true;
    } catch (const RunTimeError&) {
      return false;
    }
  }

  std::optional<fs::path> HostPathOf(const DosPath&) const override { return std::nullopt; }

 private:
  // The folder of the first `count` parts; "Path not found" when one is missing.
  const ZipFolder* FolderOf(const DosPath& path, std::size_t count) const {
    const ZipFolder* folder = &state_->top;
    for (std::size_t i = 0; i < count; ++i) {
      auto next = FindDos(folder->folders, path[i]);
      if (next == folder->folders.end()) throw RunTimeError(ErrorCode::kPathNotFound);
      folder = next->second.get();
    }
    return folder;
  }

  std::shared_ptr<ZipState> state_;
};

struct Entry {
  std::vector<std::string> parts;
  bool is_folder;
  zip_uint64_t index;
};

// The start of a name too long to show whole.
std::string Shortened(const std::string& name) {
  return name.size() <= 60 ? name : name.substr(0, 60) + "...";
}

// Reads the directory of the archive and refuses what no game can be.
std::vector<Entry> ReadDirectory(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) Refuse(Tr("the archive is damaged"));
  if (static_cast<std::uint64_t>(count) > kMaxArchiveEntries) {
    Refuse(
        Fill(Tr("the archive holds more than {} entries"), {std::to_string(kMaxArchiveEntries)}));
  }
  std::vector<Entry> entries;
  std::uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &info) != 0 ||
        (info.valid & ZIP_STAT_NAME) == 0 || (info.valid & ZIP_STAT_SIZE) == 0) {
      Refuse(Tr("the archive is damaged"));
    }
    const std::string name = info.name;
    // Measured before the name is split, so that the parts of a hostile name are never held.
    if (name.size() > kMaxEntryNameBytes) {
      Refuse(Fill(Tr("a name in the archive is longer than {} bytes: {}"),
                  {std::to_string(kMaxEntryNameBytes), Shortened(name)}));
    }
    if (static_cast<std::uint64_t>(std::count_if(name.begin(), name.end(), [](char c) {
          return c == '/' || c == '\\';
        })) >= kMaxEntryDepth) {
      Refuse(Fill(Tr("a name in the archive is more than {} folders deep: {}"),
                  {std::to_string(kMaxEntryDepth), Shortened(name)}));
    }
    std::optional<std::vector<std::string>> parts = PartsOfEntry(name);
    if (!parts) Refuse(Fill(Tr("a name in the archive leaves it: {}"), {name}));
    if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && info.encryption_method != ZIP_EM_NONE) {
      Refuse(Fill(Tr("the archive holds an encrypted entry: {}"), {name}));
    }
    if (info.size > kMaxEntryBytes) {
      Refuse(Fill(Tr("an entry of the archive is too large: {}"), {name}));
    }
    total += info.size;
    if (total > kMaxArchiveBytes) Refuse(Tr("the archive unpacks to too many bytes"));
    const bool is_folder = name.back() == '/' || name.back() == '\\';
    if (parts->empty()) continue;
    entries.push_back(Entry{std::move(*parts), is_folder, i});
  }
  return entries;
}

std::string Joined(const std::vector<std::string>& parts, std::size_t count) {
  std::string joined;
  for (std::size_t i = 0; i < count; ++i) joined += parts[i] + "/";
  return joined;
}

// The folder parts of the game's folder: the shallowest folder holding base.i. The depth
// is settled before any two are compared: two deeper folders listed before the shallowest
// one are no second game.
std::vector<std::string> GameFolderOf(const std::vector<Entry>& entries) {
  std::vector<const Entry*> bases;
  for (const Entry& entry : entries) {
    if (!entry.is_folder && SameDosName(entry.parts.back(), "base.i")) bases.push_back(&entry);
  }
  if (bases.empty()) Refuse(Tr("the archive holds no base.i"));
  const std::size_t depth =
      (*std::min_element(bases.begin(), bases.end(), [](const Entry* a, const Entry* b) {
        return a->parts.size() < b->parts.size();
      }))->parts.size();
  const Entry* game = nullptr;
  for (const Entry* entry : bases) {
    if (entry->parts.size() != depth) continue;
    if (game != nullptr) {
      Refuse(Fill(Tr("two folders of the archive hold base.i: {} and {}"),
                  {Joined(game->parts, depth - 1), Joined(entry->parts, depth - 1)}));
    }
    game = entry;
  }
  return {game->parts.begin(), game->parts.end() - 1};
}

void AddEntry(ZipFolder& top, const Entry& entry, std::size_t skip) {
  ZipFolder* folder = &top;
  const std::size_t folder_parts = entry.is_folder ? entry.parts.size() : entry.parts.size() - 1;
  for (std::size_t i = skip; i < folder_parts; ++i) {
    if (folder->files.count(entry.parts[i]) != 0) {
      Refuse(Fill(Tr("the archive holds the same name twice: {}"),
                  {Joined(entry.parts, i) + entry.parts[i]}));
    }
    std::unique_ptr<ZipFolder>& next = folder->folders[entry.parts[i]];
    if (!next) next = std::make_unique<ZipFolder>();
    folder = next.get();
  }
  if (entry.is_folder) return;
  const std::string& name = entry.parts.back();
  if (folder->folders.count(name) != 0 || !folder->files.emplace(name, entry.index).second) {
    Refuse(Fill(Tr("the archive holds the same name twice: {}"),
                {Joined(entry.parts, entry.parts.size() - 1) + name}));
  }
}

}  // namespace

bool LooksLikeArchive(const fs::path& path) {
  const std::string extension = path.extension().string();
  return SameDosName(extension, ".zip");
}

std::shared_ptr<const GameSource> OpenZipGame(const fs::path& path) {
  // Opened by us, non-blocking, and only as a regular file: a FIFO named .zip must not
  // hold the program in open().
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) Refuse(Tr("the archive cannot be read"));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Refuse(Tr("the archive is not a regular file"));
  }
  int error = 0;
  zip_t* archive = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    ::close(fd);  // zip_fdopen keeps the descriptor only when it succeeds
    zip_error_t why;
    zip_error_init_with_code(&why, error);
    std::string text = zip_error_strerror(&why);
    zip_error_fini(&why);
    Refuse(Fill(Tr("not a zip archive, or a damaged one ({})"), {text}));
  }
  auto state = std::make_shared<ZipState>();
  state->archive.reset(archive);
  const std::vector<Entry> entries = ReadDirectory(archive);
  const std::vector<std::string> game = GameFolderOf(entries);
  for (const Entry& entry : entries) {
    if (entry.parts.size() <= game.size()) continue;  // above the game's folder, or beside
    if (!std::equal(game.begin(), game.end(), entry.parts.begin())) continue;
    AddEntry(state->top, entry, game.size());
  }
  return std::make_shared<ZipGameSource>(std::move(state));
}

}  // namespace candil
