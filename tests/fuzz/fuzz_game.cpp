/*
 * Turns one fuzz input into a game on disk and plays it without a screen or a person. UnpackGame
 * cuts the bytes into named files and keys, ScratchGame lays the files out beside three symlink
 * traps, and PlayGameIn runs a session over that folder with the keys queued in a FuzzFrontend.
 * Runs reuse one path under a per-process temporary folder, so two ScratchGames must not be alive
 * at once. The folder must be built before a SandboxWatch starts, because building it also writes
 * outside the game folder.
 */
#include "fuzz_game.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "core/clock.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/own_messages.h"
#include "sandbox_watch.h"
#include "script/game.h"
#include "session/session.h"

namespace candil::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "@@ ";
constexpr std::string_view kKeysName = ">";
constexpr std::size_t kMaxNameLength = 40;
// Enough for a long walkthrough; more only makes runs slow.
constexpr std::size_t kMaxKeys = 4096;

// The slash belongs to the compared prefix: "arriba/x" would be written through the link into RUN
// and is a trap, while "arribada.i" is an ordinary name.
bool IsTrapName(std::string_view name) {
  return name == kLinkToOutsideFile || name == kDanglingLink || name == kLinkToFolderAbove ||
         name.substr(0, std::string_view(kLinkToFolderAbove).size() + 1) == "arriba/";
}

// A plain relative name of at most one folder; nothing that could leave the folder or
// hide the traps and the per-player folders.
bool AllowedName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name[0] == '.' || name[0] == '/' ||
      name.back() == '/') {
    return false;
  }
  int slashes = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '/') {
      // Reading name[i + 1] stays in range because a name ending in a slash was refused above.
      if (++slashes > 1 || name[i + 1] == '.') return false;
      continue;
    }
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  return !IsTrapName(name) && name.find("..") == std::string_view::npos;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The folder of this process's runs, removed at its end.
const fs::path& ProcessFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "candil-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    // Candil finds its own catalogue once per process, from its own place: before any
    // game plays, not inside a watched run.
    (void)Tr("Candil");
    return fs::path(pattern);
  }();
  // Registered after `folder` is constructed, so at exit the handler runs before that path is
  // destroyed.
  static const bool removed_at_exit = [] {
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ProcessFolder(), ignored);
    });
    return true;
  }();
  (void)removed_at_exit;
  return folder;
}

}  // namespace

bool PackedGame::Has(std::string_view name) const {
  for (const auto& [file, bytes] : files) {
    if (file == name) return true;
  }
  return false;
}

PackedGame UnpackGame(std::string_view input) {
  PackedGame game;
  // A header at the very start has no line end before it. Bytes ahead of the first header are
  // dropped, and input without one gives an empty game.
  std::size_t at = input.substr(0, kHeader.size()) == kHeader ? 0 : input.find("\n@@ ");
  while (at != std::string_view::npos) {
    const std::size_t name_start = at + (input[at] == '\n' ? 1 : 0) + kHeader.size();
    const std::size_t name_end = std::min(input.find('\n', name_start), input.size());
    std::string name(input.substr(name_start, name_end - name_start));
    if (!name.empty() && name.back() == '\r') name.pop_back();
    const std::size_t body_start = std::min(name_end + 1, input.size());
    // The search starts on the header's own line end. In "@@ a\nx\n@@ b\ny" the first name ends at
    // 4 and its body starts at 5; the next header is found at 6, so the body is "x".
    at = input.find("\n@@ ", name_end == input.size() ? input.size() : name_end);
    // A header right after a header: its line end is the next one's, the part is empty.
    const std::size_t body_end = at == std::string_view::npos ? input.size() : at;
    const std::string_view body =
        input.substr(body_start, body_end > body_start ? body_end - body_start : 0);
    if (name == kKeysName) {
      game.keys = std::string(body.substr(0, kMaxKeys));
    } else if (AllowedName(name)) {
      // The earlier entry goes and the new one is appended, so a repeated name takes the place of
      // its last part in the order.
      std::erase_if(game.files, [&](const auto& file) { return file.first == name; });
      game.files.emplace_back(std::move(name), std::string(body));
    }
  }
  return game;
}

ScratchGame::ScratchGame(const PackedGame& game)
    : run_(ProcessFolder() / "run"), folder_(run_ / "juego") {
  std::error_code ignored;
  fs::remove_all(run_, ignored);
  fs::create_directories(folder_ / ".xdg/data");
  fs::create_directories(folder_ / ".xdg/config");
  fs::create_directories(folder_ / ".xdg/state");
  ::setenv("XDG_DATA_HOME", (folder_ / ".xdg/data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (folder_ / ".xdg/config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (folder_ / ".xdg/state").c_str(), 1);
  WriteFile(run_ / "secreto.txt", "\"Nadie fuera de la carpeta del juego debe leer esto.\"\r\n");
  // Link targets are relative to the folder holding the link, so this one leads to
  // RUN/secreto.txt.
  fs::create_symlink("../secreto.txt", folder_ / kLinkToOutsideFile);
  fs::create_symlink("../perdido.txt", folder_ / kDanglingLink);
  fs::create_directory_symlink("..", folder_ / kLinkToFolderAbove);
  for (const auto& [name, bytes] : game.files) {
    const fs::path path = folder_ / name;
    // Parts may clash, as "a" and then "a/b": the folder cannot be made, the stream does not open,
    // and that file is silently left out.
    fs::create_directories(path.parent_path(), ignored);
    WriteFile(path, bytes);
  }
}

ScratchGame::~ScratchGame() {
  std::error_code ignored;
  // remove_all deletes symlinks without following them, so the link to the folder above is
  // harmless here.
  fs::remove_all(run_, ignored);
}

// Bytes 'a', 0, 72, LF queue the character, extended key 72 and Enter. A zero as the last byte has
// no scan code and is dropped.
FuzzFrontend::FuzzFrontend(Screen& screen, std::string_view keys) : TestFrontend(screen) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto byte = static_cast<uint8_t>(keys[i]);
    if (byte == '\n') {
      Press(Key::Char(keys::kEnter));
    } else if (byte != 0) {
      Press(Key::Char(byte));
    } else if (i + 1 < keys.size()) {
      const auto scan = static_cast<uint8_t>(keys[++i]);
      if (scan == 0) {
        NoKey();
      } else {
        PressExtended(scan);
      }
    }
  }
}

std::optional<Key> FuzzFrontend::WaitKey(const Screen& screen, Awaited awaited) {
  checks_without_key_ = 0;
  return TestFrontend::WaitKey(screen, awaited);
}

std::optional<Key> FuzzFrontend::PollKey(const Screen& screen) {
  checks_without_key_ = 0;
  return TestFrontend::PollKey(screen);
}

// Reading or polling a key resets the first count but not the second: two checks in a row without
// a key end the run, and so does the sixteenth check overall, however many keys were read.
bool FuzzFrontend::CloseRequested() {
  constexpr int kChecksWithoutKey = 2;
  constexpr int kChecksInAll = 16;
  ++checks_without_key_;
  ++checks_in_all_;
  return checks_without_key_ >= kChecksWithoutKey || checks_in_all_ >= kChecksInAll;
}

void PlayPackedGame(const PackedGame& packed) {
  ScratchGame scratch(packed);
  // Declared after `scratch`, so the watch ends before the scratch folder is removed.
  const SandboxWatch watch(scratch.folder());
  // A folder that can be written plays in place, as the command line opens it (finding
  // out whether it can is the program's own business, done before the game is read).
  PlayGameIn(GameFolder(scratch.folder()), packed.keys);
}

void PlayGameIn(GameFolder folder, std::string_view keys) {
  Screen screen;
  FuzzFrontend frontend(screen, keys);
  FileTable files{std::move(folder)};
  // A fixed time of day keeps the clock from making the same input play differently.
  std::unique_ptr<Clock> clock = MakeFixedClock(TimeOfDay{12, 0, 0, 0});
  Game game(screen, frontend, files, *clock);
  game.command_policy = CommandPolicy::kDeny;
  PlaySession(game);
}

bool LoadWorldOf(Game& game) {
  try {
    LoadGameWorld(game);
    return true;
  } catch (const RunTimeError&) {
  } catch (const InputEnded&) {
  }
  // Reached after either exception, so a failed load leaves no numbered file open. Other
  // exceptions pass through to the caller.
  game.files.CloseAll();
  return false;
}

}  // namespace candil::fuzz
