/*
 * Compares a screen with its high-contrast copy: text cells must come out in pure black and white
 * with the original left as it was, while a graphics screen keeps its pixels and palette.
 */
#include "console/high_contrast.h"

#include <gtest/gtest.h>

namespace candil {
namespace {

TEST(HighContrastTest, EveryPairBecomesWhiteOnBlackOrBlackOnWhite) {
  // In each visible pair the lighter colour turns white and the other black, so blue on cyan
  // becomes black on white. Adding 16 to the foreground makes it blink, and that survives the
  // change. Equal colours must stay equal, or hidden text would appear.
  const struct {
    const char* name;
    int fg, bg;
    int shown_fg, shown_bg;
  } cases[] = {
      {"grey on black", 7, 0, 15, 0},
      {"yellow on blue, a title bar", 14, 1, 15, 0},
      {"dark grey on black", 8, 0, 15, 0},
      {"black on grey, reversed", 0, 7, 0, 15},
      {"blue on cyan", 1, 3, 0, 15},
      {"blinking light red on black blinks", 16 + 12, 0, 16 + 15, 0},
      {"blinking black on white blinks", 16 + 0, 15, 16 + 0, 15},
      {"red on red, hidden, stays hidden", 4, 4, 0, 0},
  };
  for (const auto& c : cases) {
    Screen screen;
    screen.SetColours(c.fg, c.bg);
    screen.Put("a");
    const Screen shown = HighContrastCopy(screen);
    EXPECT_EQ(shown.cell(1, 1), (Cell{'a', uint8_t(c.shown_fg), uint8_t(c.shown_bg)})) << c.name;
    EXPECT_EQ(screen.cell(1, 1), (Cell{'a', uint8_t(c.fg), uint8_t(c.bg)})) << c.name;
  }
}

TEST(HighContrastTest, PicturesStayAsTheyAre) {
  Screen screen;
  screen.ShowGraphicsScreen();
  screen.SetPaletteEntry(3, 10, 20, 30);
  screen.pixels()[100] = 3;
  // The text uses the same palette entry as the picture's pixel, so recolouring that entry for the
  // text would alter the picture too.
  screen.SetForeground(3);
  screen.Put("Camino");
  const Screen shown = HighContrastCopy(screen);
  EXPECT_EQ(shown.pixels(), screen.pixels());
  EXPECT_EQ(shown.palette(), screen.palette());
}

}  // namespace
}  // namespace candil
