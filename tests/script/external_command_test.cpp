#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "script/commands.h"
#include "support/game_fixture.h"

namespace candil {
namespace {

class ExternalCommandTest : public testing::GameTest {
 protected:
  // Runs CARGAx with `command`; what it told the player: its stderr, then its notices,
  // each as a line.
  std::string Run(const Text& command) {
    game().args.ArgCommand = command;
    const std::size_t notices_before = keys().notices().size();
    ::testing::internal::CaptureStderr();
    CommandRun(game());
    std::string said = ::testing::internal::GetCapturedStderr();
    for (std::size_t i = notices_before; i < keys().notices().size(); ++i) {
      said += keys().notices()[i] + "\n";
    }
    return said;
  }
};

TEST_F(ExternalCommandTest, AllowedCommandRunsInTheGameFolderAndIsWaitedFor) {
  game().command_policy = CommandPolicy::kAllow;
  // The file appears only when the command has ended; the game folder is its
  // working folder. Quotes and a semicolon reach the shell as the game wrote them.
  EXPECT_EQ(Run("sleep 0.1; echo 'uno; dos' > hecho.txt; pwd > donde.txt"), "");
  EXPECT_EQ(Read("hecho.txt"), "uno; dos\n");
  EXPECT_EQ(Read("donde.txt"), std::filesystem::canonical(folder()).string() + "\n");
  EXPECT_TRUE(keys().questions().empty());
}

TEST_F(ExternalCommandTest, RefusedCommandIsReportedInOneLineAndTheGameGoesOn) {
  struct Case {
    const char* name;
    CommandPolicy policy;
    bool interactive;
    std::size_t questions;
  };
  for (const Case& c : {Case{"denied", CommandPolicy::kDeny, true, 0},
                        Case{"no person to ask", CommandPolicy::kAsk, false, 0},
                        Case{"the player said no", CommandPolicy::kAsk, true, 1}}) {
    game().command_policy = c.policy;
    keys().set_interactive(c.interactive);
    keys().set_confirm_answer(false);
    const std::size_t asked_before = keys().questions().size();
    const std::string report = Run("echo hecho > hecho.txt\nrm -f otro");
    EXPECT_FALSE(Exists("hecho.txt")) << c.name;
    EXPECT_EQ(keys().questions().size() - asked_before, c.questions) << c.name;
    // One line: the line end inside the command shows as its glyph.
    ASSERT_FALSE(report.empty()) << c.name;
    EXPECT_EQ(report.find('\n'), report.size() - 1) << c.name << ": " << report;
    EXPECT_NE(report.find("echo hecho > hecho.txt"), std::string::npos) << c.name;
  }
}

TEST_F(ExternalCommandTest, PlayerIsAskedOnceForEachDistinctCommandLine) {
  keys().set_interactive(true);
  keys().set_confirm_answer(true);
  Run("echo 1 >> veces.txt");
  Run("echo 1 >> veces.txt");
  Run("echo \xA4 > otra.txt");  // ñ in code page 437
  EXPECT_EQ(Read("veces.txt"), "1\n1\n");
  EXPECT_EQ(Read("otra.txt"), "\xC3\xB1\n");  // run as UTF-8
  EXPECT_EQ(
      keys().questions(),
      (std::vector<std::string>{"The game wants to run: echo 1 >> veces.txt Allow? (y/n)",
                                "The game wants to run: echo \xC3\xB1 > otra.txt Allow? (y/n)"}));

  // A refusal is asked again: the line has still not run.
  keys().set_confirm_answer(false);
  Run("echo x > no.txt");
  Run("echo x > no.txt");
  EXPECT_EQ(keys().questions().size(), 4u);
  EXPECT_FALSE(Exists("no.txt"));
}

TEST_F(ExternalCommandTest, CommandDoesNotReadTheGamesInputWithoutAPerson) {
  game().command_policy = CommandPolicy::kAllow;
  keys().set_interactive(false);
  Run("cat > leido.txt");
  EXPECT_EQ(Read("leido.txt"), "");
}

}  // namespace
}  // namespace candil
