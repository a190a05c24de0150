#pragma once
// Brings a picture of palette indices to the size a terminal can show with half
// blocks: each terminal cell shows two pixels, one above the other, as the
// foreground and background colour of "▀". No curses here.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "frontends/terminal/terminal_colours.h"

namespace candil {

// A box filter: each output pixel is the mean colour of the source area it covers,
// source pixels cut by the area's edges counting by the part that lies inside. From
// 320x200 to 80x50 that is a plain 4x4 mean; to a size that does not divide evenly
// the edge pixels are shared; to a larger size each source pixel is spread.
// `pixels` holds width x height palette indices in row order. The result holds
// out_width x out_height colours in row order; empty when a size is not positive or
// `pixels` is too short.
std::vector<Rgb> ScalePicture(std::span<const uint8_t> pixels, int width, int height,
                              const std::array<uint8_t, 768>& palette, int out_width,
                              int out_height);

}  // namespace candil
