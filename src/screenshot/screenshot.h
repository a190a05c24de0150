#pragma once
// The --screenshot file at the end of a run, and F12's picture in the window. A library
// of its own because it needs libpng, which the browser build has not.

#include <filesystem>

#include "console/screen.h"

namespace candil {

// Writes `path` by its extension (either case): ".txt" the 25 rows as UTF-8,
// trailing blanks removed, each ended by "\n"; ".png" the graphics screen as an
// 8-bit indexed 320x200 image with its palette, or the text screen as 640x400 RGB
// drawn with the 8x16 font, blinking text shown. Throws std::runtime_error with a
// message naming the file for any other extension or a failed write.
void WriteScreenshot(const Screen& screen, const std::filesystem::path& path);

// Whether WriteScreenshot knows the extension of `path`: asked before a run, so that a
// name it would refuse is said at once and not after the whole game has been played.
bool IsScreenshotName(const std::filesystem::path& path);

}  // namespace candil
