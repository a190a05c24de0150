/*
 * Decides whether a folder holds a game by looking for base.i through GameFolder, and words the
 * message and exit status for when it does not.
 */
#include "app/no_game.h"

#include <ostream>
#include <system_error>

#include "core/files.h"
#include "core/own_messages.h"

namespace candil {

bool HoldsGame(const std::filesystem::path& game_dir) {
  return !GameFolder(game_dir).Lacks(Text("base.i"));
}

int ReportNoGame(const std::filesystem::path& game_dir, std::ostream& out) {
  // "." says nothing to someone who typed a bare `candil`: name the folder itself.
  std::error_code ec;
  std::filesystem::path shown = std::filesystem::absolute(game_dir, ec);
  if (ec) shown = game_dir;
  shown = shown.lexically_normal();
  // An absolute "/games/." normalizes to "/games/", which has no file name, so its parent "/games"
  // is shown. The root has no relative path and stays as it is.
  if (shown.has_relative_path() && !shown.has_filename()) shown = shown.parent_path();
  out << "candil: " << Fill(Tr("There is no game in {}: base.i is missing"), {shown.string()})
      << "\n"
      << Tr("Usage: candil [OPTIONS] [GAME_DIR]   (candil --help tells more)") << "\n";
  return 2;
}

}  // namespace candil
