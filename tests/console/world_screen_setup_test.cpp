/*
 * Checks how ScreenWorldSetup turns requests for titles, colours, graphics and a key pause into
 * changes on a Screen. The fixture joins one screen, a scripted frontend and the setup under test,
 * so the results are read back from the screen's cells, window, cursor and colours, or from the
 * keys still pending. The last test feeds a two-line script through LoadWorld with that same
 * setup.
 */
#include "console/world_screen_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/errors.h"
#include "support/error_code_of.h"
#include "support/test_frontend.h"

namespace candil {
namespace {

using testing::CodeOf;

TitleLineState Title(const char* text, Number fg, Number bg) {
  TitleLineState title;
  title.text = text;
  title.foreground = fg;
  title.background = bg;
  return title;
}

class ScreenWorldSetupTest : public ::testing::Test {
 protected:
  // Must stay first: members are built in declaration order, and both the frontend and the setup
  // take this screen.
  Screen screen;
  TestFrontend frontend{screen};
  ScreenWorldSetup setup{screen, frontend};
};

TEST_F(ScreenWorldSetupTest, TitleAtTopStandsWhereTheCursorWas) {
  screen.MoveCursor(5, 1);
  // The title takes row 5, yet the window becomes rows 2 to 25 and the cursor goes to row 2:
  // neither follows the title's row.
  setup.ShowTitleAtTop(Title("La cueva", 14, 1));
  EXPECT_EQ(screen.RowText(5), "La cueva");
  EXPECT_EQ(screen.cell(5, 1), (Cell{'L', 14, 1}));
  EXPECT_EQ(screen.window_top(), 2);
  EXPECT_EQ(screen.window_bottom(), 25);
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 0);
}

TEST_F(ScreenWorldSetupTest, TitleAtBottomKeepsRow25OutOfTheWindow) {
  setup.ShowTitleAtBottom(Title("Abajo", 15, 4));
  EXPECT_EQ(screen.RowText(25), "Abajo");
  EXPECT_EQ(screen.cell(25, 1), (Cell{'A', 15, 4}));
  EXPECT_EQ(screen.window_top(), 1);
  EXPECT_EQ(screen.window_bottom(), 24);
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 0);
}

TEST_F(ScreenWorldSetupTest, TextColourOnlyWithoutGraphics) {
  setup.ApplyTextColour(14, 0);
  EXPECT_EQ(screen.foreground(), 14);
  // A non-zero second argument blocks the change, so 3 is not taken and 14 stays.
  setup.ApplyTextColour(3, 1);
  EXPECT_EQ(screen.foreground(), 14);
  EXPECT_EQ(screen.background(), 0);
}

TEST_F(ScreenWorldSetupTest, ColoursOutOfRangeAndTitlesOnGraphics) {
  EXPECT_EQ(CodeOf([&] { setup.ShowTitleAtTop(Title("x", 32, 0)); }),
            ErrorCode::kIllegalFunctionCall);
  EXPECT_EQ(CodeOf([&] { setup.ShowTitleAtBottom(Title("x", 1, 1e10f)); }),
            ErrorCode::kIllegalFunctionCall);
  EXPECT_EQ(CodeOf([&] { setup.ApplyTextColour(-1, 0); }), ErrorCode::kIllegalFunctionCall);
  setup.SwitchToGraphics();
  EXPECT_EQ(screen.kind(), ScreenKind::kGraphics);
  setup.SwitchToGraphics();  // already there: nothing happens
  EXPECT_EQ(screen.kind(), ScreenKind::kGraphics);
  // Colours 1 and 0 are in range, so this refusal comes from the graphics screen alone.
  EXPECT_EQ(CodeOf([&] { setup.ShowTitleAtTop(Title("x", 1, 0)); }),
            ErrorCode::kIllegalFunctionCall);
  setup.ApplyTextColour(5, 3);  // INICIO on the graphics screen changes nothing
}

TEST_F(ScreenWorldSetupTest, KeyPauseTakesOneKey) {
  frontend.Type("ab");
  setup.KeyPause();
  EXPECT_EQ(frontend.pending(), 1u);
}

TEST_F(ScreenWorldSetupTest, TitleDirectlyAfterNoIsClearedByTheSwitch) {
  InputBytes in(std::make_shared<const std::string>("CONGRAFICOS,NO\r\nTITULO,Hola,14,1\r\n"),
                "base.i");
  WorldModel world;
  // A title is refused on a graphics screen, so it has to be drawn before the switch, which then
  // blanks it.
  LoadWorld(world, in, setup);
  EXPECT_EQ(screen.kind(), ScreenKind::kGraphics);
  EXPECT_EQ(world.GraphicsMode, 3);
  for (int row = 1; row <= Screen::kRows; ++row) EXPECT_EQ(screen.RowText(row), "");
}

}  // namespace
}  // namespace candil
