/*
 * Turns a game's name and hash into an id, and that id into folder paths under the player's data
 * folder. SourceNameOf prepares a host path for GameIdFrom, whose result PlayerFolder accepts. The
 * other per-game folders are built on PlayerFolder, so its check of the id covers them too. Paths
 * are only computed here; no folder is created.
 */
#include "core/game_id.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace candil {

namespace fs = std::filesystem;

namespace {

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithZip(std::string_view name) {
  // With fewer than four characters, size() - 4 would wrap round and substr would throw.
  if (name.size() < 4) return false;
  std::string_view tail = name.substr(name.size() - 4);
  return tail[0] == '.' && AsciiLower(tail[1]) == 'z' && AsciiLower(tail[2]) == 'i' &&
         AsciiLower(tail[3]) == 'p';
}

// Dots and slashes are refused, so an id such as ".." or "a/b" cannot move the path built from it.
bool IsGameId(std::string_view id) {
  if (id.empty() || id.front() == '-') return false;
  for (char c : id) {
    if (!IsAsciiLetterOrDigit(c) && c != '-') return false;
  }
  return true;
}

// $`variable` when it is absolute, else `fallback` under the home folder ($HOME, or the
// user's entry), as the XDG rules ask.
fs::path XdgFolder(const char* variable, const char* fallback) {
  const char* set = std::getenv(variable);
  if (set != nullptr && set[0] == '/') return set;
  const char* home = std::getenv("HOME");
  // A relative $HOME is treated like an unset one. The same test is repeated below because the
  // user's entry may be missing or relative as well.
  if (home == nullptr || home[0] != '/') {
    const struct passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') {
    throw std::runtime_error("no home folder for the player's saved games and settings");
  }
  return fs::path(home) / fallback;
}

}  // namespace

fs::path DataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

fs::path ConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

fs::path StateHome() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }

// For example, "/games/Mi Juego.ZIP/" with a hash starting "AB12CD34EF" is cut to "Mi Juego.ZIP",
// then "Mi Juego", and gives "mijuego-ab12cd34".
std::string GameIdFrom(std::string_view source_name, std::string_view sha256_hex) {
  // A path's last part: the web page passes the last part of a URL, the program a folder.
  while (!source_name.empty() && source_name.back() == '/') source_name.remove_suffix(1);
  if (std::size_t slash = source_name.rfind('/'); slash != std::string_view::npos) {
    source_name.remove_prefix(slash + 1);
  }
  if (EndsWithZip(source_name)) source_name.remove_suffix(4);
  std::string id;
  for (char c : source_name) {
    // Other bytes are dropped, not replaced, so different names can reduce to the same text; the
    // hash digits still tell different contents apart.
    if (IsAsciiLetterOrDigit(c) || c == '-') id += AsciiLower(c);
  }
  // A leading '-' would make the folder's name look like an option to every tool.
  std::size_t first = id.find_first_not_of('-');
  id.erase(0, first == std::string::npos ? id.size() : first);
  if (id.empty()) id = "juego";
  id += '-';
  for (char c : sha256_hex.substr(0, 8)) id += AsciiLower(c);
  return id;
}

std::string SourceNameOf(const fs::path& game_path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(game_path, ec);
  if (ec) absolute = game_path;
  absolute = absolute.lexically_normal();
  // "." becomes "/x/demo/" once absolute and normal, with an empty last part; its parent path
  // "/x/demo" then gives "demo".
  if (absolute.filename().empty()) absolute = absolute.parent_path();
  return absolute.filename().string();
}

fs::path PlayerFolder(std::string_view game_id) {
  if (!IsGameId(game_id)) throw std::invalid_argument("not a game id: " + std::string(game_id));
  return DataHome() / "candil" / "partidas" / std::string(game_id);
}

fs::path GameWritesFolder(std::string_view game_id) { return PlayerFolder(game_id) / "juego"; }

fs::path CandilFilesFolder(std::string_view game_id) { return PlayerFolder(game_id) / "candil"; }

GamePlace PlaceOf(std::string_view game_id) {
  return GamePlace{std::string(game_id), PlayerFolder(game_id), GameWritesFolder(game_id),
                   CandilFilesFolder(game_id)};
}

}  // namespace candil
