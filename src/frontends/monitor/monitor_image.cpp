/*
 * Turns the screen model into RGB pixels, works out which blinking parts are visible at a given
 * millisecond, and draws or removes the cursor. RenderScreenImage makes an image without the
 * cursor, DrawCursor paints over it, and CopyRect can put back the pixels of the same CursorRect
 * from an image that lacks it. Phase and waiting time are both counted in whole frames, so they
 * agree.
 */
#include "frontends/monitor/monitor_image.h"

#include <algorithm>

#include "console/screen_rgb.h"

namespace candil {

namespace {

constexpr uint64_t kFrameHz = 70;
constexpr uint64_t kTextBlinkFrames = 16, kCursorBlinkFrames = 8;

constexpr int kTextCellWidth = 8, kTextCellHeight = 16, kGraphicsCell = 8;
// The BIOS's cursor in the 16-line character cell: scan lines 13 and 14. On the
// graphics screen there is no hardware cursor; the runtime drew a line under the cell.
constexpr int kTextCursorFirstLine = 13, kTextCursorLastLine = 14;
constexpr int kGraphicsCursorLine = 7;

uint64_t FrameAt(uint64_t ms) { return ms * kFrameHz / 1000; }

// Rounds up where FrameAt rounds down, so that the result lies inside the frame: frame 8 gives 115
// ms, and FrameAt(115) is 8, while 114 ms is still frame 7.
uint64_t MsOfFrame(uint64_t frame) { return (frame * 1000 + kFrameHz - 1) / kFrameHz; }

void FillRow(MonitorImage* image, int y, int x, int width, uint32_t colour) {
  if (y < 0 || y >= image->height) return;
  x = std::max(x, 0);
  const int end = std::min(x + width, image->width);
  std::fill(image->pixels.begin() + std::ptrdiff_t(y) * image->width + x,
            image->pixels.begin() + std::ptrdiff_t(y) * image->width + end, colour);
}

}  // namespace

BlinkPhase BlinkPhaseAt(uint64_t ms) {
  const uint64_t frame = FrameAt(ms);
  // Even periods are the visible ones. At 250 ms, frame 17, the text is in period 1 and hidden,
  // the cursor in period 2 and shown.
  return BlinkPhase{(frame / kTextBlinkFrames) % 2 == 0, (frame / kCursorBlinkFrames) % 2 == 0};
}

uint64_t MsUntilBlinkChange(uint64_t ms, bool cursor) {
  // The cursor's period serves for both, since 16 is a multiple of 8 and each text change falls on
  // a cursor change. At 100 ms, frame 7, the next one is frame 8 at 115 ms, so the result is 15.
  const uint64_t period = cursor ? kCursorBlinkFrames : kTextBlinkFrames;
  const uint64_t next = (FrameAt(ms) / period + 1) * period;
  return std::max<uint64_t>(MsOfFrame(next) - ms, 1);
}

bool HasBlinkingText(const Screen& screen) {
  if (screen.kind() != ScreenKind::kText) return false;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kTextColumns; ++column) {
      if (screen.cell(row, column).fg >= 16) return true;
    }
  }
  return false;
}

void RenderScreenImage(const Screen& screen, bool text_on, MonitorImage* image) {
  if (screen.kind() == ScreenKind::kText) {
    image->width = kTextScreenPixelWidth;
    image->height = kTextScreenPixelHeight;
    image->pixels = RenderTextScreenRgb(screen, text_on);
    return;
  }
  image->width = Screen::kWidth;
  image->height = Screen::kHeight;
  image->pixels = RenderGraphicsScreenRgb(screen);
}

PixelRect CursorRect(const Screen& screen, int scale) {
  const int row = screen.cursor_row(), column = screen.cursor_column();
  if (row < 1 || row > Screen::kRows || column < 1 || column > screen.columns()) return {};
  PixelRect rect{(column - 1) * kGraphicsCell, (row - 1) * kGraphicsCell + kGraphicsCursorLine,
                 kGraphicsCell, 1};
  if (screen.kind() == ScreenKind::kText) {
    // Row 2, column 3 gives x 16, y 29, 8 wide and 2 high; scale 2 makes that 32, 58, 16 and 4.
    rect =
        PixelRect{(column - 1) * kTextCellWidth, (row - 1) * kTextCellHeight + kTextCursorFirstLine,
                  kTextCellWidth, kTextCursorLastLine - kTextCursorFirstLine + 1};
  }
  return PixelRect{rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

void DrawCursor(const Screen& screen, MonitorImage* image, int scale) {
  const PixelRect rect = CursorRect(screen, scale);
  // This must come before the colour is worked out: a cursor off the screen has an empty rectangle
  // and no cell to read. The mask below drops the blink part, so foreground 23 draws in colour 7.
  if (rect.empty()) return;
  // The hardware cursor takes the foreground colour of the character under it.
  const uint32_t colour =
      screen.kind() == ScreenKind::kText
          ? VgaTextColours()[screen.cell(screen.cursor_row(), screen.cursor_column()).fg & 0x0F]
          : PaletteRgb(screen.palette(), screen.foreground() & 0xFF);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    FillRow(image, y, rect.x, rect.width, colour);
  }
}

void CopyRect(const MonitorImage& from, const PixelRect& rect, MonitorImage* image) {
  for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, image->height); ++y) {
    const int x = std::max(rect.x, 0), end = std::min(rect.x + rect.width, image->width);
    if (x >= end) continue;
    // One offset, taken from the target's width, serves both images; a source of another width
    // would give shifted pixels.
    const std::ptrdiff_t offset = std::ptrdiff_t(y) * image->width;
    std::copy(from.pixels.begin() + offset + x, from.pixels.begin() + offset + end,
              image->pixels.begin() + offset + x);
  }
}

}  // namespace candil
