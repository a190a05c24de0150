#include "session/progress_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/game_fixture.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

// An autosave waits in Candil's folder for the game. The question before going on from it
// is the first thing a returning player sees: it must say which keys answer it, and it is
// never put where nobody can answer.
TEST(ProgressSetupTest, TheResumeQuestionIsAskedOfAPersonOnlyAndNamesItsKeys) {
  const struct {
    const char* name;
    bool interactive;
    std::size_t questions;
  } kCases[] = {{"a person at the keyboard", true, 1}, {"nobody there", false, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::GameFixture g;
    GamePlace place;
    place.id = "prueba-00000000";
    place.candil_files_folder = g.folder() / "candil";
    fs::create_directories(place.candil_files_folder);
    std::ofstream(AutosavePath(place.candil_files_folder)) << "left off";
    g.keys().set_interactive(c.interactive);
    g.keys().set_confirm_answer(false);

    ProgressChoices choices;
    choices.transcript = false;
    ProgressRun run = SetUpProgress(choices, place, g.screen(), g.keys(), g.files());
    EXPECT_FALSE(run.after_load(g.game()));
    ASSERT_EQ(g.keys().questions().size(), c.questions);
    for (const std::string& question : g.keys().questions()) {
      EXPECT_NE(question.find("(y/n)"), std::string::npos) << question;
    }
  }
}

}  // namespace
}  // namespace candil
