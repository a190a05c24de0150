// The whole-game fingerprint, through the real script scanner, of folders and archives.
#include "core/game_fingerprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/zip_game.h"
#include "core/folder_tree.h"
#include "core/sha256.h"
#include "core/whole_file.h"
#include "script/script_references.h"
#include "support/scratch_folder.h"
#include "support/zip_writer.h"

namespace candil {
namespace {

namespace fs = std::filesystem;
using testing::WriteZip;
using testing::ZipEntry;

// This is the adventure in the source tree itself, not a copy, so tests may only read it. A test
// that changes bytes must work on CopyOfBundled().
const fs::path kBundled = fs::path(CANDIL_SOURCE_DIR) / "examples" / "candil";

// Lines as the old editors ended them: a LF alone ends no field.
std::string Dos(std::string text) {
  // After the insertion the LF stands at at + 1, so the search goes on from at + 2; from at + 1 it
  // would find the same LF for ever. "A\nB\n" is hit at 1, becomes "A\r\nB\n", and the next hit is
  // at 4.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
    text.insert(at, 1, '\r');
  }
  return text;
}

// Replaces the whole file if it exists. The parent folders are made first because an ofstream
// creates none, and the stream is a temporary, so it is closed, its bytes written out, before the
// function returns.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The name alone decides between the two sources. The opened archive is a temporary that lives
// until FingerprintGame returns.
GameFingerprint FingerprintOf(const fs::path& game) {
  const ScriptTableScanner scanner;
  if (LooksLikeArchive(game)) return FingerprintGame(*OpenZipGame(game), scanner);
  return FingerprintGame(FolderTree(game), scanner);
}

// Keeps the order of print.files, so comparing the result with a list checks the order as well as
// the names.
std::vector<std::string> NamesOf(const GameFingerprint& print) {
  std::vector<std::string> names;
  for (const FingerprintEntry& entry : print.files) names.push_back(entry.name);
  return names;
}

class GameFingerprintTest : public ::testing::Test {
 protected:
  // The bundled adventure copied, so that a test may change its bytes.
  fs::path CopyOfBundled() {
    // May be called once in a test: fs::copy without an overwrite option fails on files that are
    // already there.
    const fs::path copy = scratch_.path() / "copia";
    fs::copy(kBundled, copy, fs::copy_options::recursive);
    return copy;
  }

  testing::ScratchFolder scratch_;
};

// The other expectations work out their digests with Sha256Hex itself, so a wrong hash would agree
// with itself there. These fixed digests catch it.
TEST(Sha256Test, MatchesTheStandardVectors) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(GameFingerprintTest, TheBundledAdventureIsItsWorldScriptsAndPicturesAlone) {
  const GameFingerprint print = FingerprintOf(kBundled);
  std::vector<std::string> expected = {"aventura.i", "base.i",    "cuadro.pcx", "estado.i",
                                       "faro.i",     "final.gif", "portada.gif"};
  for (int location = 1; location <= 15; ++location) {
    expected.push_back(std::to_string(location) + ".gif");
  }
  // Plain byte order, as in the fingerprint: "1.gif", "10.gif", ... "15.gif", "2.gif", since '.'
  // sorts before the digits.
  std::sort(expected.begin(), expected.end());
  // Not the walkthrough beside it, nor the diary the script writes and reads back.
  EXPECT_EQ(NamesOf(print), expected);
  EXPECT_TRUE(print.missing.empty());
  EXPECT_TRUE(print.faults.empty());
  ASSERT_EQ(print.id.size(), 16u);
  // The identifier is the first 16 of the 64 hexadecimal digits of the manifest's own digest, so
  // whatever alters the manifest alters it too.
  EXPECT_EQ(print.id, Sha256Hex(print.manifest).substr(0, 16));
  // A manifest line is the file's digest, two spaces, the lower-case name and a LF.
  const std::string base_line =
      Sha256Hex(ReadWholeFile(kBundled / "base.i").value_or("")) + "  base.i\n";
  EXPECT_NE(print.manifest.find(base_line), std::string::npos) << print.manifest;
}

TEST_F(GameFingerprintTest, AFolderAndAZipOfTheSameFilesAreOneGameWhateverTheCase) {
  // The archive spells every name in capitals, inside a folder of its own, with an
  // extra file the game never opens.
  std::vector<ZipEntry> entries = {{"JUEGO/LEEME.TXT", "no es del juego"}};
  // The iterator gives the files in no set order, so the archive's entries are unsorted too and
  // the equality below also covers their order.
  for (const fs::directory_entry& file : fs::directory_iterator(kBundled)) {
    std::string name = file.path().filename().string();
    // The cast to unsigned char is needed because toupper is undefined for a negative char.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    entries.push_back({"JUEGO/" + name, ReadWholeFile(file.path()).value_or("")});
  }
  const fs::path zip = scratch_.path() / "candil.zip";
  WriteZip(zip, entries);

  const GameFingerprint folder = FingerprintOf(kBundled);
  const GameFingerprint archive = FingerprintOf(zip);
  EXPECT_EQ(archive.manifest, folder.manifest);
  EXPECT_EQ(archive.id, folder.id);
}

TEST_F(GameFingerprintTest, AnyByteChangedInAnyFileOfTheGameChangesTheIdentifier) {
  const fs::path copy = CopyOfBundled();
  const GameFingerprint before = FingerprintOf(copy);
  for (const FingerprintEntry& entry : before.files) {
    SCOPED_TRACE(entry.name);
    const fs::path path = copy / entry.name;
    const std::string bytes = ReadWholeFile(path).value_or("");
    std::string flipped = bytes;
    // Flipping the lowest bit of the middle byte keeps the length but surely changes the content.
    // The file must not be empty, and the flip must not alter a name that the scripts refer to, or
    // the comparison of names below would fail.
    flipped[flipped.size() / 2] ^= 0x01;
    WriteFile(path, flipped);
    const GameFingerprint after = FingerprintOf(copy);
    EXPECT_NE(after.id, before.id);
    EXPECT_EQ(NamesOf(after), NamesOf(before));
    // Putting the old bytes back makes each pass differ from `before` in one file alone. The last
    // expectation of the test needs it as well.
    WriteFile(path, bytes);
  }
  // What the game never opens is no part of it.
  WriteFile(copy / "pruebas.txt", "otra cosa");
  WriteFile(copy / "partida.i", "una partida");
  EXPECT_EQ(FingerprintOf(copy).id, before.id);
}

TEST_F(GameFingerprintTest, FollowsTheScriptsNamesAndLeavesOutWhatTheGameWrites) {
  const fs::path game = scratch_.path() / "juego";
  // No pictures for the locations: CONGRAFICOS is not given.
  WriteFile(game / "base.i", Dos("NUMERO\n2, 0\n"));
  // "Sub\\Mas.i" must be found as sub/mas.i, and falta.i is reported missing. The name that climbs
  // out of the folder appears in no list at all. The E.f line writes notas.txt, which keeps that
  // file out although it exists.
  WriteFile(game / "aventura.i", Dos("CARGA, \"Sub\\Mas.i\"\n"
                                     "CARGA, \"falta.i\"\n"
                                     "CARGA, \"..\\fuera.i\"\n"
                                     "PREGUNTA.f, \"datos.txt\"\n"
                                     "PREGUNTA.f\n"
                                     "TERMINA.f\n"
                                     "E.f, \"notas.txt\", \"texto\"\n"
                                     "PREGUNTA.f, \"partida.i\"\n"));
  // The name without an extension resolves to graf/sala.gif, and the empty one adds nothing.
  // notas.txt is read here but written by aventura.i, so a write in one script must count for the
  // reads of another. Loading aventura.i again closes a circle that the scan has to survive.
  WriteFile(game / "sub" / "mas.i", Dos("CARGAi-, \"graf\\sala\"\n"
                                        "CARGAi+.PCX, \"cuadro.pcx\"\n"
                                        "CARGAi-, \"\"\n"
                                        "PREGUNTA.f, \"notas.txt\"\n"
                                        "CARGA, \"aventura.i\"\n"
                                        "CARGAx, \"type datos.txt\"\n"));
  // The capitals on disk must come out as graf/sala.gif in the list.
  WriteFile(game / "GRAF" / "SALA.GIF", "GIF87a");
  WriteFile(game / "cuadro.pcx", "pcx");
  WriteFile(game / "datos.txt", "uno");
  WriteFile(game / "notas.txt", "del jugador");
  WriteFile(game / "partida.i", "guardada");

  const GameFingerprint print = FingerprintOf(game);
  EXPECT_EQ(NamesOf(print), (std::vector<std::string>{"aventura.i", "base.i", "cuadro.pcx",
                                                      "datos.txt", "graf/sala.gif", "sub/mas.i"}));
  EXPECT_EQ(print.missing, std::vector<std::string>{"falta.i"});
  EXPECT_TRUE(print.faults.empty());
  EXPECT_EQ(print.command_lines, std::vector<Text>{"type datos.txt"});
  // In the order of the sorted names above: aventura.i, base.i, cuadro.pcx, datos.txt,
  // graf/sala.gif, sub/mas.i.
  const std::vector<GameFileRole> roles = {GameFileRole::kScript,        GameFileRole::kWorld,
                                           GameFileRole::kScriptPicture, GameFileRole::kSideFile,
                                           GameFileRole::kScriptPicture, GameFileRole::kScript};
  // Both bounds are tested because a failed EXPECT_EQ on the names does not stop the test, and the
  // list could then be shorter than the roles.
  for (std::size_t i = 0; i < roles.size() && i < print.files.size(); ++i) {
    EXPECT_EQ(print.files[i].role, roles[i]) << print.files[i].name;
  }
}

TEST_F(GameFingerprintTest, WhatCannotBeReadIsAFaultAndNoCrash) {
  const fs::path game = scratch_.path() / "juego";
  WriteFile(game / "base.i", Dos("NUMERO\n"));  // ends before its numbers
  // The quote left open at the end of the file adds no fault of its own: two are expected, and
  // neither is of aventura.i.
  WriteFile(game / "aventura.i", Dos("CARGAi-, \"sala\"\nCARGA, \"sin-fin"));
  // A folder where the script expects a picture: the name is found but has no bytes to read, so it
  // goes to the faults and not to the files. base.i, which can be read but not understood, is in
  // both.
  fs::create_directories(game / "sala.gif");
  const GameFingerprint print = FingerprintOf(game);
  EXPECT_EQ(NamesOf(print), (std::vector<std::string>{"aventura.i", "base.i"}));
  ASSERT_EQ(print.faults.size(), 2u);
  EXPECT_EQ(print.faults[0].name, "base.i");
  EXPECT_EQ(print.faults[1].name, "sala.gif");
}

}  // namespace
}  // namespace candil
