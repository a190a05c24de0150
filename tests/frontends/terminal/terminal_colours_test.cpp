#include "frontends/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <set>

#include "console/screen.h"

namespace candil {
namespace {

struct TextColourCase {
  int vga;
  Rgb rgb;
  int ansi;
};

// The 16 colours as the VGA showed them, and the terminal's number for each.
constexpr TextColourCase kTextColours[] = {
    {0, {0x00, 0x00, 0x00}, 0},   {1, {0x00, 0x00, 0xAA}, 4},   {2, {0x00, 0xAA, 0x00}, 2},
    {3, {0x00, 0xAA, 0xAA}, 6},   {4, {0xAA, 0x00, 0x00}, 1},   {5, {0xAA, 0x00, 0xAA}, 5},
    {6, {0xAA, 0x55, 0x00}, 3},   {7, {0xAA, 0xAA, 0xAA}, 7},   {8, {0x55, 0x55, 0x55}, 8},
    {9, {0x55, 0x55, 0xFF}, 12},  {10, {0x55, 0xFF, 0x55}, 10}, {11, {0x55, 0xFF, 0xFF}, 14},
    {12, {0xFF, 0x55, 0x55}, 9},  {13, {0xFF, 0x55, 0xFF}, 13}, {14, {0xFF, 0xFF, 0x55}, 11},
    {15, {0xFF, 0xFF, 0xFF}, 15},
};

TEST(TerminalColoursTest, TextColoursHaveTheirVgaValuesAndTerminalNumbers) {
  for (const TextColourCase& c : kTextColours) {
    SCOPED_TRACE(c.vga);
    EXPECT_EQ(VgaTextRgb(c.vga), c.rgb);
    EXPECT_EQ(AnsiColourOfVga(c.vga), c.ansi);
    // A text colour must come out as itself on a 16-colour terminal, not a neighbour.
    EXPECT_EQ(NearestAnsi16(c.rgb), c.ansi);
    // Blinking colours 16..31 are the same colours.
    EXPECT_EQ(VgaTextRgb(c.vga + 16), c.rgb);
  }
}

TEST(TerminalColoursTest, PictureColoursGoToTheNearestTerminalColour) {
  struct Case {
    Rgb rgb;
    int ansi16;
    int xterm256;
  };
  const Case cases[] = {
      {{0x00, 0x00, 0x00}, 0, 16},  // black: the cube's corner, not theme colour 0
      {{0xFF, 0xFF, 0xFF}, 15, 231}, {{0xB0, 0x10, 0x08}, 1, 124},  // dark red: cube (3,0,0)
      {{0x30, 0x30, 0x30}, 8, 236},  // dark grey: the grey ramp beats the cube
      {{0x20, 0x40, 0xF0}, 12, 21},  // vivid blue: cube (0,0,5), as saturated as it
      {{0xA0, 0x50, 0x08}, 3, 130},  // brown stays brown, not dark yellow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.rgb.r} << "," << int{c.rgb.g} << "," << int{c.rgb.b});
    EXPECT_EQ(NearestAnsi16(c.rgb), c.ansi16);
    EXPECT_EQ(NearestXterm256(c.rgb), c.xterm256);
  }
}

// With few colours, a shade between two of them comes out as a pattern of both over
// each 4x4 block; a colour the terminal has stays itself everywhere.
TEST(TerminalColoursTest, FewColoursDitherBetweenTheTwoNearest) {
  struct Case {
    const char* name;
    Rgb rgb;
    int colours;
    std::set<int> expected;
  };
  for (const Case& c : {
           Case{"VGA red, 16", {0xAA, 0x00, 0x00}, 16, {1}},
           Case{"VGA white, 16", {0xFF, 0xFF, 0xFF}, 16, {15}},
           Case{"between the greys, 16", {0x7F, 0x7F, 0x7F}, 16, {7, 8}},
           // Dark grey on a terminal of 8 is black and light grey, not black alone.
           Case{"dark grey, 8", {0x55, 0x55, 0x55}, 8, {0, 7}},
           Case{"black, 8", {0x00, 0x00, 0x00}, 8, {0}},
       }) {
    std::set<int> seen;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) seen.insert(PictureColourNumber(c.rgb, c.colours, x, y));
    }
    EXPECT_EQ(seen, c.expected) << c.name;
    // The pattern repeats every four pixels.
    EXPECT_EQ(PictureColourNumber(c.rgb, c.colours, 1, 2),
              PictureColourNumber(c.rgb, c.colours, 5, 6))
        << c.name;
  }
  // 256 colours are close enough: no pattern.
  EXPECT_EQ(PictureColourNumber({0x7F, 0x7F, 0x7F}, 256, 0, 0),
            PictureColourNumber({0x7F, 0x7F, 0x7F}, 256, 3, 1));
}

// The shades of the bundled adventure's night scene (its sky, grass and clouds): dark
// and little saturated, they once came out grey at 256 colours, and as a noise of
// unrelated colours at 8. Whatever the terminal, the sky must show blue and nothing
// green or red, the grass green, and the clouds only greys.
TEST(TerminalColoursTest, PictureShadesKeepTheirHueAtEveryDepth) {
  enum Hue { kBlue, kGreen, kGrey };
  struct Case {
    const char* name;
    Rgb rgb;
    Hue hue;
  };
  // Which hue a colour of the 256-colour palette (16..255) has, by its dominant channel.
  auto hue_of_256 = [](int n) {
    if (n >= 232) return kGrey;
    const int i = n - 16, r = i / 36, g = i / 6 % 6, b = i % 6;
    if (r == g && g == b) return kGrey;
    if (b > r && b > g) return kBlue;
    return g > r && g > b ? kGreen : static_cast<Hue>(-1);
  };
  // The terminal numbers (0..15) of each hue: VGA blue 1 and 9, green 2 and 10.
  auto hue_of_16 = [](int ansi) {
    switch (ansi) {
      case 4:
      case 12:
        return kBlue;
      case 2:
      case 10:
        return kGreen;
      case 0:
      case 7:
      case 8:
      case 15:
        return kGrey;
      default:
        return static_cast<Hue>(-1);
    }
  };
  for (const Case& c : {Case{"night sky", {19, 22, 46}, kBlue}, Case{"grass", {44, 73, 32}, kGreen},
                        Case{"clouds", {58, 58, 61}, kGrey}}) {
    EXPECT_EQ(hue_of_256(PictureColourNumber(c.rgb, 256, 0, 0)), c.hue) << c.name;
    for (int colours : {16, 8}) {
      std::set<int> seen;
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) seen.insert(PictureColourNumber(c.rgb, colours, x, y));
      }
      bool hue_shown = false;
      for (int ansi : seen) {
        const Hue hue = hue_of_16(ansi);
        // Black shades a colour darker without changing it; nothing else may join in.
        EXPECT_TRUE(hue == c.hue || ansi == 0) << c.name << " at " << colours << ": " << ansi;
        hue_shown = hue_shown || hue == c.hue;
      }
      EXPECT_TRUE(hue_shown) << c.name << " at " << colours;
    }
  }
}

TEST(TerminalColoursTest, IndexedEscapesNameTheColoursByNumber) {
  EXPECT_EQ(IndexedColourSgr(196, 17, false, 256), "\x1b[0;38;5;196;48;5;17m");
  EXPECT_EQ(IndexedColourSgr(3, 12, true, 16), "\x1b[0;33;104;5m");
  EXPECT_EQ(IndexedColourSgr(15, 0, false, 16), "\x1b[0;97;40m");
}

TEST(TerminalColoursTest, PaletteEntriesWidenSixBitsToEight) {
  std::array<uint8_t, 768> palette{};
  palette[3 * 5 + 0] = 63;
  palette[3 * 5 + 1] = 42;
  palette[3 * 5 + 2] = 1;
  EXPECT_EQ(PaletteEntryRgb(palette, 5), (Rgb{255, 170, 4}));
  EXPECT_EQ(PaletteEntryRgb(palette, 4), (Rgb{0, 0, 0}));
  // The start-up palette's first 16 entries are the text colours.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(PaletteEntryRgb(VgaStartPalette(), i), VgaTextRgb(i)) << i;
}

TEST(TerminalColoursTest, TrueColourEscapeResetsThenSetsBothColours) {
  EXPECT_EQ(TrueColourSgr({0xFF, 0xFF, 0x55}, {0x00, 0x00, 0xAA}, false),
            "\x1b[0;38;2;255;255;85;48;2;0;0;170m");
  EXPECT_EQ(TrueColourSgr({1, 2, 3}, {4, 5, 6}, true), "\x1b[0;38;2;1;2;3;48;2;4;5;6;5m");
}

}  // namespace
}  // namespace candil
