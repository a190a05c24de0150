#include "archive/zip_game.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_limits.h"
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
                             {"Cueva/Nota.i", "mayusculas"},
                             {"Cueva/nota.i", "minusculas"},
                             {"Cueva/extra/base.i", "otra base, mas honda"}});
  const auto game = OpenZipGame(zip);
  const std::pair<const char*, const char*> cases[] = {
      {"base.i", "base"},
      {"AVENTURA.I", "guion"},
      {"dibujos\\sala.pcx", "dibujo"},
      {"DIBUJOS/SALA.PCX", "dibujo"},
      {"EXTRA\\BASE.I", "otra base, mas honda"},
      {"nota.i", "minusculas"},  // the exact name first, else the first that sorts
      {"NOTA.I", "mayusculas"},
      {"leeme.txt", "<none>"},  // beside the game's folder: not the game's
      {"nada.i", "<none>"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Read(*game, name), bytes);
  }
  EXPECT_EQ(CodeOf([&] { game->Open(SplitDosName("nada\\x.i")); }), ErrorCode::kPathNotFound);
  EXPECT_EQ(CodeOf([&] { game->Open(SplitDosName("dibujos")); }), ErrorCode::kPathFileAccessError);
  EXPECT_TRUE(game->HasFolder(SplitDosName("DIBUJOS")));
  EXPECT_FALSE(game->HasFolder(SplitDosName("nada")));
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
      {"a name twice, with either slash", {{"base.i", "1"}, {"x/a.i", "1"}, {"x\\a.i", "2"}}},
      // Refused at the opening, not as a damaged file in the middle of the game.
      {"an encrypted entry", {{"base.i", "1"}, {"a.i", "secreto", true}}},
  };
  for (const auto& [why, entries] : cases) {
    SCOPED_TRACE(why);
    EXPECT_THROW(OpenZipGame(Make(entries)), ArchiveRefused);
  }
  std::ofstream(top_ / "roto.zip", std::ios::binary) << "PK\x03\x04 not really";
  EXPECT_THROW(OpenZipGame(top_ / "roto.zip"), ArchiveRefused);
  EXPECT_THROW(OpenZipGame(top_ / "no-existe.zip"), ArchiveRefused);
  ASSERT_EQ(mkfifo((top_ / "tubo.zip").c_str(), 0666), 0);
  EXPECT_THROW(OpenZipGame(top_ / "tubo.zip"), ArchiveRefused);  // and never waits
}

// Sets every entry's declared unpacked size, in its local header and in the directory,
// leaving the data as it is: what a zip bomb's directory says.
void DeclareSizes(const fs::path& zip, uint32_t size) {
  std::fstream file(zip, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  auto put = [&](std::size_t at) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(size >> (8 * i));
  };
  for (std::size_t at = 0; (at = bytes.find("PK\x03\x04", at)) != std::string::npos; at += 4) {
    put(at + 22);
  }
  for (std::size_t at = 0; (at = bytes.find("PK\x01\x02", at)) != std::string::npos; at += 4) {
    put(at + 24);
  }
  file.seekp(0);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ZipGameTest, WhatWouldUnpackBeyondTheLimitsIsRefusedBeforeItIsUnpacked) {
  // A few kilobytes of archive that would unpack to more than any game holds.
  const std::string zeros(kMaxEntryBytes + 1, '\0');
  EXPECT_THROW(OpenZipGame(Make({{"base.i", "b"}, {"bomba.bin", zeros}})), ArchiveRefused);

  // Entries each within the limit, together beyond it.
  std::vector<ZipEntry> parts = {{"base.i", "b"}};
  for (uint64_t i = 0; i * kMaxEntryBytes <= kMaxArchiveBytes; ++i) {
    parts.push_back({"parte" + std::to_string(i), "x"});
  }
  const fs::path bomb = Make(parts);
  DeclareSizes(bomb, static_cast<uint32_t>(kMaxEntryBytes));
  EXPECT_THROW(OpenZipGame(bomb), ArchiveRefused);

  // One entry more than an archive may hold.
  std::vector<ZipEntry> many = {{"base.i", "b"}};
  while (many.size() <= kMaxArchiveEntries) many.push_back({std::to_string(many.size()), ""});
  EXPECT_THROW(OpenZipGame(Make(many, true)), ArchiveRefused);
  many.pop_back();
  EXPECT_NO_THROW(OpenZipGame(Make(many, true)));
}

// The process's address space now, in bytes (the first field of /proc/self/statm).
rlim_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)));
}

// Opens the archive with `budget` bytes of address space more than in use now, and ends
// the process: 0 when refused (the reason on stderr), 3 when memory ran out, 1 when opened.
// ASan's shadow memory takes no address-space limit: there only the refusal is seen.
[[noreturn]] void OpenWithinBudget(const fs::path& zip, rlim_t budget) {
#ifndef __SANITIZE_ADDRESS__
  const rlimit limit{AddressSpaceInUse() + budget, RLIM_INFINITY};
  ::setrlimit(RLIMIT_AS, &limit);
#else
  (void)budget;
  (void)&AddressSpaceInUse;
#endif
  try {
    OpenZipGame(zip);
  } catch (const ArchiveRefused& e) {
    std::fprintf(stderr, "refused: %s\n", e.what());
    std::_Exit(0);
  } catch (const std::bad_alloc&) {
    std::_Exit(3);
  }
  std::_Exit(1);
}

TEST_F(ZipGameTest, NamesTooLongOrTooDeepAreRefusedBeforeTheyCostMemory) {
  // A few hundred names of thousands of folders each: tens of megabytes of archive whose
  // folder tree, built part by part, would cost gigabytes.
  std::string deep;
  for (int i = 0; i < 32000; ++i) deep += "d/";
  std::vector<ZipEntry> entries = {{"base.i", "b"}};
  for (int i = 0; i < 300; ++i) entries.push_back({deep + std::to_string(i), "x"});
  const fs::path zip = Make(entries, true);
  // Refused with its reason within a budget that the tree would have blown many times over.
  EXPECT_EXIT(OpenWithinBudget(zip, 192u << 20), ::testing::ExitedWithCode(0),
              "refused: a name in the archive is longer than 512 bytes");

  const struct {
    std::string name;
    bool refused;
  } cases[] = {
      {std::string(kMaxEntryNameBytes - 4, 'n') + ".txt", false},
      {std::string(kMaxEntryNameBytes - 3, 'n') + ".txt", true},
      {"a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p.i", false},  // 16 parts
      {"a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q.i", true},
      {"a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m\\n\\o\\p\\q.i", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path one = Make({{"base.i", "b"}, {c.name, "x"}}, true);
    if (c.refused) {
      EXPECT_THROW(OpenZipGame(one), ArchiveRefused);
    } else {
      EXPECT_NO_THROW(OpenZipGame(one));
    }
  }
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
