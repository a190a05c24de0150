#include "frontends/terminal/halfblock_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace candil {
namespace {

// A palette whose entry i is grey level i * 4 (6 bits: i), so that a mean of
// indices is easy to work out by hand: index 63 is 255, index 0 is 0.
std::array<uint8_t, 768> GreyPalette() {
  std::array<uint8_t, 768> palette{};
  for (int i = 0; i < 64; ++i) {
    palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = static_cast<uint8_t>(i);
  }
  return palette;
}

std::vector<int> Reds(const std::vector<Rgb>& colours) {
  std::vector<int> reds;
  for (const Rgb& c : colours) reds.push_back(c.r);
  return reds;
}

TEST(HalfblockScalerTest, FourByFourBoxesAverageTheirSixteenPixels) {
  // 8x4 pixels to 2x1: the left box is all white, the right box has 4 of its 16
  // pixels white (a column), so 255 * 4 / 16.
  const std::vector<uint8_t> pixels = {
      63, 63, 63, 63, 63, 0, 0, 0,  //
      63, 63, 63, 63, 63, 0, 0, 0,  //
      63, 63, 63, 63, 63, 0, 0, 0,  //
      63, 63, 63, 63, 63, 0, 0, 0,  //
  };
  const std::vector<Rgb> out = ScalePicture(pixels, 8, 4, GreyPalette(), 2, 1);
  EXPECT_EQ(Reds(out), (std::vector<int>{255, 64}));
}

TEST(HalfblockScalerTest, SizesThatDoNotDivideShareTheEdgePixels) {
  // Three pixels to two: the middle pixel counts half for each output pixel, so each
  // output is (2 * outer + middle) / 3.
  const std::vector<uint8_t> pixels = {63, 0, 30};
  const std::vector<Rgb> out = ScalePicture(pixels, 3, 1, GreyPalette(), 2, 1);
  const int outer_left = 255, middle = 0, outer_right = 30 * 4 + 30 / 16;
  EXPECT_EQ(Reds(out), (std::vector<int>{(2 * outer_left + middle + 1) / 3,
                                         (2 * outer_right + middle + 1) / 3}));
}

TEST(HalfblockScalerTest, ALargerSizeSpreadsEachPixel) {
  const std::vector<uint8_t> pixels = {63, 0};
  const std::vector<Rgb> out = ScalePicture(pixels, 2, 1, GreyPalette(), 4, 2);
  EXPECT_EQ(Reds(out), (std::vector<int>{255, 255, 0, 0, 255, 255, 0, 0}));
}

TEST(HalfblockScalerTest, TheFullScreenComesToEightyByFiftyInColour) {
  // The whole 320x200 screen, one coloured 4x4 box at output pixel (79, 49) and one
  // pixel off a box boundary, in palette colours rather than greys.
  std::vector<uint8_t> pixels(320 * 200, 0);
  std::array<uint8_t, 768> palette{};
  palette[3 * 9 + 0] = 63;  // entry 9: pure red
  palette[3 * 7 + 2] = 63;  // entry 7: pure blue
  for (int y = 196; y < 200; ++y) {
    for (int x = 316; x < 320; ++x) pixels[static_cast<std::size_t>(y * 320 + x)] = 9;
  }
  pixels[5 * 320 + 6] = 7;  // lands in output pixel (1, 1), 1 of 16
  const std::vector<Rgb> out = ScalePicture(pixels, 320, 200, palette, 80, 50);
  ASSERT_EQ(out.size(), 80u * 50u);
  EXPECT_EQ(out[49 * 80 + 79], (Rgb{255, 0, 0}));
  EXPECT_EQ(out[1 * 80 + 1], (Rgb{0, 0, 16}));  // 255 / 16, rounded
  EXPECT_EQ(out[0], (Rgb{0, 0, 0}));
}

TEST(HalfblockScalerTest, BadSizesGiveNothing) {
  const std::vector<uint8_t> pixels = {1, 2, 3};
  EXPECT_TRUE(ScalePicture(pixels, 2, 2, GreyPalette(), 1, 1).empty());  // too few pixels
  EXPECT_TRUE(ScalePicture(pixels, 3, 1, GreyPalette(), 0, 1).empty());
  EXPECT_TRUE(ScalePicture(pixels, 0, 1, GreyPalette(), 1, 1).empty());
}

}  // namespace
}  // namespace candil
