/*
 * Prints items through ConsoleWriter onto a Screen and reads the cells back to see where they
 * landed. The writer starts from the screen's current cursor, so a test that needs another column
 * moves the cursor before it prints. Row breaks come from the width left, from a row already full,
 * or from Separator::kEnd.
 */
#include "console/console_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace candil {
namespace {

TEST(ConsoleWriterTest, ItemsThatDoNotFitStartOnTheNextRow) {
  struct Case {
    bool graphics;
    int start_column;
    std::size_t length;
    int row, column;  // where the item's first character lands
  };
  const std::vector<Case> cases = {
      {false, 60, 30, 2, 1},                          // 30 characters at column 60 of 80
      {false, 60, 21, 1, 60},                         // exactly the columns left
      {false, 60, 22, 2, 1},  {false, 1, 100, 1, 1},  // from column 1 a long item runs on
      {false, 2, 100, 2, 1},  {true, 35, 6, 1, 35},   // 40 columns on the graphics screen
      {true, 35, 7, 2, 1},    {false, 60, 0, 1, 60},
  };
  // An item fits when its length is at most columns - column + 1: from column 60 of 80 that gives
  // 21, from column 35 of 40 it gives 6.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.start_column << " length " << c.length
                                    << (c.graphics ? " graphics" : ""));
    Screen screen;
    if (c.graphics) screen.ShowGraphicsScreen();
    screen.MoveCursor(1, c.start_column);
    ConsoleWriter writer(screen);
    writer.Print(std::string(c.length, 'x'));
    if (c.length > 0) {
      EXPECT_EQ(screen.cell(c.row, c.column).ch, 'x');
    }
    if (c.row == 2) {
      EXPECT_EQ(screen.RowText(1), "");
    }
  }
}

TEST(ConsoleWriterTest, AfterAFullRowTheNextItemGoesBelowWithoutAnEmptyRow) {
  Screen screen;
  ConsoleWriter writer(screen);
  writer.Print(std::string(80, 'a'));
  writer.Print(Text("b"), Separator::kEnd);
  writer.Print(Text("c"));
  EXPECT_EQ(screen.RowText(2), "b");
  EXPECT_EQ(screen.RowText(3), "c");
}

TEST(ConsoleWriterTest, NumbersPrintTheirTextAndOneBlank) {
  Screen screen;
  ConsoleWriter writer(screen);
  writer.Print(Number{10});
  writer.Print(Number{-0.5f}, Separator::kEnd);
  writer.Print(Text("x"));
  EXPECT_EQ(screen.cell(1, 9).ch, ' ');
  // " 10 " takes columns 1 to 4 and "-.5 " columns 5 to 8; RowText leaves out the closing blank.
  EXPECT_EQ(screen.RowText(1), " 10 -.5");
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.RowText(2), "x");
}

}  // namespace
}  // namespace candil
