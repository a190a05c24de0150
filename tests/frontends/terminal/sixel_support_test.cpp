#include "frontends/terminal/sixel_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace candil {
namespace {

TEST(SixelSupportTest, OnlyOneAndZeroOverrideTheTerminal) {
  EXPECT_EQ(SixelOverride("1"), true);
  EXPECT_EQ(SixelOverride("0"), false);
  EXPECT_EQ(SixelOverride(nullptr), std::nullopt);
  EXPECT_EQ(SixelOverride(""), std::nullopt);
  EXPECT_EQ(SixelOverride("yes"), std::nullopt);
}

TEST(SixelSupportTest, SixelIsAttributeFourOfThePrimaryDeviceAttributes) {
  struct Case {
    std::string reply;
    bool sixel;
  } const cases[] = {
      {"\x1b[?62;4;6;22c", true},            // xterm -ti vt340
      {"\x1b[?4c", true},                    // alone
      {"\x1b[6;20;10t\x1b[?63;1;4c", true},  // after the cell size answer
      {"\x1b[?1;2c", false},                 // tmux, the VT100 with options
      {"\x1b[?64;44;14c", false},            // 44 and 14 are not 4
      {"\x1b[?62;4", false},                 // not finished
      {"\x1b[62;4c", false},                 // no '?': not this answer
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeviceAttributesHaveSixel(c.reply), c.sixel) << c.reply.substr(1);
  }
}

TEST(SixelSupportTest, TheCellSizeComesFromTheAnswerToSixteenT) {
  EXPECT_EQ(CellSizeFromReply("\x1b[6;20;10t\x1b[?62;4c"), (std::pair{10, 20}));
  EXPECT_EQ(CellSizeFromReply("junk\x1b[6;x\x1b[6;16;8t"), (std::pair{8, 16}));
  EXPECT_EQ(CellSizeFromReply("\x1b[?62;4c"), std::nullopt);
  EXPECT_EQ(CellSizeFromReply("\x1b[6;0;0t"), std::nullopt);
  EXPECT_EQ(CellSizeFromReply("\x1b[6;16;8"), std::nullopt);
}

TEST(SixelSupportTest, ThePictureTakesTheLargestScaleThatEndsAboveTheLastRow) {
  struct Case {
    int cell_width, cell_height;
    int left, top, columns, rows, terminal_rows;
    std::optional<SixelPlacement> expected;
  } const cases[] = {
      // 800x500 pixels, 480 above the last row: 640x400 (402 in whole bands).
      {10, 20, 0, 0, 80, 25, 25, SixelPlacement{8, 2, 2}},
      // 640x400 pixels, 384 above the last row: twice would need 402, so once.
      {8, 16, 0, 0, 80, 25, 25, SixelPlacement{20, 6, 1}},
      // A 160x50 terminal: five times would be 1002 rows of 980, so four times (804).
      {10, 20, 0, 0, 160, 50, 50, SixelPlacement{16, 4, 4}},
      // Centred in the area, which is centred on a larger terminal itself.
      {8, 16, 5, 2, 80, 25, 30, SixelPlacement{25, 8, 1}},
      // Cell size unknown: once, at the area's corner.
      {0, 0, 3, 1, 80, 25, 27, SixelPlacement{3, 1, 1}},
      // Cells of 4x8: 192 rows above the last row do not hold 204.
      {4, 8, 0, 0, 80, 25, 25, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<SixelPlacement> placed =
        PlaceSixel(SixelSupport{true, c.cell_width, c.cell_height}, c.left, c.top, c.columns,
                   c.rows, c.terminal_rows);
    SCOPED_TRACE(std::to_string(c.cell_width) + "x" + std::to_string(c.cell_height) + " on " +
                 std::to_string(c.columns) + "x" + std::to_string(c.rows));
    ASSERT_EQ(placed.has_value(), c.expected.has_value());
    if (!placed) continue;
    EXPECT_EQ(placed->column, c.expected->column);
    EXPECT_EQ(placed->row, c.expected->row);
    EXPECT_EQ(placed->scale, c.expected->scale);
  }
}

TEST(SixelSupportTest, ThePictureShowsTheGraphicsCursorAsALineUnderItsCell) {
  Screen screen;
  screen.ShowGraphicsScreen();
  screen.SetForeground(9);
  screen.MoveCursor(2, 3);
  EXPECT_EQ(SixelPicture(screen), screen.pixels());  // no cursor while none is awaited
  screen.set_cursor_visible(true);
  const auto picture = SixelPicture(screen);
  const int line = 15 * Screen::kWidth;  // row 2's last pixel row
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(picture[static_cast<std::size_t>(line + x)], x >= 16 && x < 24 ? 9 : 0) << x;
  }
  EXPECT_EQ(picture[static_cast<std::size_t>(line - Screen::kWidth + 16)], 0);
}

// A pseudo-terminal stands in for the user's terminal: what the test writes on its
// master side is the terminal's answer.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return slave_ >= 0; }
  int slave() const { return slave_; }
  void Answer(const std::string& text) const {
    ASSERT_EQ(write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // What the program asked the terminal (the slave side's output).
  std::string Asked() const {
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    std::string asked;
    char buffer[256];
    for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) asked.append(buffer, n);
    fcntl(master_, F_SETFL, flags);
    return asked;
  }

 private:
  int master_ = -1, slave_ = -1;
};

class SixelDetectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(terminal_.ok());
    unsetenv("CANDIL_SIXEL");
    termios modes{};
    ASSERT_EQ(tcgetattr(terminal_.slave(), &modes), 0);
    // The answers are written before the program asks; echoed, they would read as
    // part of what it asked.
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ASSERT_EQ(tcsetattr(terminal_.slave(), TCSANOW, &modes), 0);
    modes_before_ = modes.c_lflag;
  }
  void TearDown() override { unsetenv("CANDIL_SIXEL"); }
  void ExpectModesBack() const {
    termios modes{};
    ASSERT_EQ(tcgetattr(terminal_.slave(), &modes), 0);
    EXPECT_EQ(modes.c_lflag, modes_before_);
  }

  PseudoTerminal terminal_;
  tcflag_t modes_before_ = 0;
};

TEST_F(SixelDetectionTest, ATerminalWithSixelSaysSoAndGivesItsCellSize) {
  terminal_.Answer("\x1b[6;18;9t\x1b[?62;4;22c");
  const SixelSupport support = DetectSixelSupport(terminal_.slave(), terminal_.slave());
  EXPECT_TRUE(support.available);
  EXPECT_EQ(support.cell_width, 9);
  EXPECT_EQ(support.cell_height, 18);
  EXPECT_EQ(terminal_.Asked(), "\x1b[16t\x1b[c");
  ExpectModesBack();
}

TEST_F(SixelDetectionTest, NoAnswerOrAnAnswerWithoutSixelMeansNone) {
  for (const std::string answer : {"", "\x1b[?1;2c"}) {
    terminal_.Answer(answer);
    const SixelSupport support = DetectSixelSupport(terminal_.slave(), terminal_.slave(), 50);
    EXPECT_FALSE(support.available) << answer.size();
    EXPECT_EQ(support.cell_width, 0);
    ExpectModesBack();
  }
}

TEST_F(SixelDetectionTest, TheEnvironmentDecidesBeforeTheTerminal) {
  setenv("CANDIL_SIXEL", "0", 1);
  terminal_.Answer("\x1b[?62;4c");
  EXPECT_FALSE(DetectSixelSupport(terminal_.slave(), terminal_.slave(), 50).available);
  EXPECT_EQ(terminal_.Asked(), "");  // not even asked

  setenv("CANDIL_SIXEL", "1", 1);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);  // not a terminal: nothing to ask, on all the same
  EXPECT_TRUE(DetectSixelSupport(pipe_ends[0], pipe_ends[1], 50).available);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

}  // namespace
}  // namespace candil
