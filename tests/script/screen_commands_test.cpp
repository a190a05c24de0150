/*
 * Runs the script commands that reset or recolour the text screen and those that wait for the
 * keyboard. Commands take their operands from the shared arguments and the world, so a test fills
 * these and the key queue before the call, then looks at the screen, the reader and the keys left
 * over. When the queue runs dry, a waiting command throws InputEnded, which keeps the tests from
 * hanging.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/errors.h"
#include "script/commands.h"
#include "support/error_code_of.h"
#include "support/game_fixture.h"

namespace candil {
namespace {

using testing::CodeOf;

class ScreenCommandsTest : public testing::GameTest {
 protected:
  void SetTitle(const Text& text, int fg, int bg, bool at_bottom) {
    world().TitleLine =
        TitleLineState{text, static_cast<Number>(fg), static_cast<Number>(bg), at_bottom};
  }
};

// The window takes in row 25 as well, since this command reserves no row for a title.
TEST_F(ScreenCommandsTest, TextModeLeavesGraphicsForAWindowOfAllRows) {
  screen().ShowGraphicsScreen();
  screen().Put("hola");
  screen().SetForeground(9);
  CommandTextMode(game());
  EXPECT_EQ(screen().kind(), ScreenKind::kText);
  EXPECT_EQ(screen().columns(), 80);
  EXPECT_EQ(screen().window_top(), 1);
  EXPECT_EQ(screen().window_bottom(), 25);
  EXPECT_EQ(screen().RowText(1), "");
  EXPECT_EQ(screen().foreground(), 9);  // the colours are not changed
}

// The title takes one edge row and the text window gets the other 24. The cursor starts on the
// window's first row: 2 under a title at the top, 1 when it is at the bottom.
struct TitleCase {
  bool at_bottom;
  int title_row, window_top, window_bottom, cursor_row;
};

class ClearTextTest : public ScreenCommandsTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(ClearTextTest, ClearsAndRedrawsTheTitleInItsColours) {
  const TitleCase& c = GetParam();
  SetTitle("LA CUEVA", 14, 1, c.at_bottom);
  world().TextColour = 3;
  // Colours that must not survive: the command goes back to TextColour on background 0 after
  // drawing the title in its own pair.
  screen().SetColours(5, 2);
  // Puts a mark on each of these rows, so one left uncleared would show up below.
  for (int row = 1; row <= 24; ++row) screen().MoveCursor(row, 1), screen().Put("x");
  CommandClearText(game());

  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(screen().RowText(row), row == c.title_row ? "LA CUEVA" : "") << row;
  }
  EXPECT_EQ(screen().cell(c.title_row, 1).fg, 14);
  EXPECT_EQ(screen().cell(c.title_row, 1).bg, 1);
  EXPECT_EQ(screen().window_top(), c.window_top);
  EXPECT_EQ(screen().window_bottom(), c.window_bottom);
  EXPECT_EQ(screen().cursor_row(), c.cursor_row);
  EXPECT_EQ(screen().cursor_column(), 1);
  EXPECT_EQ(screen().foreground(), 3);
  EXPECT_EQ(screen().background(), 0);
}

INSTANTIATE_TEST_SUITE_P(Titles, ClearTextTest,
                         ::testing::Values(TitleCase{false, 1, 2, 25, 2},
                                           TitleCase{true, 25, 1, 24, 1}));

TEST_F(ScreenCommandsTest, ChangeColourSetsTextOnPaperUntilClearText) {
  SetTitle("T", 7, 0, false);
  world().TextColour = 14;
  // ArgCount carries the background colour here; the foreground comes from TextColour.
  game().args.ArgCount = 1;
  CommandChangeColour(game());
  EXPECT_EQ(screen().foreground(), 14);
  EXPECT_EQ(screen().background(), 1);
  CommandClearText(game());
  EXPECT_EQ(screen().foreground(), 14);
  EXPECT_EQ(screen().background(), 0);
}

TEST_F(ScreenCommandsTest, TwoColourCommandsStopOnTheGraphicsScreenAndOutOfRange) {
  SetTitle("T", 7, 0, false);
  world().TextColour = 14;
  game().args.ArgCount = 16;  // no background colour 16
  EXPECT_EQ(CodeOf([&] { CommandChangeColour(game()); }), ErrorCode::kIllegalFunctionCall);
  // Conversion to 16 bits comes before the colour check, so 40000 is an overflow while 16 is an
  // illegal call.
  game().args.ArgCount = 40000;  // beyond the 16-bit argument
  EXPECT_EQ(CodeOf([&] { CommandChangeColour(game()); }), ErrorCode::kOverflow);
  // A valid colour again, so that the errors below can only come from the graphics screen.
  game().args.ArgCount = 1;
  screen().ShowGraphicsScreen();
  EXPECT_EQ(CodeOf([&] { CommandChangeColour(game()); }), ErrorCode::kIllegalFunctionCall);
  EXPECT_EQ(CodeOf([&] { CommandClearText(game()); }), ErrorCode::kIllegalFunctionCall);
}

TEST_F(ScreenCommandsTest, PauseTakesOneKeyAndShowsNothing) {
  // The empty moment comes first, so the command has to go on waiting instead of returning without
  // a key.
  keys().NoKey().Type("ab");
  CommandPause(game());
  EXPECT_EQ(keys().pending(), 1u);
  EXPECT_EQ(screen().RowText(1), "");
  CommandPause(game());
  EXPECT_THROW(CommandPause(game()), InputEnded);
}

struct KeyCase {
  const char* name;
  std::vector<Key> keys;  // Key{} stands for a moment with no key
  const char* label;
};

class KeyJumpTest : public ScreenCommandsTest, public ::testing::WithParamInterface<KeyCase> {};

// The jump leaves the reader on the label item, so the next item read is the one behind it.
// ArgLabel ends up naming the label taken, even when that was ArgOtherLabel.
TEST_P(KeyJumpTest, ChosenKeyTakesTheFirstLabelAnyOtherTheSecond) {
  const KeyCase& c = GetParam();
  Script({"tPREGUNTAt", ".SI.", "uno", ".NO.", "dos"});
  for (const Key& key : c.keys) {
    if (key == Key{}) {
      keys().NoKey();
    } else {
      keys().Press(key);
    }
  }
  game().args.ArgKey = 83;  // S
  game().args.ArgLabel = "SI";
  game().args.ArgOtherLabel = "NO";
  world().TurnOutcome = 0;
  CommandKeyJump(game());
  EXPECT_EQ(game().reader.CurrentItem, std::string(".") + c.label + ".") << c.name;
  EXPECT_EQ(game().args.ArgLabel, c.label) << c.name;
  // One side is made a std::string because == on two char pointers would compare addresses.
  EXPECT_EQ(NextItem(), c.label == std::string("SI") ? "uno" : "dos") << c.name;
  EXPECT_EQ(keys().pending(), 0u) << c.name;
  EXPECT_EQ(world().TurnOutcome, 0) << c.name;
}

// The code must match exactly: 's' is 115, not 83, so it takes the second label. An extended key
// with scan code 83 carries the same number but is no character.
INSTANTIATE_TEST_SUITE_P(Keys, KeyJumpTest,
                         ::testing::Values(KeyCase{"S", {Key::Char('S')}, "SI"},
                                           KeyCase{"s", {Key::Char('s')}, "NO"},
                                           KeyCase{"other letter", {Key::Char('N')}, "NO"},
                                           KeyCase{"arrow", {Key::Extended(keys::kUp)}, "NO"},
                                           // Scan code 83 (Del) is no S.
                                           KeyCase{"Del", {Key::Extended(83)}, "NO"},
                                           KeyCase{"waits", {Key{}, Key{}, Key::Char('S')}, "SI"}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "other
                           // letter" becomes other_letter_2. The index keeps the names distinct,
                           // and the cast is needed because isalnum is undefined for negative
                           // values.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name + "_" + std::to_string(info.index);
                         });

TEST_F(ScreenCommandsTest, KeyJumpRefusesCodesOutsideACharacter) {
  Script({".SI."});
  keys().Type("S");
  // Just outside 0 to 255 on either side. The single queued key serves both rounds because neither
  // consumes it.
  for (Number code : {-1.0f, 256.0f}) {
    game().args.ArgKey = code;
    EXPECT_EQ(CodeOf([&] { CommandKeyJump(game()); }), ErrorCode::kIllegalFunctionCall);
  }
  EXPECT_EQ(keys().pending(), 1u);  // refused before a key was read
}

TEST_F(ScreenCommandsTest, KeyJumpEndsTheProgramWhenTheKeysRunOut) {
  Script({".SI."});
  game().args.ArgKey = 83;
  keys().NoKey();
  EXPECT_THROW(CommandKeyJump(game()), InputEnded);
}

TEST_F(ScreenCommandsTest, ReadLineReplacesOnlyTheLine) {
  game().input.Set("mira al norte");
  // Values other than 0, so that a reset by the command would be noticed.
  world().ActionCounter = 4;
  world().TurnOutcome = 2;
  keys().TypeLine("abre la puerta");
  CommandReadLine(game());
  EXPECT_EQ(game().input.typed, "abre la puerta");
  EXPECT_EQ(game().input.line, "ABRE LA PUERTA");
  EXPECT_EQ(world().ActionCounter, 4);
  EXPECT_EQ(world().TurnOutcome, 2);
  EXPECT_EQ(screen().RowText(1), "abre la puerta");  // no MSJ9 before it
}

}  // namespace
}  // namespace candil
