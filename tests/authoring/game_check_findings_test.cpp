/*
 * Runs the game checker over a copy of the bundled adventure whose script each check replaces, and
 * looks at the findings: the byte range they name, the kind of fix and its replacement. A second
 * copy stands for the files as stored and takes part only when a test passes it. Check rewrites
 * the script and starts an empty list on each call, so one test can check several scripts in turn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "authoring/game_check.h"
#include "support/scratch_folder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The bundled adventure with a script of the test's own.
class GameFindingsTest : public ::testing::Test {
 protected:
  GameFindingsTest() {
    for (const fs::path& root : {game_.path() / "juego", stored_.path() / "juego"}) {
      fs::copy(fs::path(CANDIL_SOURCE_DIR) / "examples/candil", root, fs::copy_options::recursive);
    }
  }
  std::vector<Finding> Check(const std::string& script, const GameFolder* stored = nullptr) {
    WriteFile(game_.path() / "juego/aventura.i", script);
    std::vector<Finding> found;
    CheckGameFindings(
        GameFolder(game_.path() / "juego"),
        [&](const Finding& finding) { found.push_back(finding); }, stored);
    return found;
  }

  testing::ScratchFolder game_, stored_;
};

TEST_F(GameFindingsTest, ScriptFindingsNameTheirItemAndItsFix) {
  const std::string script =
      "SALTa, fin\r\nPREGUNTA, \"ayuda\", fin\r\nSALTA, nada\r\n.fin.\r\nFINALIZA\r\n";
  const std::vector<Finding> found = Check(script);
  struct Expected {
    std::string item;
    FixKind fix;
    Text replacement;
  };
  // Offsets count bytes of the script: "ayuda" with its quotes is 22 to 29, after the 12 bytes of
  // line one and 10 of "PREGUNTA, ". The replacement has no quotes. Jumps to fin give no finding,
  // as .fin. exists.
  const Expected expected[] = {
      {"SALTa", FixKind::kReplace, "SALTA"},
      {"\"ayuda\"", FixKind::kReplace, "AYUDA"},
      {"nada", FixKind::kNone, ""},
  };
  // Fatal on a mismatch, because the loop indexes expected by the length of found.
  ASSERT_EQ(found.size(), std::size(expected));
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].file, "aventura.i");
    EXPECT_EQ(script.substr(found[i].begin, found[i].end - found[i].begin), expected[i].item);
    EXPECT_EQ(found[i].fix, expected[i].fix) << i;
    EXPECT_EQ(found[i].replacement, expected[i].replacement) << i;
  }
}

TEST_F(GameFindingsTest, LineEndsAndEncodingAreJudgedWhereTheFilesAreStored) {
  // The text checked has CR LF; the stored file has LF alone and UTF-8.
  WriteFile(stored_.path() / "juego/aventura.i", "E, \"\xC3\xA1rbol\"\nFINALIZA\n");
  const GameFolder stored(stored_.path() / "juego");
  const std::vector<Finding> found = Check("E, \"\xA0rbol\"\r\nFINALIZA\r\n", &stored);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].fix, FixKind::kCrLfLineEnds);
  EXPECT_TRUE(found[0].error);
  EXPECT_EQ(found[1].fix, FixKind::kFromUtf8);
  // Unless told otherwise, the text checked is what is judged.
  EXPECT_TRUE(Check("E, \"\xA0rbol\"\r\nFINALIZA\r\n").empty());
  // A file not stored yet has no line ends to judge.
  fs::remove(stored_.path() / "juego/aventura.i");
  // This text has LF alone too, so an empty result shows that the checker does not fall back on it
  // when the stored file is absent.
  EXPECT_TRUE(Check("E, \"x\"\nFINALIZA\n", &stored).empty());
}

}  // namespace
}  // namespace candil
