// --verify and --preserve on small games made for the case, and on the bundled adventure
// without a manifest of its own (checked against the known releases).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "authoring/game_preserve.h"
#include "authoring/game_verify.h"
#include "core/whole_file.h"
#include "support/scratch_folder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

const fs::path kBundled = fs::path(CANDIL_EXAMPLES_DIR) / "candil";

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun Verify(const fs::path& game) {
  std::ostringstream out, err;
  const int status = VerifyGame(game, out, err);
  return {status, out.str(), err.str()};
}

ToolRun Preserve(const fs::path& game, const fs::path& copy) {
  std::ostringstream out, err;
  const int status = PreserveGame(game, copy, out, err);
  return {status, out.str(), err.str()};
}

// A game of one location that ends at once: its walkthrough passes and reaches the end
// (the empty line answers the key the end waits for).
void WriteEndingGame(const fs::path& game) {
  WriteFile(game / "base.i", "NUMERO\r\n1, 0\r\nLOCALIDADES\r\nUna sala.\r\n");
  WriteFile(game / "aventura.i", "E, \"Hola.\"\r\nTERMINA\r\n");
  WriteFile(game / "pruebas.txt", "* saluda y termina\nHola.\n>\n");
}

class GameArchiveToolsTest : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch_;
  const fs::path& top_ = scratch_.path();
};

TEST_F(GameArchiveToolsTest, WithoutAManifestTheNearestKnownReleaseIsTheReference) {
  // The bundled adventure ships no MANIFEST.sha256: its entry in the known releases is it.
  const ToolRun sound = Verify(kBundled);
  EXPECT_EQ(sound.status, 0) << sound.out << sound.err;
  EXPECT_NE(sound.out.find("as in the known release El último candil"), std::string::npos)
      << sound.out;

  const fs::path copy = top_ / "copia";
  fs::copy(kBundled, copy);
  std::string bytes = ReadWholeFile(copy / "cuadro.pcx").value_or("");
  bytes[200] ^= 0x40;
  WriteFile(copy / "cuadro.pcx", bytes);
  const ToolRun damaged = Verify(copy);
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.out.find("CHANGED cuadro.pcx\n"), std::string::npos) << damaged.out;
}

TEST_F(GameArchiveToolsTest, AWalkthroughThatStopsShortOfTheEndFailsTheCheck) {
  const fs::path game = top_ / "juego";
  WriteEndingGame(game);
  ASSERT_EQ(Preserve(game, top_ / "copia").status, 0);
  EXPECT_EQ(Verify(top_ / "copia").status, 0);

  // The same check with no key for the end to take: it passes, the end is not reached.
  WriteFile(top_ / "copia" / "pruebas.txt", "* saluda\nHola.\n");
  const ToolRun short_of_the_end = Verify(top_ / "copia");
  EXPECT_EQ(short_of_the_end.status, 1) << short_of_the_end.out;
  EXPECT_NE(short_of_the_end.out.find("does not reach the game's end"), std::string::npos)
      << short_of_the_end.out;
}

TEST_F(GameArchiveToolsTest, AManifestThatCannotBeReadIsNamedByItsLine) {
  const fs::path game = top_ / "juego";
  WriteEndingGame(game);
  WriteFile(game / "MANIFEST.sha256", std::string(64, 'a') + "  base.i\nbasura\n");
  const ToolRun run = Verify(game);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("MANIFEST.sha256 line 2"), std::string::npos) << run.err;
}

TEST_F(GameArchiveToolsTest, TheArchivistsNotesFillTheRecordAndNameTheCover) {
  const fs::path game = top_ / "juego";
  WriteEndingGame(game);
  fs::copy_file(kBundled / "cuadro.pcx", game / "CUADRO.PCX");
  WriteFile(game / "ficha.txt",
            "titulo: La sala\nautor: Ana\naño: 1992\ndescripcion: Una sala\n  y nada más.\n"
            "portada: cuadro.pcx\n");
  WriteFile(game / "extras" / "mapa.txt", "N\n");
  fs::create_directory_symlink("/etc", game / "extras" / "fuera");
  WriteFile(game / "LEEME.TXT", "Del autor.");

  const ToolRun run = Preserve(game, top_ / "copia");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // What is neither the game's nor Candil's is left out, and the archivist is told.
  EXPECT_NE(run.out.find("keep it in extras/): LEEME.TXT\n"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(top_ / "copia" / "LEEME.TXT"));
  const fs::path copy = top_ / "copia";
  const nlohmann::json record =
      nlohmann::json::parse(ReadWholeFile(copy / "ficha.json").value_or(""));
  EXPECT_EQ(record["title"], "La sala");
  EXPECT_EQ(record["author"], "Ana");
  EXPECT_EQ(record["year"], "1992");
  EXPECT_EQ(record["description"], "Una sala\ny nada más.");
  EXPECT_EQ(record["cover"], "cuadro.pcx");
  EXPECT_EQ(record["release"], "");
  EXPECT_EQ(ReadWholeFile(copy / "ficha.txt").value_or(""),
            ReadWholeFile(game / "ficha.txt").value_or(""));
  // The whole PCX, all 200 rows: "\x89PNG", then the IHDR's width and height.
  const std::string png = ReadWholeFile(copy / "portada.png").value_or("");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xc8", 8));
  EXPECT_EQ(ReadWholeFile(copy / "extras" / "mapa.txt").value_or(""), "N\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(copy / "extras" / "fuera")));
  // A game whose script shows no picture of the cover's is still the same game: the
  // cover is Candil's, not the game's.
  EXPECT_EQ(ReadWholeFile(copy / "MANIFEST.sha256").value_or("").find("cuadro.pcx"),
            std::string::npos);
}

TEST_F(GameArchiveToolsTest, AGameThatCannotBeReadWholeIsNotCopied) {
  const fs::path game = top_ / "juego";
  WriteEndingGame(game);
  WriteFile(game / "aventura.i", "CARGAi-, \"sala\"\r\nTERMINA\r\n");
  fs::create_directories(game / "sala.gif");
  const ToolRun run = Preserve(game, top_ / "copia");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("sala.gif"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(top_ / "copia"));
  for (const fs::directory_entry& entry : fs::directory_iterator(top_)) {
    EXPECT_EQ(entry.path().filename(), "juego") << "left behind: " << entry.path();
  }
}

}  // namespace
}  // namespace candil
