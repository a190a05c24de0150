/*
 * Turns a screen into a flat vector of 0xRRGGBB pixels, row by row. The text renderer takes each
 * cell's two colours from a fixed table and paints its glyph from the font; handed a graphics
 * screen, it calls the graphics renderer and doubles the result. That renderer looks its pixels up
 * in colours built once per call from the screen's own palette.
 */
#include "console/screen_rgb.h"

#include <algorithm>

#include "console/fonts.h"

namespace candil {

const std::array<uint32_t, 16>& VgaTextColours() {
  static constexpr std::array<uint32_t, 16> kColours = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kColours;
}

uint32_t PaletteRgb(const std::array<uint8_t, 768>& palette, int index) {
  uint32_t rgb = 0;
  for (int channel = 0; channel < 3; ++channel) {
    // The mask keeps the value within the 0..63 that WidenSixBits needs; `index` must be 0..255,
    // since entry 255 ends at byte 767.
    const uint8_t v = palette[index * 3 + channel] & 0x3F;
    rgb = (rgb << 8) | WidenSixBits(v);
  }
  return rgb;
}

std::vector<uint32_t> RenderGraphicsScreenRgb(const Screen& screen) {
  std::vector<uint32_t> rgb(Screen::kPixels);
  std::array<uint32_t, 256> colours{};
  for (int i = 0; i < 256; ++i) colours[i] = PaletteRgb(screen.palette(), i);
  std::transform(screen.pixels().begin(), screen.pixels().end(), rgb.begin(),
                 [&](uint8_t index) { return colours[index]; });
  return rgb;
}

std::vector<uint32_t> RenderTextScreenRgb(const Screen& screen, bool blink_phase_on) {
  constexpr int kWidth = kTextScreenPixelWidth;
  std::vector<uint32_t> rgb(static_cast<std::size_t>(kWidth) * kTextScreenPixelHeight);
  if (screen.kind() == ScreenKind::kGraphics) {
    const std::vector<uint32_t> small = RenderGraphicsScreenRgb(screen);
    for (int y = 0; y < kTextScreenPixelHeight; ++y) {
      for (int x = 0; x < kWidth; ++x)
        rgb[y * kWidth + x] = small[(y / 2) * Screen::kWidth + x / 2];
    }
    return rgb;
  }
  const auto& colours = VgaTextColours();
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kTextColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      // Bit 4 only says that the cell blinks, the low four bits pick the colour: 20 blinks in
      // colour 4.
      const bool blinking = (cell.fg & 0x10) != 0;
      const uint32_t fg = colours[cell.fg & 0x0F];
      const uint32_t bg = colours[cell.bg & 0x0F];
      const uint8_t* glyph = Font8x16Glyph(cell.ch);
      const bool show_glyph = !blinking || blink_phase_on;
      for (int y = 0; y < kFont8x16Height; ++y) {
        // Cells count from 1, pixels from 0: row 2, column 3 starts at 16 * 640 + 16 = 10256.
        uint32_t* out = &rgb[((row - 1) * kFont8x16Height + y) * kWidth + (column - 1) * 8];
        for (int x = 0; x < 8; ++x) {
          out[x] = (show_glyph && (glyph[y] & (0x80 >> x))) ? fg : bg;
        }
      }
    }
  }
  return rgb;
}

}  // namespace candil
