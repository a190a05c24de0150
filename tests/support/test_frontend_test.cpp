/*
 * Checks the scripted keyboard and the captured output that other tests rely on. Queued keys are
 * read in order, and each NoKey marker stands for a moment without input.
 */
#include "support/test_frontend.h"

#include <gtest/gtest.h>

#include "console/console_writer.h"

namespace candil {
namespace {

TEST(TestFrontendTest, MarkersPauseThePollsAndBoundTheDiscard) {
  Screen screen;
  TestFrontend frontend(screen);
  frontend.Type("ab").NoKey().Type("c").NoKey().Type("d");
  EXPECT_EQ(frontend.PollKey(screen), Key::Char('a'));
  frontend.DiscardPendingKeys();  // drops b, up to the first marker
  EXPECT_EQ(frontend.discarded_keys(), 1u);
  // The wait steps over the marker that stopped the discard; the poll after it meets the second
  // marker and reports no key, though d is still queued.
  EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), Key::Char('c'));
  EXPECT_EQ(frontend.PollKey(screen), std::nullopt);
  EXPECT_FALSE(frontend.InputHasEnded());
  EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), Key::Char('d'));
  EXPECT_TRUE(frontend.InputHasEnded());
  EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), std::nullopt);
}

TEST(TestFrontendTest, OutputIsTheTranscriptAndTheOpenRow) {
  Screen screen;
  TestFrontend frontend(screen);
  ConsoleWriter writer(screen);
  writer.Print(Text("ni\xA4o   "), Separator::kEnd);
  writer.Print(Text("> "));
  // Trailing blanks are dropped, in the open row too: "> " comes out as ">".
  EXPECT_EQ(frontend.transcript(), std::vector<std::string>{"niño"});
  EXPECT_EQ(frontend.Output(), "niño\n>");
  EXPECT_FALSE(frontend.Confirm(screen, "¿Seguro?"));
  frontend.set_confirm_answer(true);
  EXPECT_TRUE(frontend.Confirm(screen, "¿Otra vez?"));
  EXPECT_EQ(frontend.questions(), (std::vector<std::string>{"¿Seguro?", "¿Otra vez?"}));
}

}  // namespace
}  // namespace candil
