#pragma once
// The code page 437 ROM fonts of a VGA card, generated at build time from the
// fonts Debian ships (see cmake/GenerateFonts.cmake). Each glyph is its rows from
// the top, one byte a row, the most significant bit the leftmost pixel.

#include <cstdint>

namespace candil {

inline constexpr int kFont8x8Height = 8;
inline constexpr int kFont8x16Height = 16;

// The 8x8 font the graphics screen draws its 40x25 text with.
const uint8_t* Font8x8Glyph(uint8_t ch);
// The 8x16 font of the 80x25 text screen.
const uint8_t* Font8x16Glyph(uint8_t ch);

}  // namespace candil
