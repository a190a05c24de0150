#pragma once
// The extras kept beside a game in its extras/ folder - manuals, maps, solutions - shown
// from the picker and opened with the desktop's own viewer. Only texts, PDFs and
// PNG, GIF or JPEG pictures: never a file that runs or renders code of its own (HTML,
// SVG, programs), since the extras came from anywhere with the game.

#include <filesystem>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"
#include "core/text.h"

namespace candil {

// Whether `path` is an extra the viewer may be asked to open (by its extension, in any
// case).
bool IsViewableExtra(const std::filesystem::path& path);

// Starts the desktop's viewer (xdg-open) on `path`, not waiting for it: the viewer lives
// on apart from Candil. False when it cannot be started.
bool OpenWithDesktopViewer(const std::filesystem::path& path);

using ExtraOpener = bool (*)(const std::filesystem::path& path);

// The extras of the game titled `title` on a screen of their own: Up and Down choose,
// Enter opens the chosen one with `open`, Esc goes back to the games. Returns when the
// player goes back (or the input ends: false).
bool ShowExtras(Frontend& frontend, Screen& screen, const Text& title,
                const std::vector<std::filesystem::path>& extras, ExtraOpener open);

}  // namespace candil
