/*
 * Checks file access by DOS-style names against a real temporary folder. GameFolder maps a name to
 * a host path or refuses it, FileTable opens such names under numbers and hands out their
 * contents, and InputBytes walks the text of an input file. ReplaceFileAtomically is tried alone
 * and also used to change files behind the table's back. Many tests write a file, open it in
 * another letter case, and compare bytes, lengths or error codes. Those on sharing compare
 * pointers, to tell a reused buffer from a fresh read.
 */
#include "core/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/errors.h"
#include "support/error_code_of.h"

namespace candil {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testing::CodeOf;

// Gives each test a fresh folder and removes it afterwards. The aliases further down reuse it
// under other names, so that tests are grouped by what they exercise.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "candil-files-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and pattern holds the
    // real name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Set only once the folder exists: if the assertion above fails, TearDown gets an empty path
    // and removes nothing.
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  void Put(const std::string& relative, const std::string& bytes) {
    fs::create_directories((root_ / relative).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the caller goes on.
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& relative) {
    std::ifstream in(root_ / relative, std::ios::binary);
    // A file that cannot be opened reads as an empty string, with no error.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path root_;
};

using GameFolderTest = TempFolder;

TEST_F(GameFolderTest, ResolvesDosNamesInsideTheFolder) {
  Put("Sala.PCX", "x");
  Put("Dir/Sub/file.TXT", "x");
  GameFolder folder(root_);
  // Existing parts match in any case and come back spelt as on disk. Both slashes separate, a
  // doubled one counts once, and dots are folded away: DIR\..\sala.pcx enters Dir, returns to the
  // root and finds Sala.PCX.
  const std::pair<const char*, const char*> cases[] = {
      {"SALA.PCX", "Sala.PCX"},
      {"sala.pcx", "Sala.PCX"},
      {"DIR\\SUB\\FILE.txt", "Dir/Sub/file.TXT"},
      {"dir/sub/new.txt", "Dir/Sub/new.txt"},  // a new file keeps the case given
      {"DIR\\..\\sala.pcx", "Sala.PCX"},
      {".\\SALA.PCX", "Sala.PCX"},
      {"dir\\\\sub\\file.txt", "Dir/Sub/file.TXT"},
      {"NUEVO.I", "NUEVO.I"},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(folder.Resolve(name), root_ / expected);
  }
}

TEST_F(GameFolderTest, PrefersTheExactNameAmongCaseVariants) {
  // Needs a case-sensitive file system, or the second Put would overwrite the first.
  Put("sala.pcx", "a");
  Put("SALA.PCX", "b");
  GameFolder folder(root_);
  EXPECT_EQ(folder.Resolve("SALA.PCX"), root_ / "SALA.PCX");
  EXPECT_EQ(folder.Resolve("sala.pcx"), root_ / "sala.pcx");
  EXPECT_EQ(folder.Resolve("Sala.Pcx"), root_ / "SALA.PCX");  // the first in sorting
}

TEST_F(GameFolderTest, RefusesNamesThatLeaveTheFolder) {
  Put("sala.pcx", "x");
  fs::create_symlink("/etc", root_ / "fuera");
  GameFolder folder(root_);
  // The names are std::string rather than const char* so that the one with a zero byte keeps all 5
  // bytes instead of ending at "sa". DIR does not exist here, yet DIR\..\..\x is a bad name and
  // not a missing path: one step in and two out leaves the folder, whatever is on disk.
  const std::pair<std::string, ErrorCode> cases[] = {
      {"", ErrorCode::kBadFileName},
      {"\\etc\\passwd", ErrorCode::kBadFileName},
      {"/etc/passwd", ErrorCode::kBadFileName},
      {"C:SALA.PCX", ErrorCode::kBadFileName},
      {"c:\\sala.pcx", ErrorCode::kBadFileName},
      {"..\\x", ErrorCode::kBadFileName},
      {"DIR\\..\\..\\x", ErrorCode::kBadFileName},
      {"..", ErrorCode::kBadFileName},
      {".", ErrorCode::kBadFileName},
      {"sa\nla", ErrorCode::kBadFileName},
      {"sa\0la"s, ErrorCode::kBadFileName},
      {"FUERA\\passwd", ErrorCode::kBadFileName},
      {"NODIR\\x", ErrorCode::kPathNotFound},
      {"SALA.PCX\\x", ErrorCode::kPathNotFound},
  };
  for (const auto& [name, code] : cases) {
    SCOPED_TRACE(name);
    // The name is captured by an initialiser because C++17 lambdas cannot capture a structured
    // binding directly.
    EXPECT_EQ(CodeOf([&, name = name] { folder.Resolve(name); }), code);
  }
  EXPECT_TRUE(folder.Exists("SALA.PCX"));
  // A name that Resolve refuses with an error is simply false here.
  EXPECT_FALSE(folder.Exists("..\\sala.pcx"));
  EXPECT_FALSE(folder.Exists("nada"));
}

TEST(InputBytesTest, CutsAtCtrlZAndCountsCrLines) {
  // The literal is split because a hex escape takes every hex digit that follows: \x1Ae would be
  // read as one escape. Other literals below are split for the same reason.
  InputBytes in(std::make_shared<const std::string>("a\r\nb\rc\nd\x1A"
                                                    "e"),
                "x");
  EXPECT_EQ(*in.bytes(), "a\r\nb\rc\nd");
  const std::pair<std::size_t, int> lines[] = {{0, 1}, {2, 2}, {3, 2}, {5, 3}, {8, 3}};
  for (const auto& [pos, line] : lines) {
    in.Seek(pos);
    EXPECT_EQ(in.line(), line) << pos;
  }
  in.Seek(100);
  EXPECT_TRUE(in.AtEnd());
}

using FileTableTest = TempFolder;

TEST_F(FileTableTest, WritesAppendsAndReadsBack) {
  FileTable files{GameFolder(root_)};
  files.Open(1, "NOTAS.TXT", FileMode::kOutput);
  files.Write(1, "uno\r\n");
  files.Close(1);
  files.Open(1, "notas.txt", FileMode::kAppend);
  files.Write(1, "dos\r\n");
  // Counts what was there before the append as well: 5 + 5, with the file still open.
  EXPECT_EQ(files.LengthOf(1), 10);
  files.Close(1);
  EXPECT_EQ(Get("NOTAS.TXT"), "uno\r\ndos\r\n");

  files.Open(2, "Notas.Txt", FileMode::kInput);
  // The name as given to Open, not as spelt on disk.
  EXPECT_EQ(files.NameOf(2), "Notas.Txt");
  EXPECT_EQ(*files.Input(2).bytes(), "uno\r\ndos\r\n");
  files.CloseAll();
  EXPECT_FALSE(files.IsOpen(2));
}

TEST_F(FileTableTest, InputIsCutAtCtrlZButKeepsItsLength) {
  Put("a.i",
      "uno\x1A"
      "dos");
  FileTable files{GameFolder(root_)};
  files.Open(1, "A.I", FileMode::kInput);
  EXPECT_EQ(*files.Input(1).bytes(), "uno");
  // The size on disk, 3 + 1 + 3, although only 3 bytes can be read.
  EXPECT_EQ(files.LengthOf(1), 7);
}

TEST_F(FileTableTest, BinaryReadsBytesAndNeverCreates) {
  Put("pic.gif",
      "GI\x1A"
      "F");
  FileTable files{GameFolder(root_)};
  files.Open(9, "PIC.GIF", FileMode::kBinary);
  EXPECT_EQ(files.LengthOf(9), 4);
  // Positions start at 1. In this mode Ctrl-Z is an ordinary byte, so position 3 gives it and the
  // F after it still counts in the length. Position 5, past the 4 bytes, reads as 0, while
  // position 0 is an error.
  EXPECT_EQ(files.ReadByteAt(9, 1), 'G');
  EXPECT_EQ(files.ReadByteAt(9, 3), 0x1A);
  EXPECT_EQ(files.ReadByteAt(9, 5), 0);
  EXPECT_EQ(CodeOf([&] { files.ReadByteAt(9, 0); }), ErrorCode::kBadRecordNumber);
  // A missing file opens as an empty one in this mode, and closing it must not leave one on disk.
  files.Open(10, "NADA.PCX", FileMode::kBinary);
  EXPECT_EQ(files.LengthOf(10), 0);
  EXPECT_TRUE(files.BinaryContents(10).empty());
  files.CloseAll();
  EXPECT_FALSE(fs::exists(root_ / "NADA.PCX"));
}

TEST_F(FileTableTest, Errors) {
  Put("a.i", "x");
  fs::create_directory(root_ / "carpeta");
  FileTable files{GameFolder(root_)};
  files.Open(1, "a.i", FileMode::kInput);
  files.Open(2, "b.i", FileMode::kOutput);
  files.Open(3, "a.i", FileMode::kBinary);
  // Numbers 1, 2 and 3 stay open for input, output and binary, and 5 is never opened. Number 4 is
  // reused on purpose: a failed Open must leave it free, or the next case would give
  // kFileAlreadyOpen instead of its own error.
  const std::pair<std::function<void()>, ErrorCode> cases[] = {
      {[&] { files.Open(0, "a.i", FileMode::kInput); }, ErrorCode::kBadFileNameOrNumber},
      {[&] { files.Open(256, "a.i", FileMode::kInput); }, ErrorCode::kBadFileNameOrNumber},
      {[&] { files.Open(1, "a.i", FileMode::kInput); }, ErrorCode::kFileAlreadyOpen},
      {[&] { files.Open(4, "nada.i", FileMode::kInput); }, ErrorCode::kFileNotFound},
      {[&] { files.Open(4, "carpeta", FileMode::kInput); }, ErrorCode::kPathFileAccessError},
      {[&] { files.Open(4, "carpeta", FileMode::kOutput); }, ErrorCode::kPathFileAccessError},
      {[&] { files.Open(4, "no\\b.i", FileMode::kOutput); }, ErrorCode::kPathNotFound},
      {[&] { files.Open(4, "..\\b.i", FileMode::kOutput); }, ErrorCode::kBadFileName},
      {[&] { files.Input(5); }, ErrorCode::kBadFileNameOrNumber},
      {[&] { files.Write(5, "x"); }, ErrorCode::kBadFileNameOrNumber},
      {[&] { files.NameOf(5); }, ErrorCode::kBadFileNameOrNumber},
      {[&] { files.LengthOf(5); }, ErrorCode::kBadFileNameOrNumber},
      {[&] { files.Write(1, "x"); }, ErrorCode::kBadFileMode},
      {[&] { files.Write(3, "x"); }, ErrorCode::kBadFileMode},
      {[&] { files.Input(2); }, ErrorCode::kInputPastEndOfFile},
      {[&] { files.Input(3); }, ErrorCode::kBadFileMode},
      {[&] { files.ReadByteAt(1, 1); }, ErrorCode::kBadFileMode},
      {[&] { files.BinaryContents(2); }, ErrorCode::kBadFileMode},
      {[&] { files.Close(300); }, ErrorCode::kBadFileNameOrNumber},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CodeOf(cases[i].first), cases[i].second);
  }
  // A number in range that is not open is ignored, whereas 300 above is an error.
  files.Close(7);  // not open: nothing happens
}

TEST_F(FileTableTest, ASpecialFileIsRefusedInEveryModeWithoutWaiting) {
  ASSERT_EQ(mkfifo((root_ / "tubo").c_str(), 0666), 0);
  alarm(20);  // a FIFO that is opened waits for a writer or a reader: end instead
  FileTable files{GameFolder(root_)};
  for (FileMode mode :
       {FileMode::kInput, FileMode::kOutput, FileMode::kAppend, FileMode::kBinary}) {
    SCOPED_TRACE(static_cast<int>(mode));
    EXPECT_EQ(CodeOf([&] { files.Open(1, "TUBO", mode); }), ErrorCode::kPathFileAccessError);
    EXPECT_FALSE(files.IsOpen(1));
  }
  // Replacing has to look at the target too: a rename over the FIFO would succeed and leave a
  // regular file, which the last check would catch.
  EXPECT_EQ(CodeOf([&] { files.folder().Replace("tubo", "x"); }), ErrorCode::kPathFileAccessError);
  // Cancels the timer, which would otherwise end the whole test program during a later test.
  alarm(0);
  EXPECT_TRUE(fs::is_fifo(root_ / "tubo"));
}

TEST_F(FileTableTest, ReopeningAnUnchangedFileGivesTheSameBytes) {
  Put("aventura.i", "uno\r\n");
  FileTable files{GameFolder(root_)};
  auto open_bytes = [&] {
    files.Open(1, "AVENTURA.I", FileMode::kInput);
    auto bytes = files.Input(1).bytes();
    files.Close(1);
    return bytes;
  };
  auto first = open_bytes();
  // Compares shared pointers, not text: while first holds the buffer, reopening the unchanged file
  // must give that same one.
  EXPECT_EQ(open_bytes(), first);

  // Rewritten through the table with the same length: read afresh at once, whatever
  // the granularity of the file times.
  files.Open(2, "aventura.i", FileMode::kOutput);
  files.Write(2, "dos\r\n");
  files.Close(2);
  auto second = open_bytes();
  // Pointers again. Since first is still held, a new buffer cannot land on its address and pass
  // for the old one.
  EXPECT_NE(second, first);
  EXPECT_EQ(*second, "dos\r\n");

  // Replaced from outside (a new file renamed over it).
  ReplaceFileAtomically(root_ / "aventura.i", "tre\r\n");
  EXPECT_EQ(*open_bytes(), "tre\r\n");
}

TEST_F(FileTableTest, BytesNoOneHoldsAreLetGoWhenTheFileIsClosed) {
  Put("base.i", "NUMERO\r\n1,1\r\n");
  FileTable files{GameFolder(root_)};
  files.Open(1, "base.i", FileMode::kInput);
  // A weak pointer watches the buffer without keeping it alive, so it expires on Close only if the
  // table keeps no owning reference.
  const std::weak_ptr<const std::string> seen = files.Input(1).bytes();
  files.Close(1);
  EXPECT_TRUE(seen.expired());
  files.Open(1, "base.i", FileMode::kInput);  // and read afresh when opened again
  EXPECT_EQ(*files.Input(1).bytes(), "NUMERO\r\n1,1\r\n");
}

// The bytes the game's id was read from are what the load gets, without a second read
// (the held bytes differ from the file here, so only they can have been served), as long
// as the file is the one they were read from; then they are let go.
TEST_F(FileTableTest, HeldBytesServeTheFirstOpenOfTheirOwnFileOnly) {
  Put("base.i", "en disco\r\n");
  Put("aventura.i", "guion\r\n");
  // Opens the file through a folder of its own to get the stamp, which ties held bytes to the file
  // as it is at that moment.
  const auto stamp_of = [&](const char* name) {
    return GameFolder(root_).OpenForReading(name)->stamp();
  };
  FileTable files{GameFolder(root_)};
  auto held = std::make_shared<const std::string>("retenido\r\n\x1A basura");
  files.Hold({stamp_of("base.i"), held});
  // The same pointer comes back, so the held string is whole here, Ctrl-Z and tail included; the
  // cut shows only through Input.
  EXPECT_EQ(files.HeldBytes("BASE.I"), held);
  EXPECT_EQ(files.HeldBytes("aventura.i"), nullptr);

  files.Open(1, "aventura.i", FileMode::kInput);  // another file: read from the disk
  EXPECT_EQ(*files.Input(1).bytes(), "guion\r\n");
  files.Open(2, "base.i", FileMode::kInput);
  EXPECT_EQ(*files.Input(2).bytes(), "retenido\r\n");  // cut at the Ctrl-Z as a read is
  // The length is that of the file on disk, 10, not the 18 bytes of the held string.
  EXPECT_EQ(files.LengthOf(2), static_cast<int64_t>(std::string("en disco\r\n").size()));
  EXPECT_EQ(files.HeldBytes("base.i"), nullptr);
  // Drops the test's own reference, so that nothing here keeps the old bytes alive when the file
  // is opened again.
  held.reset();
  files.Close(2);
  files.Open(2, "base.i", FileMode::kInput);
  EXPECT_EQ(*files.Input(2).bytes(), "en disco\r\n");

  // Bytes held for a base.i that has changed since are never served.
  FileTable later{GameFolder(root_)};
  // The stamp is taken before the replacement below, so it describes a file that is no longer the
  // one under that name.
  later.Hold({stamp_of("base.i"), std::make_shared<const std::string>("viejo\r\n")});
  ReplaceFileAtomically(root_ / "base.i", "nuevo\r\n");
  EXPECT_EQ(later.HeldBytes("base.i"), nullptr);
  later.Open(1, "base.i", FileMode::kInput);
  EXPECT_EQ(*later.Input(1).bytes(), "nuevo\r\n");
}

using ReplaceFileTest = TempFolder;

TEST_F(ReplaceFileTest, ReplacesWholeOrNotAtAll) {
  ReplaceFileAtomically(root_ / "partida.i", "1\r\n");
  EXPECT_EQ(Get("partida.i"), "1\r\n");
  // The permissions the player gave the file stay with it.
  fs::permissions(root_ / "partida.i",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  // Read and write for the owner, read for others and nothing for the group is an unusual mix, so
  // a new file with default permissions would hardly match it by chance.
  ReplaceFileAtomically(root_ / "partida.i", "2\r\n3\r\n");
  EXPECT_EQ(Get("partida.i"), "2\r\n3\r\n");
  EXPECT_EQ(fs::status(root_ / "partida.i").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

  // A target that cannot be replaced (here a folder, which fails for root too) keeps
  // what was there and leaves no half-written file beside it.
  fs::create_directory(root_ / "carpeta");
  Put("carpeta/dentro", "x");
  EXPECT_EQ(CodeOf([&] { ReplaceFileAtomically(root_ / "carpeta", "nuevo"); }),
            ErrorCode::kPathFileAccessError);
  EXPECT_EQ(Get("carpeta/dentro"), "x");
  int entries = 0;
  // A temporary file left behind by the failed replacement would make this 3.
  for ([[maybe_unused]] auto& entry : fs::directory_iterator(root_)) ++entries;
  EXPECT_EQ(entries, 2);  // partida.i and carpeta

  EXPECT_EQ(CodeOf([&] { ReplaceFileAtomically(root_ / "no" / "partida.i", "x"); }),
            ErrorCode::kPathNotFound);
}

}  // namespace
}  // namespace candil
