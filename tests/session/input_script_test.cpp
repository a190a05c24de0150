#include "session/input_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/player_input.h"
#include "support/scratch_folder.h"
#include "support/seam_probe.h"
#include "support/test_frontend.h"

namespace candil {
namespace {

TEST(InputScriptTest, KeysRoundTripThroughTheirTokens) {
  const std::vector<std::optional<Key>> keys = {Key::Char('a'),
                                                Key::Char(0xA4) /* ñ */,
                                                Key::Char(keys::kEnter),
                                                Key::Char(keys::kEsc),
                                                Key::Extended(keys::kUp),
                                                Key::Extended(68) /* F10 */,
                                                Key::Char('{'),
                                                Key::Char(1),
                                                Key::Extended(133),
                                                std::nullopt,
                                                Key::Char(keys::kBackspace)};
  std::string recording;
  for (const auto& key : keys) recording += KeyToken(key);
  EXPECT_EQ(recording, "a\xC3\xB1\n{Esc}{Up}{F10}{{{code:1}{scan:133}{none}{Backspace}");
  InputScript replay(recording);
  for (const auto& key : keys) {
    ASSERT_FALSE(replay.AtEnd());
    EXPECT_EQ(replay.NextKey(), key);
  }
  EXPECT_TRUE(replay.AtEnd());
}

TEST(InputScriptTest, LinesTakeTextUpToTheLineEnd) {
  InputScript replay("coger la llave\r\n{none}mirar {{x}\n{Esc}\nun {brace\n");
  EXPECT_EQ(replay.NextLine(), "coger la llave");
  EXPECT_EQ(replay.NextLine(), "mirar {x}");  // {none} means nothing to a line read
  EXPECT_EQ(replay.NextKey(), Key::Char(keys::kEsc));
  EXPECT_EQ(replay.NextKey(), Key::Char(keys::kEnter));
  EXPECT_EQ(replay.NextLine(), "un {brace");  // a brace that starts no token is itself
  EXPECT_TRUE(replay.AtEnd());
}

TEST(InputScriptTest, BrokenUtf8CostsOnlyItsOwnBytes) {
  const struct {
    const char* recording;
    std::vector<Text> lines;
  } kCases[] = {
      {"ab\x80"
       "c\nmirar\n",
       {"ab?c", "mirar"}},                  // a stray continuation byte
      {"a\xC3\nmirar\n", {"a?", "mirar"}},  // a sequence cut by the line end
      {"\xF0\x9F\x98\x80\n", {"?"}},        // valid, but not in code page 437
      {"a\xE2\x82", {"a?"}},                // cut by the end of the file
  };
  for (const auto& c : kCases) {
    InputScript replay(c.recording);
    for (const Text& line : c.lines) EXPECT_EQ(replay.NextLine(), line) << c.recording;
    EXPECT_TRUE(replay.AtEnd()) << c.recording;
  }
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A line is recorded as the game took it, however it was edited, and not its keys; a
// replayed line reaches the screen once, and the keyboard takes over after it.
TEST(RecordReplayFrontendTest, LinesAreRecordedWholeAndReplayedOnce) {
  testing::ScratchFolder folder;
  const std::filesystem::path record = folder.path() / "grabado.txt";
  Screen screen;
  auto inner = std::make_unique<TestFrontend>(screen);
  TestFrontend& typed = *inner;
  typed.Type("ab").Press(Key::Char(keys::kBackspace)).TypeLine("c").Type("x");
  typed.PressExtended(keys::kUp).TypeLine("sigue");
  RecordReplayFrontend frontend(std::move(inner), std::string("hola\n"), record.string(), false);
  LineHistory history;
  EXPECT_EQ(ReadLine(screen, frontend, history), Text("hola"));
  EXPECT_EQ(ReadLine(screen, frontend, history), Text("ac"));
  EXPECT_EQ(WaitForKey(screen, frontend), Key::Char('x'));
  EXPECT_EQ(WaitForKey(screen, frontend), Key::Extended(keys::kUp));
  EXPECT_EQ(ReadLine(screen, frontend, history), Text("sigue"));
  EXPECT_EQ(FileText(record), "hola\nac\nx{Up}sigue\n");
  EXPECT_EQ(typed.lines_done(), (std::vector<Text>{"hola", "ac", "sigue"}));
  EXPECT_EQ(screen.RowText(1), "hola");
  EXPECT_EQ(screen.RowText(2), "ac");
}

// Without a recording to replay or a file to record into, the wrapper must be
// invisible: a call it dropped would, for one, stop a closed window from ending a
// looping game.
TEST(RecordReplayFrontendTest, PassesEverySeamCallOnWhenNothingIsReplayed) {
  testing::ExpectEverySeamCallForwarded([](std::unique_ptr<Frontend> inner) {
    return std::make_unique<RecordReplayFrontend>(std::move(inner), std::nullopt, "", false);
  });
}

}  // namespace
}  // namespace candil
