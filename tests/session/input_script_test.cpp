#include "session/input_script.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/seam_probe.h"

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

// Without a recording to replay or a file to record into, the wrapper must be
// invisible: a call it let fall to the seam's defaults would, for one, stop a closed
// window from ending a looping game.
TEST(RecordReplayFrontendTest, PassesEverySeamCallOnWhenNothingIsReplayed) {
  testing::ExpectEverySeamCallForwarded([](std::unique_ptr<Frontend> inner) {
    return std::make_unique<RecordReplayFrontend>(std::move(inner), std::nullopt, "", false);
  });
}

}  // namespace
}  // namespace candil
