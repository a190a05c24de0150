/*
 * Checks the search through a screen's scrollback, from finding matches to choosing the page that
 * shows one, and the marker row drawn over a page. FindInScrollback numbers the scrolled-out rows
 * from 0 and goes on into the window; OffsetShowing and FirstMatchFrom use the same row numbers.
 * Offsets count rows back from the live window.
 */
#include "console/scrollback_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/scrollback_view.h"

namespace candil {
namespace {

// Two rows that a clear wiped, then the window's own rows; the window's last row holds
// the line being typed.
Screen Story() {
  Screen screen;
  screen.SetTextWindow(1, 5);
  screen.Put(Utf8ToCp437("PAGINA del AÑO"));
  screen.NewLine();
  screen.Put(Utf8ToCp437("la página, otra página"));
  screen.ClearScreen();
  screen.Put(Utf8ToCp437("Un año y un ano"));
  screen.MoveCursor(5, 1);
  screen.Put(Utf8ToCp437("> pagina"));
  return screen;
}

TEST(FindInScrollbackTest, CaseAndAccentsAsideButNotTheEnye) {
  const Screen live = Story();
  ASSERT_EQ(live.scrolled_rows().size(), 2u);
  const struct {
    const char* needle;
    // Row from 0, column from 1, length in characters. In "Un año y un ano" the last word starts
    // at column 13, and its row is 2 because the two wiped rows come first.
    std::vector<ScrollbackMatch> found;
  } cases[] = {
      {"pagina", {{0, 1, 6}, {1, 4, 6}, {1, 17, 6}}},  // not the typed line on the last row
      {"AÑO", {{0, 12, 3}, {2, 4, 3}}},
      {"ano", {{2, 13, 3}}},
      {"na, o", {{1, 8, 5}}},
      {"faro", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindInScrollback(live, Utf8ToCp437(c.needle)), c.found) << c.needle;
  }
}

// The 5-row window has 4 rows free of the marker; 30 rows have scrolled out of it.
TEST(FindInScrollbackTest, AMatchIsBroughtIntoThePage) {
  Screen live;
  live.SetTextWindow(1, 5);
  for (int n = 0; n < 34; ++n) {
    live.Put("fila " + std::to_string(n));
    live.NewLine();
  }
  ASSERT_EQ(MostScrollback(live), 30);
  // Line n is row n here. At offset 21 the page starts at row 30 - 21 = 9 and its four free rows
  // reach 12, so row 10 needs no turn; offset 22 shows 8..11.
  const ScrollbackMatch row10{10, 1, 4}, row33{33, 1, 4};
  EXPECT_EQ(OffsetShowing(live, 21, row10), 21) << "already on the page";
  EXPECT_EQ(OffsetShowing(live, 0, row10), 22) << "to the middle";
  EXPECT_EQ(OffsetShowing(live, 30, row33), 0) << "as far as the scrollback goes";
  const std::vector<ScrollbackMatch> matches = {{5, 1, 4}, {10, 1, 4}, {31, 1, 4}};
  // The free rows are 30..33 at offset 0, 10..13 at offset 20 and 0..3 at offset 30.
  EXPECT_EQ(FirstMatchFrom(live, 0, matches), 2u);
  EXPECT_EQ(FirstMatchFrom(live, 20, matches), 1u);
  EXPECT_EQ(FirstMatchFrom(live, 30, matches), 0u) << "nothing above: the oldest";
}

std::string Rule(int length) {
  std::string rule;
  // Added one by one because the sign takes three bytes in UTF-8, so length counts characters and
  // not bytes.
  for (int i = 0; i < length; ++i) rule += "─";
  return rule;
}

TEST(MarkScrollbackViewTest, TheFirstTextThatFitsBetweenItsRules) {
  const std::vector<std::string> texts = {"the marker's text, thirty-five long", "short"};
  Screen text;
  MarkScrollbackView(text, texts);
  // 35 characters and two blanks leave 43 of 80 columns, split 21 and 22. In the 40 columns of
  // graphics just 3 would be left for the rules, and the shorter text is taken instead.
  EXPECT_EQ(Cp437ToUtf8(text.RowText(24)),
            Rule(21) + " the marker's text, thirty-five long " + Rule(22));
  EXPECT_EQ(text.cell(24, 1).bg, 1);
  Screen graphics;
  graphics.ShowGraphicsScreen();
  MarkScrollbackView(graphics, texts);
  EXPECT_EQ(Cp437ToUtf8(graphics.RowText(24)), Rule(16) + " short " + Rule(17));
  EXPECT_EQ(graphics.cell(24, 1).fg, 14);
  // With no shorter text to fall back on, this one is cut to 38 characters after its leading
  // blank, and no rules are drawn.
  MarkScrollbackView(graphics, {"a text far too long for the forty columns of it"});
  EXPECT_EQ(Cp437ToUtf8(graphics.RowText(24)), " a text far too long for the forty colu");
}

}  // namespace
}  // namespace candil
