/*
 * Checks walkthrough scripts in two stages: parsing the text into tests, turns and checks, and
 * playing a script against a real game folder. The parser tests work on strings alone. The run
 * test builds a game folder with awkward entries in it, plays two tests that save and load, and
 * then looks for files that should not have been left behind.
 */
#include "authoring/walkthrough_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scratch_folder.h"

namespace candil {
namespace {

TEST(WalkthroughParseTest, TestsTurnsAndChecks) {
  std::string error;
  auto tests = ParseWalkthrough(
      "# comment\n* first\nWelcome\n> look\r\nA room\n!Nothing\n/r.om/\n\n*second\n> x\n", &error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(tests.size(), 2u);
  EXPECT_EQ(tests[0].name, "first");
  ASSERT_EQ(tests[0].turns.size(), 2u);
  // Turn 0 has no input and holds what is expected before the first prompt, so typed lines start
  // at turn 1.
  EXPECT_EQ(tests[0].turns[0].checks.size(), 1u);  // before the first prompt
  // The script ends this line with CR LF; the CR must not become part of the command.
  EXPECT_EQ(tests[0].turns[1].input, "look");
  ASSERT_EQ(tests[0].turns[1].checks.size(), 3u);
  EXPECT_EQ(tests[0].turns[1].checks[1].kind, WalkthroughCheck::kLacks);
  EXPECT_EQ(tests[0].turns[1].checks[2].kind, WalkthroughCheck::kMatches);
  EXPECT_EQ(tests[0].turns[1].checks[2].text, "r.om");
  EXPECT_EQ(tests[1].name, "second");
}

TEST(WalkthroughParseTest, RefusesWhatItCannotRun) {
  const char* bad[] = {"> line before any test\n", "* t\n/[unclosed/\n"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_TRUE(ParseWalkthrough(text, &error).empty());
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(WalkthroughRunTest, WritesGoToAScratchFolderAndLinksAreNeverFollowedOut) {
  namespace fs = std::filesystem;
  const testing::ScratchFolder scratch;
  const fs::path& top = scratch.path();
  const fs::path game = top / "juego";
  fs::create_directory(game);
  const fs::path source = fs::path(CANDIL_SOURCE_DIR) / "tests/games/partida";
  fs::copy_file(source / "base.i", game / "base.i");
  fs::copy_file(source / "aventura.i", game / "aventura.i");
  // What a copy of the folder would trip over: a link to the folder above, a link out,
  // a FIFO.
  fs::create_symlink("..", game / "arriba");
  // The target does not exist, so a write that followed this link would create it, which the last
  // check would notice.
  fs::create_symlink(top / "fuera.txt", game / "fuera");
  ASSERT_EQ(mkfifo((game / "tubo").c_str(), 0666), 0);
  // Dropping the key before loading means the inventory can list it only if the load really
  // restored the saved game. The second test then expects no saved game, so the first one's save
  // must not carry over.
  std::ofstream(top / "pruebas.txt") << "* guardar y cargar\n> coger llave\n> grabar\n"
                                        "> deja llave\n> cargar\n> i\nla llave\n"
                                        "* cada prueba empieza con el juego como es\n"
                                        "> cargar\nFile not found\n";
  // Opening a FIFO can block until its other end is opened. The alarm ends the process after 60
  // seconds instead of letting it hang, and is cancelled after the run so that it cannot hit a
  // later test.
  alarm(60);
  std::ostringstream out;
  EXPECT_EQ(RunWalkthroughTests((top / "pruebas.txt").string(), GameFolder(game),
                                TimeOfDay{12, 0, 0, 0}, out),
            0)
      << out.str();
  alarm(0);
  EXPECT_NE(out.str().find("2 passed, 0 failed"), std::string::npos) << out.str();
  EXPECT_FALSE(fs::exists(game / "partida.i"));
  EXPECT_FALSE(fs::exists(top / "fuera.txt"));
}

}  // namespace
}  // namespace candil
