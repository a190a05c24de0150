#pragma once
// The game picker: the player's games listed on a screen of its own (never the game's),
// shown through the ordinary front end, so that every front end that presents a Screen
// shows it. Up and Down (PgUp, PgDn, Home, End) choose, Enter plays, Esc leaves.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/frontend_choice.h"
#include "app/game_library.h"
#include "app/options.h"
#include "console/frontend.h"
#include "console/screen.h"

namespace candil {

enum class PickerLook {
  kText,      // the 80-column text screen: one game a row
  kPictures,  // the graphics screen: each game with its thumbnail (for the window)
};

// Draws the list with `selected` highlighted, on the page that holds it.
void DrawPicker(Screen& screen, const std::vector<LibraryGame>& games, std::size_t selected,
                PickerLook look);

// Lets the player choose from `games` (not empty) on `screen`. The index chosen, or
// nullopt when the player leaves (Esc, the window closed, the input ended).
std::optional<std::size_t> PickGame(Frontend& frontend, Screen& screen,
                                    const std::vector<LibraryGame>& games, PickerLook look);

// `candil` with no GAME_DIR and no base.i here: the library's games offered on the
// chosen front end. `game` is the one to play; without it the program ends with
// `status`: 0 when the player left, 2 after the "no game here" message (nobody there to
// choose, or no game found).
struct LibraryChoice {
  std::optional<std::filesystem::path> game;
  int status = 0;
};
LibraryChoice ChooseFromLibrary(const Options& options, ChosenFrontend& chosen);

}  // namespace candil
