#pragma once
// Turns the graphics screen's palette pixels into a sixel image: the DEC picture
// format that a few terminals (xterm in VT340 mode, foot, mlterm, WezTerm, mintty...)
// draw at the cursor, pixel for pixel. No curses here, so that the bytes can be
// tested on their own.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace candil {

// A whole image as one device control string: "ESC P 0;1;0 q", the raster attributes
// ("1;1;width;height: square pixels, so that the terminal neither stretches it nor
// guesses its size), one colour register for each palette entry the picture uses
// ("#r;2;R;G;B", percentages of the 6-bit values widened to 8 bits), then bands of
// six rows ("#r" and the band's columns for that colour, "!n" for a run of n equal
// columns, "$" back to the band's start for the next colour, "-" to the next band),
// and "ESC \". Registers are numbered from 0 in the order of the palette entries, so
// that a terminal with fewer registers than 256 still shows a picture of few colours.
// Rows below the picture in the last band are left transparent (the 1 of "0;1;0").
//
// `pixels` holds width x height palette indices in row order; each pixel becomes a
// `scale` x `scale` square. Empty when a size or the scale is not positive or `pixels`
// is too short.
std::string EncodeSixel(std::span<const uint8_t> pixels, int width, int height,
                        const std::array<uint8_t, 768>& palette, int scale = 1);

}  // namespace candil
