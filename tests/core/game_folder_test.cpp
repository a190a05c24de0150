#include "core/game_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/errors.h"
#include "core/files.h"
#include "support/error_code_of.h"
#include "support/scratch_folder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;
using testing::CodeOf;

// A game read from one folder while its writes go to another: what a game in an archive
// or a read-only place gets.
class LayeredFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = scratch_.path();
    game_ = top_ / "juego";
    // Only the path is set here; SetUp does not create this folder, so that a test can see when it
    // first appears.
    writes_ = top_ / "partidas" / "juego-1234abcd" / "juego";
    fs::create_directories(game_ / "Datos");
    Put(game_ / "base.i", "base");
    Put(game_ / "notas.txt", "del juego\r\n");
    Put(game_ / "Datos" / "lista.txt", "uno\r\n");
  }
  static void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The tree and game_ both stand for the folder that is read, and writes_ takes the changes.
  GameFolder Layered() const {
    return GameFolder(std::make_shared<const FolderTree>(game_), game_, writes_);
  }
  // Uses number 1 and closes it again, so it can be called repeatedly while the tests do their
  // writing on number 2.
  static std::string Read(FileTable& files, const Text& name) {
    files.Open(1, name, FileMode::kInput);
    std::string bytes = *files.Input(1).bytes();
    files.Close(1);
    return bytes;
  }

  testing::ScratchFolder scratch_;
  fs::path top_, game_, writes_;
};

// Three kinds of write are covered: appending, which first needs a copy of the game's bytes,
// overwriting, which does not, and a new file. Datos exists only in the game's folder, so it has
// to be made among the writes before lista.txt can go there.
TEST_F(LayeredFolderTest, WritesGoToThePlayersFolderAndAreReadFromThereFirst) {
  FileTable files{Layered()};
  EXPECT_TRUE(files.folder().writes_elsewhere());
  EXPECT_FALSE(fs::exists(writes_));  // nothing is made until the game writes

  files.Open(2, "notas.txt", FileMode::kAppend);
  files.Write(2, "del jugador\r\n");
  files.Close(2);
  files.Open(2, "Datos\\lista.txt", FileMode::kOutput);
  files.Write(2, "dos\r\n");
  files.Close(2);
  files.folder().Replace("partida.i", "1\r\n");

  // Adding to a file of the game starts from the game's file; the game's stays as it was.
  EXPECT_EQ(Get(writes_ / "notas.txt"), "del juego\r\ndel jugador\r\n");
  EXPECT_EQ(Get(writes_ / "Datos" / "lista.txt"), "dos\r\n");
  EXPECT_EQ(Get(writes_ / "partida.i"), "1\r\n");
  EXPECT_EQ(Get(game_ / "notas.txt"), "del juego\r\n");
  EXPECT_EQ(Get(game_ / "Datos" / "lista.txt"), "uno\r\n");
  EXPECT_FALSE(fs::exists(game_ / "partida.i"));

  EXPECT_EQ(Read(files, "notas.txt"), "del juego\r\ndel jugador\r\n");
  EXPECT_EQ(Read(files, "DATOS\\lista.txt"), "dos\r\n");
  EXPECT_EQ(Read(files, "PARTIDA.I"), "1\r\n");
  EXPECT_EQ(Read(files, "base.i"), "base");
  // These three show the order of lookup: a written file resolves to the writes, an untouched one
  // to the game, and a name found in neither to where it would be written.
  EXPECT_EQ(files.folder().Resolve("partida.i"), writes_ / "partida.i");
  EXPECT_EQ(files.folder().Resolve("base.i"), game_ / "base.i");
  EXPECT_EQ(files.folder().Resolve("nuevo.txt"), writes_ / "nuevo.txt");
  EXPECT_EQ(files.folder().HostFolder(), game_);

  // A folder the game does not have is not made for it.
  EXPECT_EQ(CodeOf([&] { files.Open(2, "otra\\x.txt", FileMode::kOutput); }),
            ErrorCode::kPathNotFound);
}

// WithWritesIn keeps the game's folder but swaps the layer above it, so what was written through
// `played` is not seen in the new one, while BASE.I is still found.
TEST_F(LayeredFolderTest, EachScratchStartsFromTheGameAlone) {
  GameFolder played = Layered();
  played.Replace("partida.i", "del jugador");
  GameFolder scratch = played.WithWritesIn(top_ / "scratch");
  EXPECT_FALSE(scratch.Exists("partida.i"));
  EXPECT_TRUE(scratch.Exists("BASE.I"));
}

// A run while another plays the game: it sees what the game wrote so far, from a
// read-only game and from one played in place alike, and writes only into its scratch.
TEST_F(LayeredFolderTest, ASetAsideRunReadsEarlierWritesAndWritesOnlyItsOwn) {
  GameFolder layered = Layered();
  layered.Replace("partida.i", "de antes");
  for (const GameFolder& played : {layered, GameFolder(game_)}) {
    SCOPED_TRACE(played.writes_elsewhere() ? "read-only game" : "game played in place");
    if (!played.writes_elsewhere()) Put(game_ / "partida.i", "de antes");
    const fs::path scratch = top_ / "scratch";
    FileTable files{played.WithWritesSetAsideIn(scratch)};
    EXPECT_EQ(Read(files, "PARTIDA.I"), "de antes");
    files.Open(2, "notas.txt", FileMode::kAppend);
    files.Write(2, "otra vez\r\n");
    files.Close(2);
    files.Open(2, "Datos\\lista.txt", FileMode::kOutput);
    files.Close(2);
    files.folder().Replace("partida.i", "de ahora");

    EXPECT_EQ(Read(files, "partida.i"), "de ahora");
    EXPECT_EQ(Get(scratch / "partida.i"), "de ahora");
    EXPECT_EQ(Get(scratch / "notas.txt"), "del juego\r\notra vez\r\n");
    EXPECT_TRUE(fs::exists(scratch / "Datos" / "lista.txt"));
    EXPECT_EQ(files.folder().HostFolder(), game_);
    // Where the earlier runs' writes lie, nothing changed.
    EXPECT_EQ(Get((played.writes_elsewhere() ? writes_ : game_) / "partida.i"), "de antes");
    EXPECT_EQ(Get(game_ / "notas.txt"), "del juego\r\n");
    EXPECT_EQ(Get(game_ / "Datos" / "lista.txt"), "uno\r\n");
    fs::remove_all(scratch);
  }
}

TEST_F(LayeredFolderTest, AWritableFolderIsReadAndWrittenInPlace) {
  FileTable files{GameFolder(game_)};
  EXPECT_FALSE(files.folder().writes_elsewhere());
  files.folder().Replace("partida.i", "1\r\n");
  EXPECT_EQ(Get(game_ / "partida.i"), "1\r\n");
}

}  // namespace
}  // namespace candil
