#include "app/library_choice.h"

#include <iostream>
#include <vector>

#include "app/no_game.h"
#include "console/screen.h"
#include "core/own_messages.h"
#include "picker/game_library.h"
#include "picker/game_picker.h"

namespace candil {

LibraryChoice ChooseFromLibrary(const Options& options, ChosenFrontend& chosen) {
  LibraryChoice choice;
  choice.status = 2;
  // Plain text has no screen to choose on; nobody there has nobody to choose.
  if (chosen.plain || !chosen.frontend->Interactive()) {
    ReportNoGame(options.game_dir, std::cerr);
    return choice;
  }
  const std::vector<LibraryGame> games = FindGames(LibraryFolders(options.library));
  if (games.empty()) {
    // Said once the window or the terminal is given back, where it stays readable.
    chosen.frontend.reset();
    ReportNoGame(options.game_dir, std::cerr);
    std::cerr << "candil: "
              << Fill(Tr("the games kept in {} are offered when no game is given"),
                      {PlayerLibraryFolder().string()})
              << "\n";
    return choice;
  }
  choice.status = 0;
  Screen screen;
  const std::optional<std::size_t> picked = PickGame(
      *chosen.frontend, screen, games, chosen.window ? PickerLook::kPictures : PickerLook::kText);
  if (picked) choice.game = games[*picked].source;
  return choice;
}

}  // namespace candil
