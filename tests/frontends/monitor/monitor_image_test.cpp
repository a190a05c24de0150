/*
 * Checks how a Screen becomes a picture of pixels and when blinking parts change. The blink
 * functions depend only on a time in milliseconds, so they are tested without a clock. The picture
 * tests set up a Screen, render it into a MonitorImage and compare single pixels, and the cursor
 * is drawn afterwards as a separate step on the finished image.
 */
#include "frontends/monitor/monitor_image.h"

#include <gtest/gtest.h>

namespace candil {
namespace {

TEST(BlinkPhaseTest, FollowsTheSeventyHertzFrames) {
  // Characters: 16 frames shown, 16 hidden; the cursor: 8 and 8 (a frame is 1/70 s).
  const struct {
    // The times lie on both sides of a frame's edge: 114 ms is frame 7 (7.98) and 115 ms is frame
    // 8 (8.05), where the cursor goes out. Frame 16 begins by 229 ms and hides the text, and by
    // 458 ms frame 32 starts the cycle again.
    uint64_t ms;
    bool text_on, cursor_on;
  } cases[] = {
      {0, true, true},    {114, true, true},   {115, true, false}, {228, true, false},
      {229, false, true}, {343, false, false}, {458, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlinkPhaseAt(c.ms), (BlinkPhase{c.text_on, c.cursor_on})) << c.ms << " ms";
  }
}

TEST(BlinkPhaseTest, WaitsUntilTheNextChange) {
  EXPECT_EQ(MsUntilBlinkChange(0, true), 115u);
  EXPECT_EQ(MsUntilBlinkChange(0, false), 229u);
  // At 200 ms the next change is frame 16, at 228.6 ms, so the wait is rounded up to 229 - 200 =
  // 29.
  EXPECT_EQ(MsUntilBlinkChange(200, true), 29u);
  for (uint64_t ms : {0u, 1u, 100u, 114u, 115u, 228u, 1000u, 99999u}) {
    for (bool cursor : {false, true}) {
      const uint64_t wait = MsUntilBlinkChange(ms, cursor);
      ASSERT_GE(wait, 1u);
      // The wait must be exact: one millisecond earlier nothing has changed, and at its end
      // something has. A wait of zero would make a caller spin.
      const BlinkPhase before = BlinkPhaseAt(ms), last = BlinkPhaseAt(ms + wait - 1),
                       after = BlinkPhaseAt(ms + wait);
      if (cursor) {
        EXPECT_NE(before, after) << ms;
        EXPECT_EQ(before, last) << ms;
      } else {
        EXPECT_NE(before.text_on, after.text_on) << ms;
        EXPECT_EQ(before.text_on, last.text_on) << ms;
      }
    }
  }
}

uint32_t PixelAt(const MonitorImage& image, int x, int y) {
  // Pixels are stored row by row from the top left, each as 0xRRGGBB.
  return image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
}

TEST(RenderScreenImageTest, GraphicsScreenThroughItsPalette) {
  Screen screen;
  screen.ShowGraphicsScreen();
  screen.SetPaletteEntry(5, 63, 32, 1);
  screen.SetPaletteEntry(6, 0, 0, 0);
  screen.pixels()[0] = 5;
  screen.pixels()[Screen::kPixels - 1] = 6;
  // Index 321 is one full row of 320 and one more, so x = 1, y = 1.
  screen.pixels()[321] = 1;  // the start-up palette's blue, 0,0,42
  MonitorImage image;
  RenderScreenImage(screen, true, &image);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  // 63 gives 252 | 3 = 255, 32 gives 128 | 2 = 130 (0x82), and 1 gives 4 | 0 = 4.
  EXPECT_EQ(PixelAt(image, 0, 0), 0xFF8204u);  // six bits v as (v << 2) | (v >> 4)
  EXPECT_EQ(PixelAt(image, 319, 199), 0x000000u);
  EXPECT_EQ(PixelAt(image, 1, 1), 0x0000AAu);
}

TEST(RenderScreenImageTest, TextScreenIs640By400) {
  Screen screen;
  MonitorImage image;
  RenderScreenImage(screen, true, &image);
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 400);
  EXPECT_EQ(image.pixels.size(), 640u * 400u);
}

TEST(HasBlinkingTextTest, OnlyForegroundsFrom16On) {
  Screen screen;
  EXPECT_FALSE(HasBlinkingText(screen));
  screen.SetColours(15, 1);
  screen.Put("steady");
  EXPECT_FALSE(HasBlinkingText(screen));
  screen.SetColours(16 + 14, 1);
  screen.Put("!");
  EXPECT_TRUE(HasBlinkingText(screen));
}

// The cursor is the underline of the character cell, in the colour of the character
// under it, and nothing else changes.
TEST(DrawCursorTest, UnderlinesTheCursorCell) {
  Screen screen;
  screen.SetColours(14, 1);  // yellow on blue
  screen.MoveCursor(3, 5);
  screen.Put("x");
  // Put has moved the cursor past the x, so it is brought back onto that cell.
  screen.MoveCursor(3, 5);
  MonitorImage plain;
  RenderScreenImage(screen, true, &plain);
  MonitorImage image = plain;
  DrawCursor(screen, &image);
  int changed = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (PixelAt(image, x, y) == PixelAt(plain, x, y)) continue;
      ++changed;
      EXPECT_EQ(PixelAt(image, x, y), 0xFFFF55u) << x << "," << y;
      EXPECT_TRUE(x >= 32 && x < 40 && (y == 2 * 16 + 13 || y == 2 * 16 + 14)) << x << "," << y;
    }
  }
  EXPECT_GT(changed, 0);
}

TEST(DrawCursorTest, GraphicsCursorIsTheCellsLastLineInTheForeground) {
  Screen screen;
  screen.ShowGraphicsScreen();
  screen.SetForeground(4);
  screen.MoveCursor(2, 40);
  MonitorImage image;
  RenderScreenImage(screen, true, &image);
  DrawCursor(screen, &image);
  // Cells are 8 by 8 on this screen, so row 2 ends at y 15 and column 40 begins at x 312.
  for (int x = 312; x < 320; ++x) EXPECT_EQ(PixelAt(image, x, 15), 0xAA0000u) << x;
  EXPECT_EQ(PixelAt(image, 311, 15), 0u);
  EXPECT_EQ(PixelAt(image, 315, 14), 0u);
}

}  // namespace
}  // namespace candil
