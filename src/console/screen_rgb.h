#pragma once
// The screen model as a VGA card showed it, in RGB: what the window, the browser page
// and the PNG screenshot all draw from.

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen.h"

namespace candil {

// The text screen as a VGA card showed it: 80x25 cells of 8x16 pixels.
inline constexpr int kTextScreenPixelWidth = 640;
inline constexpr int kTextScreenPixelHeight = 400;

// The 16 colours of the text attributes, 0xRRGGBB.
const std::array<uint32_t, 16>& VgaTextColours();

// A palette value of the VGA's 6 bits as 8: (v << 2) | (v >> 4), so that 0 stays 0 and
// 63 becomes 255, the steps between as even as 8 bits allow.
constexpr uint8_t WidenSixBits(uint8_t six) {
  return static_cast<uint8_t>((six << 2) | (six >> 4));
}

// Palette entry `index` as 0xRRGGBB, each value widened to 8 bits.
uint32_t PaletteRgb(const std::array<uint8_t, 768>& palette, int index);

// The text screen, 640x400 pixels of 0xRRGGBB in row order. Foreground colours
// 16..31 blink: with `blink_phase_on` false their glyphs are not drawn. No cursor.
// On the graphics screen: its pixels, doubled in both directions.
std::vector<uint32_t> RenderTextScreenRgb(const Screen& screen, bool blink_phase_on);

// The graphics screen's 320x200 pixels through its palette, 0xRRGGBB.
std::vector<uint32_t> RenderGraphicsScreenRgb(const Screen& screen);

}  // namespace candil
