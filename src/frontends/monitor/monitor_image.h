#pragma once
// What the monitor shows of the screen model at one moment: the 640x400 text screen
// with its blinking characters in one phase or the other, or the 320x200 graphics
// screen through its palette, and the blinking cursor while a line or key is awaited.
// Pixels are 0xRRGGBB.

#include <cstdint>
#include <vector>

#include "console/screen.h"

namespace candil {

struct MonitorImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// The VGA's blink clock runs off its 70 Hz frames: characters with foreground 16..31
// are shown for 16 frames and hidden for 16, the cursor for 8 and 8.
struct BlinkPhase {
  bool text_on = true;
  bool cursor_on = true;
  bool operator==(const BlinkPhase&) const = default;
};
BlinkPhase BlinkPhaseAt(uint64_t ms);
// Milliseconds from `ms` to the next change of the text blink or, with `cursor`, of
// either; at least 1.
uint64_t MsUntilBlinkChange(uint64_t ms, bool cursor);

// Whether any cell of the text screen blinks (never on the graphics screen).
bool HasBlinkingText(const Screen& screen);

// The screen without the cursor; blinking characters shown or hidden per `text_on`.
void RenderScreenImage(const Screen& screen, bool text_on, MonitorImage* image);
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

// The pixels the cursor takes in the image of `screen`; empty when the cursor stands
// off the screen. `scale`: of an image drawn that many times larger (the window's
// smooth face).
PixelRect CursorRect(const Screen& screen, int scale = 1);
// The cursor at the screen's cursor cell, over an image RenderScreenImage made.
void DrawCursor(const Screen& screen, MonitorImage* image, int scale = 1);
// Puts back the pixels of `rect` from `from` (the same size as `image`).
void CopyRect(const MonitorImage& from, const PixelRect& rect, MonitorImage* image);

}  // namespace candil
