#include "console/scrollback_view.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"

namespace candil {
namespace {

// 30 lines through the 24-row window under a title line: the first ones scroll out.
Screen ThirtyLines() {
  Screen screen;
  screen.MoveCursor(25, 1);
  screen.Put("Titulo");
  screen.MoveCursor(1, 1);
  for (int n = 1; n <= 30; ++n) {
    screen.Put("Linea " + std::to_string(n));
    screen.NewLine();
  }
  return screen;
}

TEST(ScrollbackViewTest, TheWindowTurnsBackIntoTheRowsThatScrolledOut) {
  const Screen live = ThirtyLines();
  // Line 30 and the empty row after it stand on rows 23 and 24: lines 1..7 are out.
  ASSERT_EQ(MostScrollback(live), 7);
  EXPECT_EQ(live.scrolled_rows().front().cells[6].ch, '1');

  const Screen oldest = ScrollbackView(live, 100);  // clamped to the oldest
  EXPECT_EQ(oldest.RowText(1), "Linea 1");
  EXPECT_EQ(oldest.RowText(24), "Linea 24");
  EXPECT_EQ(oldest.RowText(25), "Titulo");
  EXPECT_FALSE(oldest.cursor_visible());

  const Screen two_back = ScrollbackView(live, 2);
  EXPECT_EQ(two_back.RowText(1), "Linea 6");
  EXPECT_EQ(two_back.RowText(24), "Linea 29");

  // The live screen is as it was.
  EXPECT_EQ(live.RowText(1), "Linea 8");
  EXPECT_EQ(ScrollbackView(live, 0).RowText(1), "Linea 8");
}

// PgUp and PgDn turn a page of the window less one row; other keys end the scrollback.
TEST(ScrollbackViewTest, PagesTurnWithinWhatThereIs) {
  const Screen live = ThirtyLines();  // 7 rows out, a window of 24
  EXPECT_EQ(TurnScrollback(live, 0, Key::Extended(keys::kPgUp)), 7);
  EXPECT_EQ(TurnScrollback(live, 7, Key::Extended(keys::kPgDn)), 0);
  EXPECT_EQ(TurnScrollback(live, 0, Key::Extended(keys::kPgDn)), 0);
  EXPECT_EQ(TurnScrollback(live, 3, Key::Char('k')), std::nullopt);
  EXPECT_EQ(TurnScrollback(live, 3, Key::Extended(keys::kUp)), std::nullopt);
}

TEST(ScrollbackViewTest, APageIsTheWindowLessOneRow) {
  Screen live;
  for (int n = 1; n <= 80; ++n) {
    live.Put("Linea " + std::to_string(n));
    live.NewLine();
  }
  ASSERT_EQ(MostScrollback(live), 80 - 23);
  EXPECT_EQ(TurnScrollback(live, 0, Key::Extended(keys::kPgUp)), 23);
  EXPECT_EQ(TurnScrollback(live, 23, Key::Extended(keys::kPgUp)), 46);
  EXPECT_EQ(TurnScrollback(live, 46, Key::Extended(keys::kPgDn)), 23);
}

TEST(ScrollbackViewTest, RowsKeepTheirColoursAndBlink) {
  Screen live;
  live.SetColours(14 + 16, 1);  // blinking yellow on blue
  live.Put("Parpadea");
  live.NewLine();
  live.SetColours(7, 0);
  for (int n = 1; n <= 30; ++n) {
    live.Put("Linea " + std::to_string(n));
    live.NewLine();
  }
  const Screen view = ScrollbackView(live, MostScrollback(live));
  ASSERT_EQ(view.RowText(1), "Parpadea");
  EXPECT_EQ(view.cell(1, 1).fg, 14 + 16);
  EXPECT_EQ(view.cell(1, 1).bg, 1);
  EXPECT_EQ(view.cell(2, 1).fg, 7);
}

TEST(ScrollbackViewTest, KeepsTheLastTenThousandRows) {
  Screen screen;
  for (int n = 1; n <= 10100; ++n) {
    screen.Put(std::to_string(n));
    screen.NewLine();
  }
  ASSERT_EQ(screen.scrolled_rows().size(), Screen::kScrollbackRows);
  EXPECT_EQ(ScrollbackView(screen, 50000).RowText(1), std::to_string(10100 - 23 - 10000 + 1));
}

// A game that clears its window at every move: what each clear wiped is kept in order,
// down to the last row written, the title line outside the window left out.
TEST(ScrollbackViewTest, AClearKeepsTheRowsItWipes) {
  Screen screen;
  screen.MoveCursor(25, 1);
  screen.Put("Titulo");
  screen.SetTextWindow(1, 24);
  for (const char* move : {"Camino", "Cocina"}) {
    screen.Put(move);
    screen.NewLine();
    screen.NewLine();
    screen.Put("> norte");
    screen.ClearScreen();
  }
  screen.Put("Faro");
  ASSERT_EQ(MostScrollback(screen), 6);
  const Screen view = ScrollbackView(screen, MostScrollback(screen));
  EXPECT_EQ(view.RowText(1), "Camino");
  EXPECT_EQ(view.RowText(2), "");
  EXPECT_EQ(view.RowText(3), "> norte");
  EXPECT_EQ(view.RowText(4), "Cocina");
  EXPECT_EQ(view.RowText(6), "> norte");
  EXPECT_EQ(view.RowText(7), "Faro");
}

// A picture over the whole screen wipes the text under it: those rows are kept as a
// clear's are, and a picture painted again over blank rows keeps nothing more.
TEST(ScrollbackViewTest, APicturePaintedOverTheWindowKeepsTheRowsItWipes) {
  Screen screen;
  screen.ShowGraphicsScreen();
  screen.SetTextWindow(14, 24);
  screen.Put("La carta dice:");
  screen.NewLine();
  screen.Put("tres toques");
  screen.NewLine();
  screen.NewLine();
  screen.Put("> s");
  screen.PixelsPainted(0, 14 * 8 - 1);  // rows 1..14 only: the window's first
  ASSERT_EQ(MostScrollback(screen), 1);
  EXPECT_EQ(screen.RowText(15), "tres toques") << "the row under the picture stays";
  screen.PixelsPainted(0, Screen::kHeight - 1);
  screen.PixelsPainted(0, Screen::kHeight - 1);
  ASSERT_EQ(MostScrollback(screen), 4);
  const Screen view = ScrollbackView(screen, MostScrollback(screen));
  EXPECT_EQ(view.RowText(14), "La carta dice:");
  EXPECT_EQ(view.RowText(15), "tres toques");
  EXPECT_EQ(view.RowText(16), "");
  EXPECT_EQ(view.RowText(17), "> s");
}

TEST(ScrollbackViewTest, GraphicsRowsKeepTheirFortyColumns) {
  Screen screen;
  screen.ShowGraphicsScreen();
  screen.SetForeground(15);
  for (int n = 1; n <= 30; ++n) {
    screen.Put("Camino " + std::to_string(n));
    screen.NewLine();
  }
  const Screen view = ScrollbackView(screen, MostScrollback(screen));
  EXPECT_EQ(view.kind(), ScreenKind::kGraphics);
  EXPECT_EQ(view.RowText(1), "Camino 1");
  EXPECT_EQ(view.cell(1, 1).fg, 15);
}

}  // namespace
}  // namespace candil
