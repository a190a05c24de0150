#include "frontends/window/viewport.h"

#include <gtest/gtest.h>

namespace candil {

void PrintTo(const ViewRect& r, std::ostream* out) {
  *out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

namespace {

TEST(FitImageTest, ScalesByWholeColumnsAndCentres) {
  const struct {
    int window_width, window_height, source_width, source_height;
    bool keep_aspect;
    ViewRect view;
  } cases[] = {
      // The 4:3 tube: 640x400 and 320x200 both fill 640x480 at the smallest size.
      {640, 480, 640, 400, true, {0, 0, 640, 480}},
      {640, 480, 320, 200, true, {0, 0, 640, 480}},
      {1280, 960, 640, 400, true, {0, 0, 1280, 960}},
      // Full HD: three columns per pixel would be too tall, so two, centred.
      {1920, 1080, 640, 400, true, {320, 60, 1280, 960}},
      {1920, 1080, 320, 200, true, {320, 60, 1280, 960}},
      // Square pixels.
      {640, 400, 640, 400, false, {0, 0, 640, 400}},
      {640, 400, 320, 200, false, {0, 0, 640, 400}},
      {1000, 700, 640, 400, false, {180, 150, 640, 400}},
      {1920, 1080, 320, 200, false, {160, 40, 1600, 1000}},
      // Smaller than one pixel per pixel: shrunk to the right shape.
      {400, 300, 640, 400, true, {0, 0, 400, 300}},
      {300, 300, 640, 400, false, {0, 56, 300, 188}},
      {400, 200, 640, 400, true, {66, 0, 267, 200}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        FitImage(c.window_width, c.window_height, c.source_width, c.source_height, c.keep_aspect),
        c.view)
        << c.window_width << "x" << c.window_height << " for " << c.source_width << "x"
        << c.source_height << (c.keep_aspect ? " at 4:3" : " square");
  }
}

// --scale fit: the window filled at any scale, keeping the shape; sharp pixels only
// where the columns come out whole.
TEST(FitImageTest, FitFillsTheWindowKeepingTheShape) {
  const struct {
    int window_width, window_height, source_width;
    bool keep_aspect;
    ViewRect view;
    bool whole_columns;
  } cases[] = {
      {1920, 1080, 640, true, {240, 0, 1440, 1080}, false},  // 2.25 columns a pixel
      {1920, 1080, 320, false, {96, 0, 1728, 1080}, false},
      {1280, 960, 640, true, {0, 0, 1280, 960}, true},  // a whole step anyway
      {640, 800, 320, true, {0, 160, 640, 480}, true},
  };
  for (const auto& c : cases) {
    const int source_height = c.source_width * 400 / 640;
    const ViewRect view = FitImage(c.window_width, c.window_height, c.source_width, source_height,
                                   c.keep_aspect, /*whole_steps=*/false);
    EXPECT_EQ(view, c.view) << c.window_width << "x" << c.window_height;
    EXPECT_EQ(ScalesByWholeColumns(view, c.source_width), c.whole_columns)
        << c.window_width << "x" << c.window_height;
  }
}

TEST(FitImageTest, EmptyWindowGivesNothing) {
  EXPECT_EQ(FitImage(0, 0, 640, 400, true), ViewRect{});
}

TEST(WindowSizeForTest, SizesTheWindowForAScale) {
  int width, height;
  WindowSizeFor(640, 400, true, 2, &width, &height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 960);
  WindowSizeFor(640, 400, false, 1, &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 400);
}

}  // namespace
}  // namespace candil
