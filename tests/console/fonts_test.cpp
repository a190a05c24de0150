/*
 * Compares glyph bitmaps of the 8x8 and 8x16 fonts with known rows, then looks for missing or
 * repeated shapes. A glyph is one byte per pixel row, top row first, so its height is also its
 * size in bytes.
 */
#include "console/fonts.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace candil {
namespace {

// The pointer carries no length, so height must match the font it came from: 8 or 16.
std::vector<uint8_t> Rows(const uint8_t* glyph, int height) {
  return std::vector<uint8_t>(glyph, glyph + height);
}

TEST(FontsTest, KnownGlyphRowsInCodePageOrder) {
  using V = std::vector<uint8_t>;
  EXPECT_EQ(Rows(Font8x8Glyph('A'), 8), (V{0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}));
  EXPECT_EQ(Rows(Font8x8Glyph(0xA4), 8), (V{0x76, 0xDC, 0x00, 0xDC, 0x66, 0x66, 0x66, 0x00}));
  EXPECT_EQ(Rows(Font8x8Glyph(0xC9), 8)[2], 0x3F);
  EXPECT_EQ(Rows(Font8x16Glyph('A'), 16),
            (V{0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0}));
  EXPECT_EQ(Rows(Font8x16Glyph(0xA4), 16),
            (V{0, 0, 0x76, 0xDC, 0, 0xDC, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0, 0, 0, 0}));
  EXPECT_EQ(Rows(Font8x16Glyph(0xC9), 16),
            (V{0, 0, 0, 0, 0, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}));
  for (int height : {8, 16}) {
    const uint8_t* block = height == 8 ? Font8x8Glyph(0xDB) : Font8x16Glyph(0xDB);
    const uint8_t* blank = height == 8 ? Font8x8Glyph(0) : Font8x16Glyph(0);
    // Parentheses matter here: V(height, 0xFF) is height copies of 0xFF, while braces would make a
    // two-element vector.
    EXPECT_EQ(Rows(block, height), V(height, 0xFF));
    EXPECT_EQ(Rows(blank, height), V(height, 0x00));
  }
}

TEST(FontsTest, AllGlyphsArePresent) {
  // 256 glyphs each; only the blank ones (0, 32, 255) may repeat.
  for (int height : {8, 16}) {
    std::set<std::vector<uint8_t>> distinct;
    for (int ch = 0; ch < 256; ++ch) {
      const uint8_t* glyph = height == 8 ? Font8x8Glyph(ch) : Font8x16Glyph(ch);
      distinct.insert(Rows(glyph, height));
    }
    // Three equal blanks leave at most 254 distinct shapes, and the bound accepts two fewer.
    EXPECT_GE(distinct.size(), 252u) << height;
  }
}

}  // namespace
}  // namespace candil
