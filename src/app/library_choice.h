#pragma once
// `candil` with no GAME_DIR and no base.i here: the library's games offered on the
// chosen front end, in the picker.

#include <filesystem>
#include <memory>
#include <optional>

#include "app/options.h"
#include "console/frontend.h"

namespace candil {

// `game` is the one to play; without it the program ends with `status`: 0 when the
// player left, 2 after the "no game here" message (nobody there to choose, or no game
// found).
struct LibraryChoice {
  std::optional<std::filesystem::path> game;
  int status = 0;
};
LibraryChoice ChooseFromLibrary(const Options& options, std::unique_ptr<Frontend>& frontend);

}  // namespace candil
