#include "app/library_choice.h"

#include <iostream>
#include <vector>

#include "app/no_game.h"
#include "console/screen.h"
#include "core/own_messages.h"
#include "picker/game_library.h"
#include "picker/game_picker.h"

namespace candil {

LibraryChoice ChooseFromLibrary(const Options& options, std::unique_ptr<Frontend>& frontend) {
  LibraryChoice choice;
  choice.status = 2;
  // Plain text has no screen to choose on; nobody there has nobody to choose.
  if (frontend->capabilities().whole_lines != nullptr || !frontend->Interactive()) {
    ReportNoGame(options.game_dir, std::cerr);
    return choice;
  }
  const std::vector<LibraryGame> games = FindGames(LibraryFolders(options.library));
  if (games.empty()) {
    // Said once the window or the terminal is given back, where it stays readable.
    frontend.reset();
    ReportNoGame(options.game_dir, std::cerr);
    std::cerr << "candil: "
              << Fill(Tr("the games kept in {} are offered when no game is given"),
                      {PlayerLibraryFolder().string()})
              << "\n";
    return choice;
  }
  choice.status = 0;
  Screen screen;
  const PickerLook look =
      frontend->capabilities().pixels ? PickerLook::kPictures : PickerLook::kText;
  const std::optional<std::size_t> picked = PickGame(*frontend, screen, games, look);
  if (picked) choice.game = games[*picked].source;
  return choice;
}

}  // namespace candil
