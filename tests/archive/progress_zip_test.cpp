/*
 * Checks that a player's progress survives being written to a zip and read back, and that a zip
 * which breaks the rules is refused with a message naming the fault. Sample() supplies the valid
 * content for both. For the refusals, a table of small functions each spoils a hand-built archive,
 * and one loop builds, spoils, writes and reads them in turn. The manifest is turned into text
 * only after the spoiling, so a case can damage the archive's entries, the manifest's fields, or
 * both.
 */
#include "archive/progress_zip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "archive/archive_limits.h"
#include "core/sha256.h"
#include "support/scratch_folder.h"
#include "support/zip_writer.h"

namespace candil {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::WriteZip;
using testing::ZipEntry;

// The digest of the six letters "base.i", not of any file. What matters is that it has the form of
// a SHA-256 and that the game's id is derived from it.
const std::string kBaseSha = Sha256Hex("base.i");

ProgressManifest Sample() {
  ProgressManifest manifest;
  // The id has to end in the first 8 digits of base_sha256: the case below that puts zeros there
  // is refused.
  manifest.game_id = "el-candil-" + kBaseSha.substr(0, 8);
  manifest.base_sha256 = kBaseSha;
  manifest.fingerprint = "0123456789abcdef";
  manifest.candil_version = "Candil 0.1.0";
  // The explicit length of 9 keeps the NUL inside the snapshot, where a plain literal would end
  // after "snap". The size 0 and the empty digest are not what is expected back: the test below
  // compares the values read with ones worked out from the bytes.
  manifest.files = {{"candil/autosave.snapshot", std::string("snap\0shot", 9), 0, "", 1799084493},
                    {"juego/PARTIDA.I", "1\r\n2\r\n", 0, "", 1799084000}};
  return manifest;
}

TEST(ProgressZipTest, WhatIsWrittenIsReadBackWhole) {
  testing::ScratchFolder scratch;
  const fs::path path = scratch.path() / "progreso.zip";
  WriteProgressZip(path, Sample());
  const ProgressManifest read = ReadProgressZip(path);
  const ProgressManifest sample = Sample();
  EXPECT_EQ(read.game_id, sample.game_id);
  EXPECT_EQ(read.base_sha256, sample.base_sha256);
  EXPECT_EQ(read.fingerprint, sample.fingerprint);
  EXPECT_EQ(read.candil_version, sample.candil_version);
  // Fatal, because the loop below indexes both lists up to 2.
  ASSERT_EQ(read.files.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read.files[i].name, sample.files[i].name);
    EXPECT_EQ(read.files[i].bytes, sample.files[i].bytes);
    // Compared with the length of the bytes, since the sample's own size field is 0. For the
    // snapshot it must read 9, which also shows that the NUL did not cut it short.
    EXPECT_EQ(read.files[i].size, sample.files[i].bytes.size());
    EXPECT_EQ(read.files[i].sha256, Sha256Hex(sample.files[i].bytes));
    EXPECT_EQ(read.files[i].modified, sample.files[i].modified);
  }
}

TEST(ProgressZipTest, TimesAreUtcInOneSpelling) {
  EXPECT_EQ(UtcTimeText(1799084493), "2027-01-04T17:41:33Z");
  EXPECT_EQ(ParseUtcTime("2027-01-04T17:41:33Z"), 1799084493);
  // In turn: a day February lacks, a space for the T, no Z, an offset in place of the Z, a month
  // and a day without their leading zeros, and hour 25. Each is refused, not adjusted to a near
  // time.
  for (const char* bad :
       {"2027-02-30T00:00:00Z", "2027-01-04 17:01:33Z", "2027-01-04T17:01:33",
        "2027-01-04T17:01:33+01:00", "2027-1-4T17:01:33Z", "2027-01-04T25:00:00Z"}) {
    EXPECT_EQ(ParseUtcTime(bad), std::nullopt) << bad;
  }
}

// A zip of the sample, spoiled by `spoil` (its entries and its manifest), must be refused
// with the fault and the entry named.
struct Hostile {
  // Shown through SCOPED_TRACE, so that a failure tells which row it came from.
  const char* what;
  // Runs while manifest.json is still the first entry with no bytes, and the manifest still a JSON
  // value. The sample's two files follow in order, so the last entry is juego/PARTIDA.I.
  std::function<void(std::vector<ZipEntry>&, json&)> spoil;
  const char* refusal;  // a part of the message
};

// Adds the file to the archive and to the manifest with its true size and digest, so that the two
// agree and the name, or what the caller does next, is the one thing wrong.
void AddFile(std::vector<ZipEntry>& entries, json& manifest, const std::string& name,
             const std::string& bytes = "x") {
  entries.push_back({name, bytes});
  manifest["files"].push_back({{"name", name},
                               {"size", bytes.size()},
                               {"sha256", Sha256Hex(bytes)},
                               {"modified", "2027-01-04T17:01:33Z"}});
}

// Each row should break one rule, or another check might refuse the zip first with a different
// message. The replaced bytes "9\r\n9\r\n" are 6 long like the original "1\r\n2\r\n", so the size
// still fits and the digest alone is wrong. Messages count the files from 1, so spoiling files[0]
// is reported as file 1, and they show a control character as '?'.
const Hostile kHostile[] = {
    {"a name climbing out", [](auto& e, auto& m) { AddFile(e, m, "../fuera"); },
     "leaves it: ../fuera"},
    {"an absolute name", [](auto& e, auto& m) { AddFile(e, m, "/tmp/fuera"); },
     "leaves it: /tmp/fuera"},
    {"a name climbing out of its folder",
     [](auto& e, auto& m) { AddFile(e, m, "juego/../../fuera"); }, "leaves it: juego/../../fuera"},
    {"a name outside the two folders", [](auto& e, auto& m) { AddFile(e, m, "otra/cosa"); },
     "neither in candil/ nor in juego/: otra/cosa"},
    {"a file at the top", [](auto& e, auto& m) { AddFile(e, m, "lock"); },
     "neither in candil/ nor in juego/: lock"},
    {"a backslash", [](auto& e, auto& m) { AddFile(e, m, "juego\\..\\x"); },
     "not a plain name: juego\\..\\x"},
    {"an empty part", [](auto& e, auto& m) { AddFile(e, m, "juego//x"); },
     "not a plain name: juego//x"},
    {"a control character", [](auto& e, auto& m) { AddFile(e, m, "juego/a\nb"); },
     "not a plain name: juego/a?b"},
    {"a name too long", [](auto& e, auto& m) { AddFile(e, m, "juego/" + std::string(600, 'x')); },
     "longer than 512 bytes"},
    {"a name too deep",
     [](auto& e, auto& m) {
       std::string name = "juego";
       // Makes 21 parts, over the limit of 16, in 45 bytes, far below the 512 allowed for a name,
       // so the depth is what gets refused.
       for (int i = 0; i < 20; ++i) name += "/a";
       AddFile(e, m, name);
     },
     "more than 16 folders deep"},
    {"a link",
     [](auto& e, auto& m) {
       AddFile(e, m, "juego/enlace", "/etc/passwd");
       // The file type in the Unix mode is what makes the entry a link; its bytes are then the
       // link's target. AddFile has just appended it, so it is the last one.
       e.back().unix_mode = S_IFLNK | 0777;
     },
     "a link or another special file: juego/enlace"},
    {"the same name twice, letters' case aside",
     [](auto& e, auto& m) { AddFile(e, m, "juego/partida.i"); }, "the same name twice: juego/"},
    {"an entry too large to unpack",
     [](auto& e, auto& m) { AddFile(e, m, "juego/enorme", std::string(kMaxEntryBytes + 1, '\0')); },
     "too large: juego/enorme"},
    {"no manifest", [](auto& e, auto&) { e.erase(e.begin()); }, "no manifest.json"},
    {"a manifest that is not JSON", [](auto& e, auto&) { e.front().bytes = "{\"format\": 1,"; },
     "not a JSON object"},
    {"another format", [](auto&, auto& m) { m["format"] = 2; }, "format 2"},
    {"a manifest without its files", [](auto&, auto& m) { m.erase("files"); },
     "lacks the field \"files\""},
    {"a size that is no number", [](auto&, auto& m) { m["files"][0]["size"] = "9"; },
     "file 1 of the list lacks the field \"size\""},
    {"a negative size", [](auto&, auto& m) { m["files"][0]["size"] = -1; },
     "lacks the field \"size\""},
    {"an id of another base.i", [](auto&, auto& m) { m["game_id"] = "el-candil-00000000"; },
     "not the id of a game"},
    {"a time that is no day",
     [](auto&, auto& m) { m["files"][0]["modified"] = "2027-02-30T00:00:00Z"; },
     "modified time of candil/autosave.snapshot"},
    {"a file the manifest does not list",
     [](auto& e, auto&) {
       // Goes past AddFile on purpose, so that the manifest knows nothing of the entry.
       e.push_back({"juego/otro.txt", "x"});
     },
     "juego/otro.txt: in the archive but not in manifest.json"},
    {"a file listed but missing", [](auto& e, auto&) { e.pop_back(); },
     "lists juego/PARTIDA.I, which the archive does not hold"},
    {"bytes that are not the listed ones", [](auto& e, auto&) { e.back().bytes = "9\r\n9\r\n"; },
     "juego/PARTIDA.I: its SHA-256"},
    {"a size that is not the listed one", [](auto&, auto& m) { m["files"][1]["size"] = 99; },
     "juego/PARTIDA.I: its size"},
};

TEST(ProgressZipTest, AHostileZipIsRefusedWithItsFaultNamed) {
  testing::ScratchFolder scratch;
  const fs::path good = scratch.path() / "bueno.zip";
  WriteProgressZip(good, Sample());
  const ProgressManifest sample = ReadProgressZip(good);
  for (const Hostile& hostile : kHostile) {
    SCOPED_TRACE(hostile.what);
    json manifest = {{"format", 1},
                     {"game_id", sample.game_id},
                     {"base_sha256", sample.base_sha256},
                     {"fingerprint", sample.fingerprint},
                     {"candil_version", sample.candil_version},
                     {"files", json::array()}};
    // The empty bytes mark the place of the manifest, which is filled in after the spoiling.
    std::vector<ZipEntry> entries = {{"manifest.json", ""}};
    for (const ProgressFile& file : sample.files) AddFile(entries, manifest, file.name, file.bytes);
    hostile.spoil(entries, manifest);
    for (ZipEntry& entry : entries) {
      // An entry that already has bytes is left alone, which keeps the broken JSON of its case.
      // Where the manifest was erased, nothing matches and the zip goes without one.
      if (entry.name == "manifest.json" && entry.bytes.empty()) entry.bytes = manifest.dump();
    }
    // The cases share this name, so WriteZip has to replace the archive of the case before.
    const fs::path path = scratch.path() / "hostil.zip";
    WriteZip(path, entries);
    try {
      ReadProgressZip(path);
      // Not fatal, so the remaining rows still run. An exception of another type is not caught
      // here and would end the test as a failure.
      ADD_FAILURE() << "not refused";
    } catch (const ProgressZipRefused& e) {
      EXPECT_NE(std::string(e.what()).find(hostile.refusal), std::string::npos) << e.what();
    }
  }
  // The stream is a temporary, closed at the end of this statement, so the text is in the file
  // before it is read.
  std::ofstream(scratch.path() / "nada.zip") << "no zip at all";
  EXPECT_THROW(ReadProgressZip(scratch.path() / "nada.zip"), ProgressZipRefused);
}

}  // namespace
}  // namespace candil
