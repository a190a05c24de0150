/*
 * Checks that ParseWalkthrough turns text into named tests with turns and checks, and that text it
 * refuses gives an empty list and an error message.
 */
#include "app/walkthrough_test.h"

#include <gtest/gtest.h>

namespace candil {
namespace {

TEST(WalkthroughParseTest, TestsTurnsAndChecks) {
  std::string error;
  // Welcome falls into turn 0, which has no input; "> look" opens turn 1, its carriage return
  // dropped.
  auto tests = ParseWalkthrough(
      "# comment\n* first\nWelcome\n> look\r\nA room\n!Nothing\n/r.om/\n\n*second\n> x\n", &error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(tests.size(), 2u);
  EXPECT_EQ(tests[0].name, "first");
  ASSERT_EQ(tests[0].turns.size(), 2u);
  EXPECT_EQ(tests[0].turns[0].checks.size(), 1u);  // before the first prompt
  EXPECT_EQ(tests[0].turns[1].input, "look");
  ASSERT_EQ(tests[0].turns[1].checks.size(), 3u);
  EXPECT_EQ(tests[0].turns[1].checks[1].kind, WalkthroughCheck::kLacks);
  EXPECT_EQ(tests[0].turns[1].checks[2].kind, WalkthroughCheck::kMatches);
  EXPECT_EQ(tests[0].turns[1].checks[2].text, "r.om");
  EXPECT_EQ(tests[1].name, "second");
}

TEST(WalkthroughParseTest, RefusesWhatItCannotRun) {
  // A command with no test to belong to, and a pattern whose bracket never closes, refused while
  // parsing.
  const char* bad[] = {"> line before any test\n", "* t\n/[unclosed/\n"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_TRUE(ParseWalkthrough(text, &error).empty());
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace candil
