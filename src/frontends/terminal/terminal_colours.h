#pragma once
// Colours for a terminal: the VGA's 16 text colours, the picture palette, and how
// they come out on a terminal that has 24-bit colour, 256 colours or only 16.
// No curses here, so that the mapping can be tested on its own.

#include <array>
#include <cstdint>
#include <string>

namespace candil {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Text colour 0..15 (any higher bits, such as blinking, are ignored) exactly as the
// VGA showed it: 0xAA and 0x55 steps, with brown (6) rather than dark yellow.
Rgb VgaTextRgb(int colour);

// Entry `index` of a palette of 6-bit values, widened to 8 bits the way a screenshot
// widens it (WidenSixBits).
Rgb PaletteEntryRgb(const std::array<uint8_t, 768>& palette, int index);

// The terminal's number for a VGA text colour. The VGA counts blue as 1 and red as
// 4; terminals count red as 1 and blue as 4, so bits 0 and 2 trade places. Bright
// colours stay 8..15.
int AnsiColourOfVga(int colour);

// The nearest, as the eye sees it, of a terminal's 16 colours (terminal numbering) to
// `rgb`, taking the terminal's colours to look like the VGA ones.
int NearestAnsi16(Rgb rgb);

// The colour of the 256-colour palette that looks most like `rgb`, among its fixed
// entries 16..255 (the 6x6x6 cube and the grey ramp); entries 0..15 are left out
// because every terminal theme paints them its own way. A coloured shade keeps its
// hue and saturation before its exact lightness (a night sky stays blue, not grey);
// a grey stays a grey.
int NearestXterm256(Rgb rgb);

// The terminal's number for a picture colour at pixel (x, y) (half-block pixels) on a
// terminal of `colours` colours (256, 16 or 8): NearestXterm256 with 256; with 16 or 8
// one of the two colours whose blend looks most like it, in a 4x4 ordered pattern, so
// that a shade between two colours comes out as a pattern of both and keeps its hue.
int PictureColourNumber(Rgb rgb, int colours, int x, int y);

// The escape that starts text in these terminal colours (numbers of a 256-colour
// palette, or 0..15), resetting every other attribute first: "\x1b[0;38;5;F;48;5;Bm"
// with 256 colours, "\x1b[0;3F;4Bm" (9F, 10B for the bright ones) with 16; ";5" before
// the "m" for blinking text.
std::string IndexedColourSgr(int foreground, int background, bool blink, int colours);

// The select-graphic-rendition escape that starts text in these 24-bit colours,
// resetting every other attribute first: "\x1b[0;38;2;R;G;B;48;2;R;G;Bm", with ";5"
// before the "m" for blinking text.
std::string TrueColourSgr(Rgb foreground, Rgb background, bool blink);

}  // namespace candil
