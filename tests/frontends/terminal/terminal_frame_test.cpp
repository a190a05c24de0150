#include "frontends/terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "console/cp437.h"
#include "console/screen.h"

namespace candil {
namespace {

std::u32string RowOf(const TerminalFrame& frame, int y, int x = 0, int length = -1) {
  std::u32string row;
  const int end = length < 0 ? frame.width : x + length;
  for (int i = x; i < end; ++i) row += frame.at(i, y).ch;
  return row;
}

TEST(TerminalFrameTest, TextScreenShowsCodePage437InItsColours) {
  Screen screen;
  screen.SetColours(14, 1);
  screen.MoveCursor(25, 1);
  screen.Put("T\xA1tulo \xC4\xC4");  // "Título ──" in code page 437
  screen.SetColours(7 + 16, 0);      // blinking light grey
  screen.MoveCursor(3, 79);
  screen.Put(std::string("\xA4\x00", 2));  // ñ, then NUL which the old screen shows blank

  const TerminalFrame frame = ComposeFrame(screen, 80, 25);
  ASSERT_EQ(frame.width, 80);
  ASSERT_EQ(frame.height, 25);
  EXPECT_EQ(RowOf(frame, 24, 0, 9), U"Título ──");
  EXPECT_EQ(frame.at(0, 24).fg, TerminalColour::Text(14));
  EXPECT_EQ(frame.at(0, 24).fg.rgb, (Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(frame.at(0, 24).bg, TerminalColour::Text(1));
  EXPECT_FALSE(frame.at(0, 24).blink);
  EXPECT_EQ(frame.at(78, 2).ch, U'ñ');
  EXPECT_EQ(frame.at(79, 2).ch, U' ');
  EXPECT_TRUE(frame.at(78, 2).blink);
  EXPECT_EQ(frame.at(78, 2).fg, TerminalColour::Text(7));
  EXPECT_FALSE(frame.cursor_shown());
}

TEST(TerminalFrameTest, TextScreenIsCentredOnALargerTerminalWithItsCursor) {
  Screen screen;
  screen.MoveCursor(1, 1);
  screen.Put("Hola");
  screen.MoveCursor(2, 5);
  screen.set_cursor_visible(true);

  const TerminalFrame frame = ComposeFrame(screen, 101, 31);
  EXPECT_EQ(RowOf(frame, 3, 10, 4), U"Hola");  // (101 - 80) / 2, (31 - 25) / 2
  EXPECT_EQ(frame.at(9, 3).ch, U' ');
  EXPECT_EQ(frame.cursor_x, 10 + 4);
  EXPECT_EQ(frame.cursor_y, 3 + 1);
}

TEST(TerminalFrameTest, ATooSmallTerminalGetsOneLineAskingForMore) {
  Screen screen;
  screen.Put("Hola");
  screen.set_cursor_visible(true);
  for (const auto& [width, height] : {std::pair{79, 25}, std::pair{80, 23}, std::pair{20, 3}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const TerminalFrame frame = ComposeFrame(screen, width, height);
    ASSERT_EQ(frame.width, width);
    ASSERT_EQ(frame.height, height);
    const std::u32string request = RowOf(frame, 0);
    EXPECT_EQ(request.substr(0, 16), std::u32string(U"Please enlarge the terminal").substr(0, 16));
    EXPECT_EQ(RowOf(frame, 1), std::u32string(static_cast<std::size_t>(width), U' '));
    EXPECT_FALSE(frame.cursor_shown());
  }
  const std::u32string full = RowOf(ComposeFrame(screen, 79, 25), 0);
  EXPECT_NE(full.find(U"80x24"), std::u32string::npos);
  EXPECT_NE(full.find(U"79x25"), std::u32string::npos);
}

// The usual 80x24 terminal: one row of the text window is left out, never the title.
TEST(TerminalFrameTest, EightyByTwentyFourHidesOneRowOfTheTextWindow) {
  struct Case {
    const char* name;
    int window_top, window_bottom;  // the title line is the row outside the window
    int title_row;
    int cursor_row;
    int last_written;  // rows of the window after it are empty
    int hidden;
  };
  for (const Case& c : {
           Case{"reading, title below", 1, 24, 25, 12, 24, 1},
           Case{"window just cleared", 1, 24, 25, 1, 24, 24},
           Case{"title above", 2, 25, 1, 25, 25, 2},
           Case{"title above, cleared", 2, 25, 1, 2, 25, 25},
           Case{"text still growing down", 1, 24, 25, 12, 12, 24},
           Case{"typing on the empty last row", 1, 24, 25, 24, 23, 1},
           // No row of a one-row window to spare: the row farthest from it goes.
           Case{"a one-row window at the top", 1, 1, 2, 1, 1, 25},
           Case{"a one-row window at the bottom", 25, 25, 24, 25, 25, 1},
       }) {
    SCOPED_TRACE(c.name);
    Screen screen;
    screen.SetTextWindow(c.window_top, c.window_bottom);
    for (int row = 1; row <= Screen::kRows; ++row) {
      if (row != c.title_row && row > c.last_written) continue;
      const std::string text = row == c.title_row ? "Titulo" : "fila " + std::to_string(row);
      for (std::size_t i = 0; i < text.size(); ++i) {
        screen.SetCell(row, static_cast<int>(i) + 1, static_cast<uint8_t>(text[i]));
      }
    }
    screen.MoveCursor(c.cursor_row, 7);
    screen.set_cursor_visible(true);
    EXPECT_EQ(HiddenRow(screen, 24), c.hidden);
    EXPECT_EQ(HiddenRow(screen, 25), 0);

    const TerminalFrame frame = ComposeFrame(screen, 80, 24);
    std::vector<std::u32string> shown;
    for (int y = 0; y < 24; ++y) shown.push_back(RowOf(frame, y, 0, 7));
    std::vector<std::u32string> expected;
    for (int row = 1; row <= Screen::kRows; ++row) {
      if (row == c.hidden) continue;
      const std::string ascii = row == c.title_row     ? "Titulo"
                                : row > c.last_written ? ""
                                                       : "fila " + std::to_string(row);
      std::u32string text(ascii.begin(), ascii.end());
      text.resize(7, U' ');
      expected.push_back(text);
    }
    EXPECT_EQ(shown, expected);
    // The cursor stands where its row is shown.
    const int cursor_y = c.cursor_row - (c.cursor_row > c.hidden ? 2 : 1);
    EXPECT_EQ(frame.cursor_y, cursor_y);
    EXPECT_EQ(frame.cursor_x, 6);
  }
}

// At 80x24 a text row is still exactly one terminal row: the hidden row's pixels go with
// it, so the letters drawn into the picture never smudge the rows beside theirs.
TEST(TerminalFrameTest, EightyByTwentyFourKeepsEveryTextRowOnOneTerminalRow) {
  Screen screen;
  screen.ShowGraphicsScreen();
  screen.SetPaletteEntry(200, 63, 0, 0);
  // The last pixel row red: it is still shown, in the bottom row's lower half.
  for (int x = 0; x < Screen::kWidth; ++x) {
    screen.pixels()[static_cast<std::size_t>((Screen::kHeight - 1) * Screen::kWidth + x)] = 200;
  }
  screen.SetForeground(15);
  screen.MoveCursor(25, 1);
  screen.Put("Camino");
  // White letters on the black picture in the middle of the screen.
  screen.MoveCursor(12, 1);
  screen.Put("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  screen.MoveCursor(3, 1);

  const TerminalFrame frame = ComposeFrame(screen, 80, 24);
  EXPECT_EQ(frame.at(79, 23).ch, kUpperHalfBlock);
  EXPECT_GT(frame.at(79, 23).bg.rgb.r, 0);
  EXPECT_EQ(frame.at(79, 23).fg.rgb.r, 0);
  // The title row keeps its text, on the last row; the window's empty bottom row is out.
  EXPECT_EQ(HiddenRow(screen, 24), 24);
  EXPECT_EQ(frame.at(0, 23).ch, U'C');
  EXPECT_EQ(frame.at(2, 23).ch, U'a');
  // Row 12 is terminal row 11; the rows above and below it stay black.
  EXPECT_EQ(frame.at(0, 11).ch, U'W');
  for (int y : {10, 12}) {
    for (int x = 0; x < 80; ++x) {
      ASSERT_EQ(frame.at(x, y).fg.rgb, (Rgb{0, 0, 0})) << x << "," << y;
      ASSERT_EQ(frame.at(x, y).bg.rgb, (Rgb{0, 0, 0})) << x << "," << y;
    }
  }
}

TEST(TerminalFrameTest, GraphicsScreenShowsHalfBlocksWithTheTextOverThem) {
  Screen screen;
  screen.ShowGraphicsScreen();
  screen.SetPaletteEntry(200, 63, 0, 0);  // red
  screen.SetPaletteEntry(201, 0, 0, 63);  // blue
  // Pixel rows 0..3 red and 4..7 blue in the first text row, so that the terminal
  // cells under it show red above blue; below it the picture is black.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 320; ++x) {
      screen.pixels()[static_cast<std::size_t>(y * Screen::kWidth + x)] = y < 4 ? 200 : 201;
    }
  }
  screen.MoveCursor(3, 2);
  screen.SetForeground(15);
  screen.Put("\xA4");  // ñ at text cell (3, 2)

  const TerminalFrame frame = ComposeFrame(screen, 80, 25);
  const TerminalCell& corner = frame.at(79, 0);
  EXPECT_EQ(corner.ch, kUpperHalfBlock);
  EXPECT_EQ(corner.fg.rgb, (Rgb{255, 0, 0}));
  EXPECT_EQ(corner.bg.rgb, (Rgb{0, 0, 255}));
  EXPECT_EQ(corner.fg.vga, -1);
  // The text cell covers terminal columns 2 and 3 of row 2.
  EXPECT_EQ(frame.at(2, 2).ch, U'ñ');
  EXPECT_EQ(frame.at(2, 2).fg.rgb, (Rgb{255, 255, 255}));
  EXPECT_EQ(frame.at(2, 2).bg.rgb, (Rgb{0, 0, 0}));
  EXPECT_EQ(frame.at(3, 2).ch, U' ');
  // Beside it the picture, one colour there: a blank, as the terminal copies it.
  const TerminalColour black = TerminalColour::Picture(Rgb{0, 0, 0});
  for (int x : {1, 4}) EXPECT_EQ(frame.at(x, 2), (TerminalCell{U' ', black, black, false})) << x;
  EXPECT_EQ(frame.at(1, 0).ch, kUpperHalfBlock);
}

TEST(TerminalFrameTest, GraphicsScreenGrowsByWholeStepsOnALargerTerminal) {
  Screen screen;
  screen.ShowGraphicsScreen();
  screen.SetPaletteEntry(200, 0, 63, 0);
  screen.pixels()[0] = 200;  // one pixel: at twice the size it fills half a cell
  screen.MoveCursor(1, 1);
  screen.SetForeground(15);
  screen.MoveCursor(2, 1);
  screen.Put("A");
  screen.set_cursor_visible(true);

  // 170x52: twice 80x25 fits (160x50), centred at (5, 1).
  const TerminalFrame frame = ComposeFrame(screen, 170, 52);
  EXPECT_EQ(frame.at(4, 1).ch, U' ');  // outside the picture
  EXPECT_EQ(frame.at(5, 1).ch, kUpperHalfBlock);
  // Each output pixel is a 2x2 box: the one green pixel gives a quarter of its green.
  EXPECT_EQ(frame.at(5, 1).fg.rgb, (Rgb{0, 64, 0}));
  // Text cell (2, 1) covers columns 5..8 and rows 3..4; its character stands second.
  EXPECT_EQ(RowOf(frame, 3, 5, 4), U" A  ");
  EXPECT_EQ(RowOf(frame, 4, 5, 4), U"    ");
  EXPECT_EQ(frame.at(9, 3).fg, TerminalColour::Picture(Rgb{0, 0, 0}));  // the picture again
  EXPECT_EQ(frame.cursor_y, 3);
  EXPECT_EQ(frame.cursor_x, 5 + 4 + 1);  // after the A: text cell (2, 2)
}

TEST(TerminalFrameTest, ASixelPictureGetsItsAreaBlankAndTheCursorHidden) {
  Screen screen;
  screen.ShowGraphicsScreen();
  screen.Put("A");
  screen.set_cursor_visible(true);
  const CellArea area = GraphicsArea(170, 52);
  EXPECT_EQ(area.left, 5);
  EXPECT_EQ(area.top, 1);
  EXPECT_EQ(area.width, 160);
  EXPECT_EQ(area.height, 50);

  TerminalFrame frame = ComposeFrame(screen, 170, 52);
  frame.at(0, 0).ch = U'x';  // outside the area: kept
  BlankArea(frame, area);
  EXPECT_EQ(frame.at(0, 0).ch, U'x');
  for (const auto& [x, y] : {std::pair{5, 1}, {6, 1}, {164, 50}}) {
    EXPECT_EQ(frame.at(x, y), TerminalCell{}) << x << "," << y;
  }
  EXPECT_FALSE(frame.cursor_shown());
}

TEST(TerminalFrameTest, TheQuestionCoversTheBottomRowAndTakesTheCursor) {
  Screen screen;
  TerminalFrame frame = ComposeFrame(screen, 90, 30);
  OverlayBottomLines(frame, {Utf8ToCp437("¿Seguro? (s/n)")}, true);
  EXPECT_EQ(RowOf(frame, 29, 0, 15), U"¿Seguro? (s/n) ");
  EXPECT_EQ(frame.at(89, 29).bg, TerminalColour::Text(7));
  EXPECT_EQ(frame.at(0, 29).fg, TerminalColour::Text(0));
  EXPECT_EQ(frame.cursor_x, 14);
  EXPECT_EQ(frame.cursor_y, 29);
}

TEST(TerminalFrameTest, NoticesTakeTheBottomRowsAndLeaveTheCursor) {
  Screen screen;
  screen.MoveCursor(3, 4);
  TerminalFrame frame = ComposeFrame(screen, 80, 25);
  const int cursor_x = frame.cursor_x, cursor_y = frame.cursor_y;
  OverlayBottomLines(frame, {"Guardado.", Utf8ToCp437("Segunda línea")}, false);
  EXPECT_EQ(RowOf(frame, 23, 0, 10), U"Guardado. ");
  EXPECT_EQ(RowOf(frame, 24, 0, 14), U"Segunda línea ");
  EXPECT_EQ(frame.at(79, 23).bg, TerminalColour::Text(7));
  EXPECT_EQ(frame.cursor_x, cursor_x);
  EXPECT_EQ(frame.cursor_y, cursor_y);

  // More lines than rows: the last ones are seen.
  TerminalFrame small(10, 2);
  OverlayBottomLines(small, {"uno", "dos", "tres"}, false);
  EXPECT_EQ(RowOf(small, 0, 0, 3), U"dos");
  EXPECT_EQ(RowOf(small, 1, 0, 4), U"tres");
}

// A question longer than the terminal is wide goes on as many rows as it needs, the
// words kept whole: its end ("(s/n)") must be seen before it can be answered.
TEST(TerminalFrameTest, ALongQuestionWrapsOntoTheRowsItNeeds) {
  Screen screen;
  TerminalFrame frame = ComposeFrame(screen, 80, 24);
  const std::string command(70, 'x');
  OverlayBottomLines(frame, {"El juego quiere ejecutar: " + command + "; rm -rf victima (s/n)"},
                     true);
  EXPECT_EQ(RowOf(frame, 21, 0, 26), U"El juego quiere ejecutar: ");
  EXPECT_EQ(RowOf(frame, 22, 0, 79), std::u32string(70, U'x') + U"; rm -rf ");
  EXPECT_EQ(RowOf(frame, 23, 0, 14), U"victima (s/n) ");
  EXPECT_EQ(frame.cursor_x, 13);
  EXPECT_EQ(frame.cursor_y, 23);

  // A notice's own line ends are kept; a word wider than a row is cut.
  TerminalFrame narrow(10, 5);
  OverlayBottomLines(narrow, {"uno\ndos", std::string(12, 'y')}, false);
  EXPECT_EQ(RowOf(narrow, 1, 0, 3), U"uno");
  EXPECT_EQ(RowOf(narrow, 2, 0, 3), U"dos");
  EXPECT_EQ(RowOf(narrow, 3, 0, 10), std::u32string(10, U'y'));
  EXPECT_EQ(RowOf(narrow, 4, 0, 3), U"yy ");
}

}  // namespace
}  // namespace candil
