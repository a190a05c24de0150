#include "console/over_screen.h"

#include <gtest/gtest.h>

#include "console/console_writer.h"
#include "console/cp437.h"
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
  EXPECT_EQ(BrowseScrollback(frontend, screen, Key::Extended(keys::kPgUp)).typed, Key::Char('k'));
  EXPECT_EQ(frontend.pending(), 0u);
  for (int row = 1; row <= Screen::kRows; ++row) {
    EXPECT_EQ(screen.RowText(row), before.RowText(row)) << row;
  }
  // Another key than a page key ends it at once; so does the input's end.
  EXPECT_EQ(BrowseScrollback(frontend, screen, Key::Char('x')).typed, Key::Char('x'));
  EXPECT_TRUE(BrowseScrollback(frontend, screen, Key::Extended(keys::kPgUp)).input_ended);
}

// 40 rows through the 24-row window, one of them the letter: rows 0..16 have scrolled
// out, the window holds 17..39.
class ScrollbackSearchTest : public testing::Test {
 protected:
  ScrollbackSearchTest() {
    for (int i = 0; i < 40; ++i) {
      writer_.Print(Text(i == 5 ? "La carta dice: campanario" : "fila " + std::to_string(i)),
                    Separator::kEnd);
    }
  }
  // Browses from a PgUp with the keys queued; what it handed back.
  ScrollbackLeft Browse() {
    return BrowseScrollback(frontend_, screen_, Key::Extended(keys::kPgUp));
  }
  // The marker on the window's last row of the last page shown.
  std::string Marker() const { return Cp437ToUtf8(frontend_.last_view()->RowText(24)); }

  Screen screen_;
  TestFrontend frontend_{screen_};
  ConsoleWriter writer_{screen_};
};

TEST_F(ScrollbackSearchTest, EveryPageSaysItIsTheScrollback) {
  frontend_.PressExtended(keys::kPgUp).Type("\x1b");
  const ScrollbackLeft left = Browse();
  EXPECT_FALSE(left.input_ended);
  EXPECT_EQ(left.typed, std::nullopt) << "Esc only leaves the scrollback";
  EXPECT_NE(Marker().find("scrollback: PgUp, PgDn, / to find a text, Esc to go back"),
            std::string::npos)
      << Marker();
  EXPECT_EQ(frontend_.last_view()->cell(24, 1).ch, 0xC4) << "the marker is a rule across";
  EXPECT_EQ(frontend_.last_view()->RowText(1), "fila 0");

  // PgDn on the newest page leaves it too, with nothing typed.
  frontend_.PressExtended(keys::kPgDn).PressExtended(keys::kPgDn);
  EXPECT_EQ(Browse().typed, std::nullopt);
  EXPECT_EQ(frontend_.pending(), 0u);
}

TEST_F(ScrollbackSearchTest, FindsTheTextAndHighlightsIt) {
  frontend_.Type("/CARTA\r").Type("k");
  EXPECT_EQ(Browse().typed, Key::Char('k')) << "a key of none of its own ends it";
  const Screen& page = *frontend_.last_view();
  ASSERT_EQ(page.RowText(6), "La carta dice: campanario");
  EXPECT_EQ(page.cell(6, 4).bg, 14) << "the place found is highlighted";
  EXPECT_EQ(page.cell(6, 8).bg, 14);
  EXPECT_EQ(page.cell(6, 9).bg, 0) << "and nothing past it";
  EXPECT_NE(Marker().find("«CARTA» 1 of 1"), std::string::npos) << Marker();

  frontend_.Type("/zzz\r\x1b");
  Browse();
  EXPECT_NE(Marker().find("«zzz» is not in the scrollback"), std::string::npos) << Marker();
}

// From the newest page: Enter goes to the newest place, n to earlier ones, N back, each
// stopping at the last there is.
TEST_F(ScrollbackSearchTest, NAndShiftNGoFromPlaceToPlace) {
  const struct {
    const char* keys;
    const char* marker;
    const char* highlighted;
  } cases[] = {
      {"/fila 2\r", "«fila 2» 1 of 11", "fila 29"},
      {"/fila 2\rn", "«fila 2» 2 of 11", "fila 28"},
      {"/fila 2\rnnnnnnnnnnnnn", "«fila 2» 11 of 11", "fila 2"},
      {"/fila 2\rnnNNN", "«fila 2» 1 of 11", "fila 29"},
      {"/fila x\b2\r", "«fila 2» 1 of 11", "fila 29"},  // Backspace mends the text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    frontend_.PressExtended(keys::kPgDn).Type(c.keys).Type("\x1b");
    Browse();
    EXPECT_NE(Marker().find(c.marker), std::string::npos) << Marker();
    const Screen& page = *frontend_.last_view();
    int found = 0;
    for (int row = 1; row < 24 && found == 0; ++row) {
      if (page.cell(row, 1).bg == 14) found = row;
    }
    ASSERT_NE(found, 0) << "nothing highlighted";
    EXPECT_EQ(page.RowText(found), c.highlighted);
  }
}

TEST_F(ScrollbackSearchTest, TheTextBeingTypedIsShownAndEscGivesItUp) {
  frontend_.Type("/cam");
  EXPECT_TRUE(Browse().input_ended);
  EXPECT_NE(Marker().find("find: cam_"), std::string::npos) << Marker();
  // Esc while typing goes back to the pages; "n" there is then no key of the search.
  frontend_.Type("/cam\x1bn");
  EXPECT_EQ(Browse().typed, Key::Char('n'));
}

}  // namespace
}  // namespace candil
