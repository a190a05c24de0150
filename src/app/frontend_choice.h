#pragma once
// Which front end shows the game: the one asked for, or by default a window when a
// display is there, a terminal when stdin and stdout are terminals, else plain text.

#include <filesystem>
#include <memory>

#include "app/options.h"
#include "console/frontend.h"
#include "console/screen.h"

namespace candil {

// nullptr (after printing why) when the front end asked for cannot be had.
// `screenshot_folder`: where F12 writes its pictures (the game's writes folder).
std::unique_ptr<Frontend> ChooseFrontend(const Options& options, Screen& screen,
                                         const std::filesystem::path& screenshot_folder);

}  // namespace candil
