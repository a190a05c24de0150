/*
 * Writes small zip archives into a scratch folder and opens them as games with OpenZipGame. Good
 * archives are then read by DOS names, to see which folder was taken as the game's and how names
 * are matched. Bad ones must be refused on opening with ArchiveRefused, before any entry is asked
 * for. Damage inside an entry's data is the exception: it shows only when that entry is read, as a
 * device error.
 */
#include "archive/zip_game.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "support/error_code_of.h"
#include "support/scratch_folder.h"
#include "support/zip_writer.h"

namespace candil {
namespace {

namespace fs = std::filesystem;
using testing::CodeOf;
using testing::WriteZip;
using testing::ZipEntry;

class ZipGameTest : public ::testing::Test {
 protected:
  // Writes an archive with libzip itself, stored or deflated.
  fs::path Make(const std::vector<ZipEntry>& entries, bool stored = false) {
    // The counter gives each archive its own file, so a test can make several in a loop.
    fs::path path = top_ / ("juego" + std::to_string(count_++) + ".zip");
    WriteZip(path, entries, stored);
    return path;
  }

  static std::string Read(const GameSource& game, const Text& name) {
    std::unique_ptr<SourceFile> file = game.Open(SplitDosName(name));
    return file ? file->ReadAll() : "<none>";
  }

  testing::ScratchFolder scratch_;
  // This refers into scratch_ and must stay declared after it, since members are initialised in
  // that order.
  const fs::path& top_ = scratch_.path();
  int count_ = 0;
};

TEST_F(ZipGameTest, TheShallowestFolderWithBaseIsTheGameAndNamesMatchTheDosWay) {
  const fs::path zip = Make({{"LEEME.TXT", "fuera del juego"},
                             {"Cueva/", ""},
                             {"Cueva/BASE.I", "base"},
                             {"Cueva/aventura.i", "guion"},
                             {"Cueva/Dibujos/Sala.PCX", "dibujo"},
                             {"Cueva/extra/base.i", "otra base, mas honda"}});
  const auto game = OpenZipGame(zip);
  const std::pair<const char*, const char*> cases[] = {
      {"base.i", "base"},
      {"AVENTURA.I", "guion"},
      {"dibujos\\sala.pcx", "dibujo"},
      {"DIBUJOS/SALA.PCX", "dibujo"},
      {"EXTRA\\BASE.I", "otra base, mas honda"},
      {"leeme.txt", "<none>"},  // beside the game's folder: not the game's
      {"nada.i", "<none>"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Read(*game, name), bytes);
  }
  // A missing folder on the way is an error, unlike a missing file in a folder that exists, which
  // gives null. Opening a folder as a file is an error of another kind.
  EXPECT_EQ(CodeOf([&] { game->Open(SplitDosName("nada\\x.i")); }), ErrorCode::kPathNotFound);
  EXPECT_EQ(CodeOf([&] { game->Open(SplitDosName("dibujos")); }), ErrorCode::kPathFileAccessError);
  EXPECT_TRUE(game->HasFolder(SplitDosName("DIBUJOS")));
  EXPECT_FALSE(game->HasFolder(SplitDosName("nada")));
  // The bytes live inside the archive, so there is no path on the host to give.
  EXPECT_EQ(game->HostPathOf(SplitDosName("base.i")), std::nullopt);
}

// Two folders at one depth are no obstacle here as long as a shallower base.i exists; the tie
// counts only at the top, as the refusals below show.
TEST_F(ZipGameTest, TheGameFolderIsTheShallowestWhateverTheOrderOfTheEntries) {
  // Each archive's game folder holds a base.i reading "juego"; the others, "otro".
  const std::vector<std::pair<const char*, std::vector<ZipEntry>>> cases = {
      {"a deeper pair first",
       {{"a/x/base.i", "otro"}, {"a/y/base.i", "otro"}, {"base.i", "juego"}}},
      {"a deeper pair after",
       {{"a/base.i", "juego"}, {"a/x/base.i", "otro"}, {"b/y/base.i", "otro"}}},
      {"two folders down", {{"LEEME.TXT", "x"}, {"a/b/BASE.I", "juego"}}},
  };
  for (const auto& [why, entries] : cases) {
    SCOPED_TRACE(why);
    EXPECT_EQ(Read(*OpenZipGame(Make(entries)), "base.i"), "juego");
  }
}

TEST_F(ZipGameTest, RefusesWhatNoGameCanBe) {
  // Apart from the case that lacks it, each archive has a base.i, so the refusal must come from
  // the fault named. The clash of file and folder is tried in both orders, since the second entry
  // is the one that reveals it.
  const std::vector<std::pair<const char*, std::vector<ZipEntry>>> cases = {
      {"a name climbing out", {{"base.i", "b"}, {"../fuera.txt", "x"}}},
      {"a name climbing out inside", {{"base.i", "b"}, {"a/../../fuera.txt", "x"}}},
      {"an absolute name", {{"base.i", "b"}, {"/etc/fuera", "x"}}},
      {"a backslash-absolute name", {{"base.i", "b"}, {"\\fuera", "x"}}},
      {"a drive", {{"base.i", "b"}, {"C:fuera", "x"}}},
      {"no base.i", {{"aventura.i", "x"}}},
      {"two folders at the same depth", {{"a/base.i", "1"}, {"b/BASE.I", "2"}}},
      {"a name both a file and a folder", {{"base.i", "1"}, {"a.i", "1"}, {"a.i/x", "2"}}},
      {"a name both a folder and a file", {{"base.i", "1"}, {"a.i/x", "2"}, {"a.i", "1"}}},
  };
  for (const auto& [why, entries] : cases) {
    SCOPED_TRACE(why);
    EXPECT_THROW(OpenZipGame(Make(entries)), ArchiveRefused);
  }
  // The file starts with a zip signature but has no directory of entries behind it.
  std::ofstream(top_ / "roto.zip", std::ios::binary) << "PK\x03\x04 not really";
  EXPECT_THROW(OpenZipGame(top_ / "roto.zip"), ArchiveRefused);
  EXPECT_THROW(OpenZipGame(top_ / "no-existe.zip"), ArchiveRefused);
  ASSERT_EQ(mkfifo((top_ / "tubo.zip").c_str(), 0666), 0);
  EXPECT_THROW(OpenZipGame(top_ / "tubo.zip"), ArchiveRefused);  // and never waits
}

TEST_F(ZipGameTest, AnEntryBeyondTheLimitIsRefusedBeforeItIsUnpacked) {
  // A few kilobytes of archive that would unpack to more than any game holds.
  const std::string zeros(kMaxEntryBytes + 1, '\0');
  EXPECT_THROW(OpenZipGame(Make({{"base.i", "b"}, {"bomba.bin", zeros}})), ArchiveRefused);
}

TEST_F(ZipGameTest, ADamagedEntryIsADeviceErrorWhenRead) {
  // Stored, not deflated, so that the text stands in the archive as it is and can be found and
  // changed.
  const fs::path zip = Make({{"base.i", "b"}, {"texto.i", "HOLA MUNDO"}}, true);
  std::fstream file(zip, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  const std::size_t at = bytes.find("HOLA MUNDO");
  ASSERT_NE(at, std::string::npos);
  // A file stream needs a seek between reading and writing; this one also goes to the first letter
  // of the text.
  file.seekp(static_cast<std::streamoff>(at));
  // HOLA becomes JOLA while the checksum kept in the archive stays that of the old text.
  file.put('J');
  // Closing puts the changed byte on disk before the archive is opened.
  file.close();
  const auto game = OpenZipGame(zip);
  std::unique_ptr<SourceFile> damaged = game->Open(SplitDosName("texto.i"));
  // Opening the damaged entry still works. The error comes from ReadAll, and the other entry stays
  // readable.
  ASSERT_NE(damaged, nullptr);
  EXPECT_EQ(CodeOf([&] { damaged->ReadAll(); }), ErrorCode::kDeviceIOError);
  EXPECT_EQ(Read(*game, "base.i"), "b");
}

// The name alone decides, by its last extension and in either case; none of these files exist.
TEST(ArchiveNameTest, OnlyZipNamesAreArchives) {
  EXPECT_TRUE(LooksLikeArchive("juego.zip"));
  EXPECT_TRUE(LooksLikeArchive("/a/JUEGO.ZIP"));
  EXPECT_FALSE(LooksLikeArchive("juego"));
  EXPECT_FALSE(LooksLikeArchive("juego.zip.txt"));
}

}  // namespace
}  // namespace candil
