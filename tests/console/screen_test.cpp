/*
 * Drives a Screen call by call and checks its cells, cursor, window, palette and pixels. Rows and
 * columns count from 1, and the text window governs where the cursor may go and which rows scroll.
 * A filled row leaves a wrap pending until more text or a line end comes. Calls with values out of
 * range must fail with kIllegalFunctionCall and leave the state as it was. Recorder listens to a
 * Screen and notes the rows reported to it, so that their order and their text at that moment can
 * be compared.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "console/fonts.h"
#include "core/errors.h"
#include "support/error_code_of.h"

namespace candil {
namespace {

using testing::CodeOf;

void ExpectIllegal(const std::function<void()>& call) {
  EXPECT_EQ(CodeOf(call), ErrorCode::kIllegalFunctionCall);
}

struct ColourCase {
  const char* name;
  bool graphics;
  std::function<void(Screen&)> call;
  bool ok;
};

TEST(ScreenTest, ColourRangesPerScreenKind) {
  // A text screen takes foregrounds 0..31 and backgrounds 0..15. A graphics screen takes
  // foregrounds 0..255 through SetForeground but refuses SetColours, even for 0 on 0.
  const std::vector<ColourCase> cases = {
      {"text 31 on 15", false, [](Screen& s) { s.SetColours(31, 15); }, true},
      {"text 0 on 0", false, [](Screen& s) { s.SetColours(0, 0); }, true},
      {"text fg 32", false, [](Screen& s) { s.SetColours(32, 0); }, false},
      {"text fg -1", false, [](Screen& s) { s.SetColours(-1, 0); }, false},
      {"text bg 16", false, [](Screen& s) { s.SetColours(7, 16); }, false},
      {"text bg -1", false, [](Screen& s) { s.SetColours(7, -1); }, false},
      {"text fg only 31", false, [](Screen& s) { s.SetForeground(31); }, true},
      {"text fg only 32", false, [](Screen& s) { s.SetForeground(32); }, false},
      {"graphics 7 on 0", true, [](Screen& s) { s.SetColours(7, 0); }, false},
      {"graphics 0 on 0", true, [](Screen& s) { s.SetColours(0, 0); }, false},
      {"graphics fg 255", true, [](Screen& s) { s.SetForeground(255); }, true},
      {"graphics fg 256", true, [](Screen& s) { s.SetForeground(256); }, false},
      {"graphics fg -1", true, [](Screen& s) { s.SetForeground(-1); }, false},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    if (c.graphics) screen.ShowGraphicsScreen();
    if (c.ok) {
      c.call(screen);
    } else {
      // Both colours are saved first, since a refused call must leave the pair alone even when
      // just one value is bad, as in 7 on 16.
      const int fg = screen.foreground(), bg = screen.background();
      ExpectIllegal([&] { c.call(screen); });
      EXPECT_EQ(screen.foreground(), fg);
      EXPECT_EQ(screen.background(), bg);
    }
  }
}

TEST(ScreenTest, CursorAndWindowLimits) {
  struct Case {
    int top, bottom;
    bool graphics;
    int row, column;
    bool ok;
  };
  // A move may go to a row of the window or to row 25 under it, but not to row 1 above a window or
  // row 11 below one that ends at 10. The last column is 80 in text and 40 in graphics.
  const std::vector<Case> cases = {
      {1, 24, false, 24, 80, true},  {1, 24, false, 25, 1, true},  // the bottom title row
      {1, 24, false, 25, 81, false}, {1, 24, false, 0, 1, false},
      {1, 24, false, 1, 0, false},   {2, 25, false, 1, 1, false},  // above the window
      {5, 10, false, 11, 1, false},  {5, 10, false, 10, 1, true},
      {1, 24, true, 1, 40, true},    {1, 24, true, 1, 41, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.top << ".." << c.bottom << " move " << c.row << "," << c.column);
    Screen screen;
    if (c.graphics) screen.ShowGraphicsScreen();
    // Has to follow the switch to graphics, which would set the window back to 1..24.
    screen.SetTextWindow(c.top, c.bottom);
    if (c.ok) {
      screen.MoveCursor(c.row, c.column);
      EXPECT_EQ(std::make_pair(screen.cursor_row(), screen.cursor_column()),
                std::make_pair(c.row, c.column));
    } else {
      ExpectIllegal([&] { screen.MoveCursor(c.row, c.column); });
      EXPECT_EQ(screen.cursor_row(), c.top);
    }
  }

  // A window may be a single row, but it must lie within 1..25 and not end before it starts.
  const std::vector<std::tuple<int, int, bool>> windows = {
      {1, 25, true}, {25, 25, true}, {0, 5, false}, {5, 4, false}, {3, 26, false}};
  for (const auto& [first, last, ok] : windows) {
    Screen screen;
    // Away from the corner, so that both the jump to a new window's first cell and the lack of one
    // can be seen.
    screen.MoveCursor(7, 9);
    if (ok) {
      screen.SetTextWindow(first, last);
      EXPECT_EQ(screen.cursor_row(), first);
      EXPECT_EQ(screen.cursor_column(), 1);
    } else {
      // The bindings are copied into captures of their own because C++17 lambdas cannot capture
      // structured bindings.
      ExpectIllegal([&, first = first, last = last] { screen.SetTextWindow(first, last); });
      EXPECT_EQ(screen.window_top(), 1);
      EXPECT_EQ(screen.cursor_row(), 7);
    }
  }
}

TEST(ScreenTest, WindowScrollsAloneInTheBackgroundColour) {
  Screen screen;
  screen.Put("TITULO");
  screen.NewLine();
  screen.SetTextWindow(2, 25);
  for (int i = 0; i < 30; ++i) {
    screen.Put("linea " + std::to_string(i));
    // Set just before the last scroll, so only the row which that scroll opens gets background 1;
    // the row above keeps 0.
    if (i == 29) screen.SetColours(7, 1);
    screen.NewLine();
  }
  EXPECT_EQ(screen.RowText(1), "TITULO");
  EXPECT_EQ(screen.RowText(24), "linea 29");
  EXPECT_EQ(screen.RowText(2), "linea 7");
  EXPECT_EQ(screen.RowText(25), "");
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.cell(25, 80).bg, 1);
  EXPECT_EQ(screen.cell(24, 80).bg, 0);
}

TEST(ScreenTest, TextRunsOnOverRowEnds) {
  Screen screen;
  screen.Put(std::string(85, 'x'));
  EXPECT_EQ(screen.RowText(1), std::string(80, 'x'));
  EXPECT_EQ(screen.RowText(2), "xxxxx");
  EXPECT_EQ(screen.cursor_column(), 6);

  // A row filled to its end and then ended gives no empty row.
  Screen full;
  // The wrap waits after the 80th character. NewLine uses it up instead of adding to it, so the z
  // lands on row 2 and not on row 3.
  full.Put(std::string(80, 'y'));
  EXPECT_TRUE(full.wrap_pending());
  EXPECT_EQ(full.columns_left(), 0);
  full.NewLine();
  EXPECT_EQ(full.cursor_row(), 2);
  full.Put("z");
  EXPECT_EQ(full.RowText(2), "z");

  // The bottom-right cell of a title row is written without scrolling anything.
  Screen corner;
  corner.Put("arriba");
  corner.MoveCursor(25, 80);
  corner.Put("X");
  EXPECT_EQ(corner.cell(25, 80).ch, 'X');
  EXPECT_EQ(corner.RowText(1), "arriba");
}

TEST(ScreenTest, LineBreaksInsideTextEndLines) {
  // CR LF has to count as one break, or "dos" would land on row 3.
  for (const std::string text : {"uno\r\ndos", "uno\ndos", "uno\rdos"}) {
    Screen screen;
    screen.Put(text);
    EXPECT_EQ(screen.RowText(1), "uno");
    EXPECT_EQ(screen.RowText(2), "dos");
    EXPECT_EQ(screen.RowText(3), "");
  }
}

TEST(ScreenTest, ClearScreenBlanksAllRowsInTheBackground) {
  Screen screen;
  screen.Put("fuera");
  screen.SetTextWindow(3, 10);
  screen.Put("dentro");
  screen.SetColours(14, 4);
  // Clearing reaches past the window 3..10 to the whole screen, but the cursor goes home to the
  // window's first row.
  screen.ClearScreen();
  EXPECT_EQ(screen.RowText(1), "");
  EXPECT_EQ(screen.RowText(3), "");
  EXPECT_EQ(screen.cell(1, 1).bg, 4);
  EXPECT_EQ(screen.cell(25, 80).bg, 4);
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(ScreenTest, SwitchesClearOnlyWhenTheKindChanges) {
  Screen screen;
  screen.SetTextWindow(2, 25);
  screen.MoveCursor(10, 10);
  screen.Put("texto");
  // A change of kind undoes what was set above: the window goes back to 1..24 and the cursor to
  // its top.
  screen.ShowGraphicsScreen();
  EXPECT_EQ(screen.kind(), ScreenKind::kGraphics);
  EXPECT_EQ(screen.columns(), 40);
  EXPECT_EQ(screen.window_top(), 1);
  EXPECT_EQ(screen.window_bottom(), 24);
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.RowText(10), "");

  screen.SetPaletteEntry(1, 63, 0, 0);
  screen.Put("dibujo");
  screen.ShowGraphicsScreen();  // already shown: nothing happens
  EXPECT_EQ(screen.RowText(1), "dibujo");
  // Entries take three bytes each, so index 3 is the first component of entry 1.
  EXPECT_EQ(screen.palette()[3], 63);

  screen.ShowTextScreen();
  EXPECT_EQ(screen.kind(), ScreenKind::kText);
  EXPECT_EQ(screen.columns(), 80);
  EXPECT_EQ(screen.RowText(1), "");
  screen.ShowGraphicsScreen();  // a new mode set brings the start palette back
  EXPECT_EQ(screen.palette(), VgaStartPalette());
}

TEST(ScreenTest, GraphicsTextIsDrawnIntoThePixels) {
  Screen screen;
  screen.ShowGraphicsScreen();
  // Drawing the A writes just 14 and 0, so a 9 marks a pixel that was left alone.
  std::fill(screen.pixels().begin(), screen.pixels().end(), 9);  // a picture
  screen.SetForeground(14);
  screen.MoveCursor(2, 3);
  screen.Put("A");
  const uint8_t* glyph = Font8x8Glyph('A');
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Row 2, column 3 starts at pixel y = 8, x = 16. The highest bit of a glyph byte is its
      // leftmost pixel, and clear bits are painted 0, so the picture does not show through the
      // cell.
      const uint8_t expected = (glyph[y] & (0x80 >> x)) ? 14 : 0;
      ASSERT_EQ(screen.pixels()[(8 + y) * 320 + 16 + x], expected) << x << "," << y;
    }
  }
  EXPECT_EQ(screen.pixels()[8 * 320 + 24], 9);  // the next cell keeps the picture
  EXPECT_EQ(screen.cell(2, 3).ch, 'A');
  EXPECT_EQ(screen.cell(2, 3).fg, 14);

  // Scrolling moves the window's pixel rows and blanks the last one.
  screen.SetTextWindow(2, 24);
  screen.MoveCursor(24, 1);
  screen.NewLine();
  EXPECT_EQ(screen.RowText(1), "");
  EXPECT_EQ(screen.pixels()[0], 9);                  // row 1 is outside the window
  EXPECT_EQ(screen.pixels()[(8 + 1) * 320 + 3], 9);  // row 2 now holds row 3's pixels
  EXPECT_EQ(screen.pixels()[(23 * 8) * 320], 0);
}

TEST(ScreenTest, APictureTakesTheCharactersItPaintsOver) {
  Screen screen;
  screen.ShowGraphicsScreen();
  for (int row = 12; row <= 14; ++row) {
    screen.MoveCursor(row, 1);
    screen.Put("texto");
  }
  // The upper half of a picture: pixel rows 0..99 cover text rows 1..12 wholly and
  // row 13 only in part, which keeps its characters.
  screen.PixelsPainted(0, 99);
  EXPECT_EQ(screen.RowText(12), "");
  EXPECT_EQ(screen.RowText(13), "texto");
  EXPECT_EQ(screen.RowText(14), "texto");
  screen.PixelsPainted(0, 199);
  EXPECT_EQ(screen.RowText(14), "");
}

struct Event {
  int row;
  // True when a line end or a wrap left the row, false when a move, a clear, a new window or a
  // switch did.
  bool newline;
  std::string text;
  bool operator==(const Event&) const = default;
};

class Recorder : public ScreenListener {
 public:
  // The screen is given this object's address, so the recorder has to stay alive and in place
  // while the steps run.
  explicit Recorder(Screen& screen) : screen_(screen) { screen.set_listener(this); }
  void RowLeft(int row, bool newline) override {
    // The row is read inside the call on purpose: after a scroll or a clear it would no longer
    // hold the text being reported.
    events.push_back({row, newline, screen_.RowText(row)});
  }
  void ScreenTakenBack(const Screen&) override {}
  std::vector<Event> events;

 private:
  Screen& screen_;
};

TEST(ScreenTest, RowLeftTellsRowsBeforeTheyChange) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> steps;
    std::vector<Event> events;
  };
  // A written row is reported once and is then clean, so a second clear, or a second visit without
  // writing, adds no event. A line end is reported even for an empty row. In "wrap" it is the 81st
  // character that leaves row 1, not the 80th.
  const std::vector<Case> cases = {
      {"line end",
       [](Screen& s) {
         s.Put("ab");
         s.NewLine();
       },
       {{1, true, "ab"}}},
      {"empty line end", [](Screen& s) { s.NewLine(); }, {{1, true, ""}}},
      {"wrap", [](Screen& s) { s.Put(std::string(81, 'w')); }, {{1, true, std::string(80, 'w')}}},
      {"move from a clean row", [](Screen& s) { s.MoveCursor(5, 1); }, {}},
      {"move within the row",
       [](Screen& s) {
         s.Put("ab");
         s.MoveCursor(1, 9);
       },
       {}},
      {"move from a written row",
       [](Screen& s) {
         s.Put("ab");
         s.MoveCursor(5, 1);
       },
       {{1, false, "ab"}}},
      {"clear",
       [](Screen& s) {
         s.Put("ab");
         s.ClearScreen();
         s.ClearScreen();
       },
       {{1, false, "ab"}}},
      {"window",
       [](Screen& s) {
         s.MoveCursor(3, 1);
         s.Put("t");
         s.SetTextWindow(5, 9);
       },
       {{3, false, "t"}}},
      {"switch",
       [](Screen& s) {
         s.Put("ab");
         s.ShowGraphicsScreen();
         s.ShowGraphicsScreen();
       },
       {{1, false, "ab"}}},
      {"scroll tells the last row before it moves",
       [](Screen& s) {
         s.SetTextWindow(24, 24);
         s.Put("fin");
         s.NewLine();
       },
       {{24, true, "fin"}}},
      {"a row told is clean again",
       [](Screen& s) {
         s.Put("ab");
         s.MoveCursor(2, 1);
         s.MoveCursor(1, 1);
         s.MoveCursor(3, 1);
       },
       {{1, false, "ab"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    Recorder recorder(screen);
    c.steps(screen);
    EXPECT_EQ(recorder.events, c.events);
  }
}

TEST(ScreenTest, ChangesMoveTheCounter) {
  Screen screen;
  uint64_t last = screen.change_count();
  // The pixel is written through what pixels() hands out, with no later call to tell the screen,
  // so asking for the pixels has to be enough to move the counter.
  const std::vector<std::function<void()>> changes = {
      [&] { screen.Put("a"); },
      [&] { screen.NewLine(); },
      [&] { screen.MoveCursor(3, 3); },
      [&] { screen.ClearScreen(); },
      [&] { screen.SetCell(2, 2, 'x'); },
      [&] { screen.SetPaletteEntry(3, 1, 2, 3); },
      [&] { screen.ShowGraphicsScreen(); },
      [&] { screen.pixels()[5] = 1; },
      [&] { screen.set_cursor_visible(true); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    // Compared with the count after the step before, so a change that fails to move the counter
    // cannot hide behind earlier ones. How far it moves is left open.
    EXPECT_GT(screen.change_count(), last) << "change " << i;
    last = screen.change_count();
  }
}

TEST(ScreenTest, StartPaletteIsTheVgaOne) {
  const auto& p = VgaStartPalette();
  // An entry is three components of 0..63 in a row, so entry 6 starts at index 18.
  const auto rgb = [&](int i) { return std::make_tuple(p[i * 3], p[i * 3 + 1], p[i * 3 + 2]); };
  using T = std::tuple<uint8_t, uint8_t, uint8_t>;
  EXPECT_EQ(rgb(0), T(0, 0, 0));
  EXPECT_EQ(rgb(6), T(0x2A, 0x15, 0x00));  // brown
  EXPECT_EQ(rgb(15), T(0x3F, 0x3F, 0x3F));
  EXPECT_EQ(rgb(23), T(0x18, 0x18, 0x18));
  EXPECT_EQ(rgb(32), T(0x00, 0x00, 0x3F));
  EXPECT_EQ(rgb(40), T(0x3F, 0x00, 0x00));
  EXPECT_EQ(rgb(44), T(0x3F, 0x3F, 0x00));
  EXPECT_EQ(rgb(55), T(0x00, 0x10, 0x3F));
  EXPECT_EQ(rgb(104), T(0x00, 0x00, 0x1C));
  EXPECT_EQ(rgb(247), T(0x0B, 0x0C, 0x10));
  EXPECT_EQ(rgb(248), T(0, 0, 0));
  EXPECT_EQ(rgb(255), T(0, 0, 0));
  Screen screen;
  EXPECT_EQ(screen.palette(), p);
  // 256 is one past the last entry, and 64 one past the largest component.
  ExpectIllegal([&] { screen.SetPaletteEntry(256, 0, 0, 0); });
  ExpectIllegal([&] { screen.SetPaletteEntry(1, 64, 0, 0); });
}

}  // namespace
}  // namespace candil
