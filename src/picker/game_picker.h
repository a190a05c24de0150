#pragma once
// The game picker: the player's games listed on a screen of its own (never the game's),
// shown through the ordinary front end, so that every front end that presents a Screen
// shows it. Up and Down (PgUp, PgDn, Home, End) choose, Enter plays, Esc leaves; X shows
// the chosen game's extras (game_extras.h).

#include <cstddef>
#include <optional>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"
#include "picker/game_extras.h"
#include "picker/game_library.h"

namespace candil {

enum class PickerLook {
  kText,      // the 80-column text screen: one game a row
  kPictures,  // the graphics screen: each game with its thumbnail (for the window)
};

// Draws the list with `selected` highlighted, on the page that holds it.
void DrawPicker(Screen& screen, const std::vector<LibraryGame>& games, std::size_t selected,
                PickerLook look);

// Lets the player choose from `games` (not empty) on `screen`. The index chosen, or
// nullopt when the player leaves (Esc, the window closed, the input ended). `open_extra`
// opens an extra the player chose; `selected` is chosen at first (the game played last).
std::optional<std::size_t> PickGame(Frontend& frontend, Screen& screen,
                                    const std::vector<LibraryGame>& games, PickerLook look,
                                    ExtraOpener open_extra = OpenWithDesktopViewer,
                                    std::size_t selected = 0);

}  // namespace candil
