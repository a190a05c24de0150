#include "console/over_screen.h"

#include <gtest/gtest.h>

#include "console/console_writer.h"
#include "support/test_frontend.h"

namespace candil {
namespace {

TEST(AskYesNoTest, OnlyAnAnswerEndsTheQuestion) {
  const struct {
    const char* keys;
    bool yes;
    std::size_t left;
  } cases[] = {
      {"s", true, 0}, {"Yn", true, 1}, {"xn", false, 0}, {"\x1b", false, 0}, {"x", false, 0},
  };
  for (const auto& c : cases) {
    Screen screen;
    TestFrontend frontend(screen);
    frontend.Type(c.keys);
    EXPECT_EQ(AskYesNo(frontend, screen, "¿Seguir?"), c.yes) << c.keys;
    EXPECT_EQ(frontend.pending(), c.left) << c.keys;
  }
}

// PgUp and PgDn turn the pages; the first other key ends the scrollback and is handed
// on, the game's screen untouched.
TEST(BrowseScrollbackTest, HandsOnTheKeyThatEndsIt) {
  Screen screen;
  TestFrontend frontend(screen);
  ConsoleWriter writer(screen);
  for (int i = 0; i < 40; ++i) writer.Print(Text("fila " + std::to_string(i)), Separator::kEnd);
  const Screen before = screen;
  frontend.PressExtended(keys::kPgUp).PressExtended(keys::kPgDn).Type("k");
  EXPECT_EQ(BrowseScrollback(frontend, screen, Key::Extended(keys::kPgUp)), Key::Char('k'));
  EXPECT_EQ(frontend.pending(), 0u);
  for (int row = 1; row <= Screen::kRows; ++row) {
    EXPECT_EQ(screen.RowText(row), before.RowText(row)) << row;
  }
  // Another key than a page key ends it at once; so does the input's end.
  EXPECT_EQ(BrowseScrollback(frontend, screen, Key::Char('x')), Key::Char('x'));
  EXPECT_EQ(BrowseScrollback(frontend, screen, Key::Extended(keys::kPgUp)), std::nullopt);
}

}  // namespace
}  // namespace candil
