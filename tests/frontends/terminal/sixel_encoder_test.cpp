#include "frontends/terminal/sixel_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace candil {
namespace {

// Entry 1 is pure red, entry 2 a colour whose percentages need rounding; the rest
// black.
std::array<uint8_t, 768> SmallPalette() {
  std::array<uint8_t, 768> palette{};
  palette[3 * 1] = 63;
  palette[3 * 2 + 0] = 32;  // 130 of 255: 50.98%
  palette[3 * 2 + 1] = 16;  // 65 of 255: 25.49%
  palette[3 * 2 + 2] = 63;
  return palette;
}

constexpr char kStart[] = "\x1bP0;1;0q\"1;1;";
constexpr char kEnd[] = "\x1b\\";

TEST(SixelEncoderTest, ATwoColourBandComesOutByteForByte) {
  // Four columns of six rows: red, black, red over black, black. Each column's
  // sixel is '?' plus one bit per row (top row first) of its colour.
  const std::vector<uint8_t> pixels = {
      1, 0, 1, 0,  //
      1, 0, 1, 0,  //
      1, 0, 1, 0,  //
      1, 0, 0, 0,  //
      1, 0, 0, 0,  //
      1, 0, 0, 0,  //
  };
  EXPECT_EQ(EncodeSixel(pixels, 4, 6, SmallPalette()),
            std::string(kStart) + "4;6#0;2;0;0;0#1;2;100;0;0" +  // registers in palette order
                "#0?~w~$#1~?F" +  // red's blank last column is left out
                kEnd);
}

TEST(SixelEncoderTest, RunsLongerThanThreeAreRepeated) {
  // One row: five of entry 2, three of entry 1, two of entry 2. The registers are
  // numbered by palette entry (1 first), whatever the order of the pixels.
  const std::vector<uint8_t> pixels = {2, 2, 2, 2, 2, 1, 1, 1, 2, 2};
  EXPECT_EQ(EncodeSixel(pixels, 10, 1, SmallPalette()),
            std::string(kStart) + "10;1#0;2;100;0;0#1;2;51;25;100" + "#0!5?@@@$#1!5@???@@" + kEnd);
}

TEST(SixelEncoderTest, TallPicturesTakeSeveralBandsAndScaleWholePixels) {
  struct Case {
    std::vector<uint8_t> pixels;
    int width, height, scale;
    std::string body;
  } const cases[] = {
      // Seven rows: a full band, then a band of one row ("@" is the top row alone).
      {{1, 1, 1, 1, 1, 1, 1}, 1, 7, 1, "1;7#0;2;100;0;0#0~-#0@"},
      // Each pixel a 2x2 square: 4x2 pixels, two rows each ('B' = rows 0 and 1).
      {{1, 2}, 2, 1, 2, "4;2#0;2;100;0;0#1;2;51;25;100#0BB$#1??BB"},
      // Scaled by 4 to 4x8: the band break falls inside the second source row.
      {{0, 1}, 1, 2, 4, "4;8#0;2;0;0;0#1;2;100;0;0#0!4N$#1!4o-#1!4B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeSixel(c.pixels, c.width, c.height, SmallPalette(), c.scale),
              std::string(kStart) + c.body + kEnd)
        << c.body;
  }
}

TEST(SixelEncoderTest, NothingForBadSizes) {
  const std::vector<uint8_t> pixels(6, 1);
  EXPECT_EQ(EncodeSixel(pixels, 0, 6, SmallPalette()), "");
  EXPECT_EQ(EncodeSixel(pixels, 2, -3, SmallPalette()), "");
  EXPECT_EQ(EncodeSixel(pixels, 2, 3, SmallPalette(), 0), "");
  EXPECT_EQ(EncodeSixel(pixels, 4, 2, SmallPalette()), "");  // 8 pixels wanted, 6 given
}

}  // namespace
}  // namespace candil
