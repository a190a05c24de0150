#pragma once
// Whether the terminal can draw sixel pictures, and where on it the graphics screen's
// picture goes. The terminal is asked once, before curses takes it: its primary
// device attributes (attribute 4 is sixel graphics) and the size of its character
// cell in pixels, which decides how large the picture can be drawn. No curses here.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "console/screen.h"

namespace candil {

struct SixelSupport {
  bool available = false;
  // The character cell in pixels, 0 when the terminal did not say.
  int cell_width = 0, cell_height = 0;
};

// CANDIL_SIXEL=1 turns sixel pictures on without asking the terminal, 0 turns them
// off; anything else (or unset) leaves it to the terminal's answer.
std::optional<bool> SixelOverride(const char* value);

// Whether `reply` holds a primary device attributes answer, "ESC [ ? 62;4;22 c",
// naming attribute 4. Text around the answer (other replies) is skipped.
bool DeviceAttributesHaveSixel(std::string_view reply);

// The cell size in `reply`'s answer to "ESC [ 16 t", "ESC [ 6 ; height ; width t":
// {width, height}, or nullopt when there is no such answer or it names no size.
std::optional<std::pair<int, int>> CellSizeFromReply(std::string_view reply);

// Asks the terminal on `out_fd` and reads its answer from `in_fd` (both the same
// terminal), in raw mode for at most `timeout_ms`, so that a terminal that does not
// answer (a pipe, tmux without sixel, an old console) costs that wait and no more.
// The terminal's modes are put back before returning. The environment override
// comes first: CANDIL_SIXEL=0 asks nothing.
SixelSupport DetectSixelSupport(int in_fd, int out_fd, int timeout_ms = 150);

// Where the picture is drawn: the cell of its top-left corner (0-based) and the
// whole multiple of 320x200 pixels it is drawn at.
struct SixelPlacement {
  int column = 0, row = 0, scale = 1;
};

// The picture's place inside the frame's picture area of `area_columns` x
// `area_rows` cells at (`area_left`, `area_top`), on a terminal of `terminal_rows`
// rows: the largest scale that fits, centred to the cell. Its last band of six pixel
// rows must end above the terminal's last row, since a terminal moves the cursor
// below a sixel picture and would scroll the whole screen up from there. Without a
// known cell size the picture is drawn at its own size at the area's corner, on the
// guess that the cells are at least 6x12 pixels (xterm's smallest usual font).
// nullopt when the picture cannot be drawn whole there (the half blocks serve then).
std::optional<SixelPlacement> PlaceSixel(const SixelSupport& support, int area_left, int area_top,
                                         int area_columns, int area_rows, int terminal_rows);

// The graphics screen as the sixel image shows it: its pixels (the text is drawn
// into them already) with the cursor drawn in where it is shown, as the old runtime
// drew it on the graphics screen: a line under the cell in the foreground colour.
std::array<uint8_t, Screen::kPixels> SixelPicture(const Screen& screen);

}  // namespace candil
