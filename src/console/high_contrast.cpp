/*
 * Repaints a copy of a text screen cell by cell in black and white, keeping only which of a cell's
 * two colours is the darker; the screen passed in is left alone.
 */
#include "console/high_contrast.h"

#include "console/screen_rgb.h"

namespace candil {

namespace {

constexpr int kBlack = 0, kWhite = 15, kBlink = 16;

// Luma as the eye weighs red, green and blue (Rec. 601), 0..255000.
int Luma(uint32_t rgb) {
  return 299 * int((rgb >> 16) & 0xFF) + 587 * int((rgb >> 8) & 0xFF) + 114 * int(rgb & 0xFF);
}

}  // namespace

Screen HighContrastCopy(const Screen& screen) {
  Screen shown = screen;
  // Detached first, so that the repainting below is not reported as output.
  shown.set_listener(nullptr);
  if (shown.kind() != ScreenKind::kText) return shown;
  const auto& colours = VgaTextColours();
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= shown.columns(); ++column) {
      const Cell cell = shown.cell(row, column);
      // The blink bit is set aside before comparing: 20 is colour 4 blinking.
      const int fg = cell.fg & 15, bg = cell.bg & 15, blink = cell.fg & kBlink;
      int new_fg = kWhite, new_bg = kBlack;
      if (fg == bg) {
        new_fg = kBlack;
      } else if (Luma(colours[fg]) < Luma(colours[bg])) {
        new_fg = kBlack;
        new_bg = kWhite;
      }
      shown.SetColours(new_fg | blink, new_bg);
      shown.SetCell(row, column, cell.ch);
    }
  }
  return shown;
}

}  // namespace candil
