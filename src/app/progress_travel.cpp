/*
 * Carries a player's progress between computers as a zip. Exporting gathers the files of the
 * player folder into a manifest, together with the SHA-256 of base.i; importing uses that checksum
 * to make sure the progress belongs to the game given. An import first compares every file with
 * the copy here, then asks once about the newer ones, and only after that writes, so a refusal at
 * the question leaves the folder's files as they were. Both return 0 when done and 1 after a
 * message.
 */
#include "app/progress_travel.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <istream>
#include <ostream>
#include <system_error>

#include "app/game_lock.h"
#include "app/options.h"
#include "archive/archive_limits.h"
#include "archive/progress_zip.h"
#include "console/keys.h"
#include "core/errors.h"
#include "core/folder_tree.h"
#include "core/game_files_cache.h"
#include "core/game_fingerprint.h"
#include "core/own_file.h"
#include "core/own_messages.h"
#include "core/sha256.h"
#include "script/script_references.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

// The two folders of a player folder that hold progress: Candil's files and what a game
// that cannot be written where it sits wrote.
constexpr const char* kProgressFolders[] = {"candil", "juego"};

// Gives nothing both when base.i is absent and when reading it fails; the callers treat the two
// alike.
std::optional<std::string> BaseSha256(const GameFolder& folder) {
  try {
    if (std::unique_ptr<SourceFile> base = folder.source().Open(SplitDosName("base.i"))) {
      return Sha256Hex(base->ReadAll());
    }
  } catch (const RunTimeError&) {
  }
  return std::nullopt;
}

// Splits at each "/": "candil/transcripts/a.txt" gives three parts. There is at least one part
// even for an empty name, which ImportProgress relies on when it takes end() - 1.
DosPath PartsOf(const std::string& name) {
  DosPath parts;
  for (std::size_t start = 0;;) {
    const std::size_t stop = std::min(name.find('/', start), name.size());
    parts.push_back(name.substr(start, stop - start));
    if (stop == name.size()) return parts;
    start = stop + 1;
  }
}

// lstat looks at a link itself, not at its target. A file that cannot be examined gets time 0, the
// oldest an import will meet from here.
int64_t ModifiedSeconds(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtim.tv_sec) : 0;
}

// The progress files of `player_folder`, by their names in the zip. What cannot travel
// (a name the format refuses, a file too large for it) is left out with a word on `err`.
std::vector<ProgressFile> ProgressFilesIn(const fs::path& player_folder, std::ostream& err) {
  std::vector<ProgressFile> files;
  for (const char* top : kProgressFolders) {
    std::error_code ec;
    const fs::path folder = player_folder / top;
    // A folder that does not exist sets `ec`, which skips the loop: a game may well have only one
    // of the two.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const fs::path& path = it->path();
      // Half-written files a killed program left; no DOS name begins with a dot.
      if (path.filename().string().front() == '.') {
        // When the dot name is a folder, this keeps the walk from going into it.
        it.disable_recursion_pending();
        continue;
      }
      // symlink_status does not follow links, so links, pipes and devices are left out along with
      // the folders themselves.
      if (it->symlink_status(ec).type() != fs::file_type::regular) continue;
      ProgressFile file;
      file.name = std::string(top) + "/" + path.lexically_relative(folder).generic_string();
      // Only the one directly in candil/ is left out, since the whole name is compared.
      if (file.name == std::string("candil/") + kGameFilesCacheName) continue;
      if (const std::string refusal = ProgressNameRefusal(file.name); !refusal.empty()) {
        err << "candil: " << Fill(Tr("left out: {}"), {refusal}) << "\n";
        continue;
      }
      OwnFileRead read = ReadOwnFile(path, kMaxEntryBytes);
      if (!read.bytes) {
        if (!read.refusal.empty())
          err << "candil: " << Fill(Tr("left out: {}"), {read.refusal}) << "\n";
        continue;
      }
      file.bytes = std::move(*read.bytes);
      file.modified = ModifiedSeconds(path);
      files.push_back(std::move(file));
    }
  }
  // The order of a directory walk is unspecified; sorting makes the same files come out in the
  // same order each time.
  std::sort(files.begin(), files.end(),
            [](const ProgressFile& a, const ProgressFile& b) { return a.name < b.name; });
  return files;
}

// One answer of s/y or n from the terminal; Enter and anything else ask again. False at
// the input's end.
bool AskedYes(const std::string& question, ImportQuestions& questions) {
  // Only a line of exactly one byte can be an answer, so a whole word such as "yes" brings the
  // question again.
  for (;;) {
    questions.out << question << " " << std::flush;
    std::string line;
    if (!std::getline(questions.in, line)) return false;
    if (line.size() == 1) {
      if (std::optional<bool> answer = YesNoAnswer(static_cast<uint8_t>(line[0]))) return *answer;
    }
  }
}

}  // namespace

int ExportProgress(const fs::path& zip, const OpenedGame& game, std::ostream& out,
                   std::ostream& err) {
  const std::optional<std::string> base_sha256 = BaseSha256(game.folder);
  if (game.place.id.empty() || !base_sha256) {
    err << "candil: "
        << Fill(Tr("{}: no base.i to know the game by, or no home folder: nothing is kept for it"),
                {game.folder.root().string()})
        << "\n";
    return 1;
  }
  ProgressManifest manifest;
  manifest.game_id = game.place.id;
  manifest.base_sha256 = *base_sha256;
  manifest.fingerprint = FingerprintGame(game.folder.source(), ScriptTableScanner()).id;
  manifest.candil_version = VersionLine();
  manifest.files = ProgressFilesIn(game.place.player_folder, err);
  if (manifest.files.empty()) {
    err << "candil: "
        << Fill(Tr("nothing is kept for this game yet (in {})"),
                {game.place.player_folder.string()})
        << "\n";
    return 1;
  }
  // Taken now because the manifest is moved away in the next step and the closing message still
  // needs the number.
  const std::size_t count = manifest.files.size();
  try {
    WriteProgressZip(zip, std::move(manifest));
  } catch (const ProgressZipRefused& e) {
    err << "candil: " << e.what() << "\n";
    return 1;
  }
  out << Fill(Tr("{} files of {} written to {}"),
              {std::to_string(count), game.place.id, zip.string()})
      << "\n";
  return 0;
}

int ImportProgress(const fs::path& zip, const OpenedGame* game, ImportQuestions questions,
                   std::ostream& err) {
  auto refuse = [&err](const std::string& message) {
    err << "candil: " << message << "\n";
    return 1;
  };
  ProgressManifest manifest;
  try {
    manifest = ReadProgressZip(zip);
  } catch (const ProgressZipRefused& e) {
    return refuse(zip.string() + ": " + e.what());
  }
  fs::path player_folder;
  if (game != nullptr) {
    // The same game is the same base.i, whatever its folder or archive is called.
    if (game->place.id.empty() || BaseSha256(game->folder) != manifest.base_sha256) {
      // A base.i that cannot be read ends here too: an empty optional differs from every checksum.
      return refuse(Fill(Tr("{} holds the progress of another game ({}), not of {}"),
                         {zip.string(), manifest.game_id, game->folder.root().string()}));
    }
    player_folder = game->place.player_folder;
  } else {
    try {
      // Without a game to compare with, the id written in the archive decides the folder.
      player_folder = PlayerFolder(manifest.game_id);
    } catch (const std::exception& e) {
      return refuse(e.what());
    }
  }
  // Taken before the files are compared and held in this local until the function returns, so the
  // comparison still holds when the writing starts.
  const GameLock lock = GameLock::Take(player_folder);
  if (lock.busy()) {
    return refuse(Fill(Tr("{}: the game is being played; import its progress once it ends"),
                       {player_folder.string()}));
  }

  const FolderTree tree(player_folder, true);
  std::vector<const ProgressFile*> to_write;
  std::string newer;
  try {
    for (const ProgressFile& file : manifest.files) {
      std::unique_ptr<SourceFile> here;
      try {
        here = tree.Open(PartsOf(file.name));
      } catch (const RunTimeError& e) {
        // A missing folder only means that the file is not here yet. Other errors go on to the
        // outer catch and end the import.
        if (e.code() != ErrorCode::kPathNotFound) throw;
      }
      if (here) {
        // A file with the same content is neither asked about nor rewritten, and is not in the
        // final count.
        if (Sha256Hex(here->ReadAll()) == file.sha256) continue;
        // The manifest's times are whole seconds: a copy changed within the same second
        // is newer, since asking costs less than losing it.
        if (here->stamp().modified_ns > file.modified * 1'000'000'000) {
          // With a manifest time of 100 s, a copy here stamped 100.5 s is newer (100,500,000,000
          // ns against 100,000,000,000) and is named in the question; one of exactly 100 s is
          // replaced without asking.
          newer += (newer.empty() ? "" : ", ") + file.name;
        }
      }
      // Newer files are listed as well, since a yes replaces them all and a no ends the import.
      // The pointers lead into manifest.files, which must not change before the writing is done.
      to_write.push_back(&file);
    }
    if (!newer.empty()) {
      if (!questions.can_ask) {
        return refuse(Fill(Tr("newer in {} than in the archive: {}; nothing imported (run it at "
                              "a terminal to be asked)"),
                           {player_folder.string(), newer}));
      }
      if (!AskedYes(
              Fill(Tr("Newer here than in {}: {}. Replace them? (y/n)"), {zip.string(), newer}),
              questions)) {
        return refuse(Tr("Nothing imported."));
      }
    }
    for (const ProgressFile* file : to_write) {
      const DosPath parts = PartsOf(file->name);
      // All parts but the last are folders: for "candil/transcripts/a.txt" these are candil and
      // transcripts.
      tree.MakeFolders(DosPath(parts.begin(), parts.end() - 1));
      tree.Replace(parts, file->bytes);
      // The time the file had where it was played: the next import compares by it.
      if (std::optional<fs::path> host = tree.HostPathOf(parts)) {
        // The first entry is the access time, the second the modification time. They are set after
        // Replace, since writing would stamp the file with the present.
        const timespec times[2] = {{file->modified, 0}, {file->modified, 0}};
        ::utimensat(AT_FDCWD, host->c_str(), times, AT_SYMLINK_NOFOLLOW);
      }
    }
  } catch (const RunTimeError& e) {
    return refuse(player_folder.string() + ": " + ErrorText(e.code()));
  }
  // Counts only what was written, so importing the same zip twice says 0 the second time if
  // nothing changed between.
  questions.out << Fill(Tr("{} files put back into {}"),
                        {std::to_string(to_write.size()), player_folder.string()})
                << "\n";
  return 0;
}

}  // namespace candil
