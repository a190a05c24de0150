/*
 * Holds the list of known releases against the fingerprint code, so that both keep giving the same
 * ids. Text goes through ParseKnownReleases, which returns entries and problems side by side, and
 * the tests look at both. Two tests also fingerprint the bundled adventure: one compares it with
 * the first entry of the shipped list, the other writes it out with KnownReleaseEntry and parses
 * that text again.
 */
#include "records/known_releases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/folder_tree.h"
#include "script/script_references.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

// 64 hex digits, two spaces and the file name, with no line end, so that tests can cut it:
// substr(0, 64) keeps the digits, substr(0, 66) the spaces too.
const std::string kBaseLine =
    "216b201c4c16a40603f0c1d8bc6effa0f857095a3da5d76678defc24a7062b1e  base.i";

TEST(KnownReleasesTest, TheShippedFileIsSoundAndKnowsTheBundledAdventureFirst) {
  const fs::path file = fs::path(CANDIL_SOURCE_DIR) / "data" / "variantes.txt";
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const KnownReleases known = ParseKnownReleases(text, file.string());
  EXPECT_TRUE(known.problems.empty()) << known.problems.front();
  ASSERT_FALSE(known.entries.empty());

  const GameFingerprint bundled = FingerprintGame(
      FolderTree(fs::path(CANDIL_SOURCE_DIR) / "examples" / "candil"), ScriptTableScanner());
  // When the bundled adventure changes, its entry must change with it: `candil --info
  // examples/candil` prints the new one.
  EXPECT_EQ(known.entries.front().id, bundled.id) << KnownReleaseEntry("", bundled);
  EXPECT_EQ(ManifestText(known.entries.front().files), bundled.manifest);
}

TEST(KnownReleasesTest, AnEntryNamesItsReleaseByTheFilesOrByTheIdAlone) {
  const KnownReleases known = ParseKnownReleases(
      "# comentario\n"
      "juego: Uno\n"
      "edicion: 2\n"
      "año: 1994\n" +
          kBaseLine.substr(0, 64) +
          "  BASE.I\r\n"
          "\n\n"
          "juego: Dos\n"
          "huella: 0123456789abcdef\n",
      "v.txt");
  ASSERT_TRUE(known.problems.empty()) << known.problems.front();
  ASSERT_EQ(known.entries.size(), 2u);
  const KnownRelease& one = known.entries[0];
  EXPECT_EQ(one.game, "Uno");
  EXPECT_EQ(one.release, "2");
  EXPECT_EQ(one.year, "1994");
  ASSERT_EQ(one.files.size(), 1u);
  EXPECT_EQ(one.files[0].name, "base.i");
  // The CR and the capitals of BASE.I leave no mark: the id is that of the lower-case line ended
  // by a bare LF.
  EXPECT_EQ(one.id, ManifestId(kBaseLine + "\n"));
  // Find hands out a pointer into entries, so addresses are compared, not contents.
  EXPECT_EQ(known.Find("0123456789abcdef"), &known.entries[1]);
  EXPECT_EQ(known.Find("ffffffffffffffff"), nullptr);
}

TEST(KnownReleasesTest, AFaultyEntryIsNamedByItsLineAndTheOthersStillCount) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"juego: X\ncolor: rojo\n", "v.txt line 2: unknown key: color"},
      {"juego: X\nesto no\n", "v.txt line 2: neither"},
      {"edicion: 1\nhuella: 0123456789abcdef\n", "v.txt line 1: the entry names no game"},
      {"juego: X\n", "v.txt line 1: the entry has neither"},
      {"juego: X\nhuella: 12\n", "v.txt line 2: not 16 hex digits"},
      {"juego: X\nhuella: 0123456789abcdef\n" + kBaseLine + "\n", "v.txt line 2: the huella"},
      {"juego: X\n" + kBaseLine.substr(0, 66) + "../fuera\n", "v.txt line 2: a file name"},
  };
  for (const auto& [entry, problem] : cases) {
    SCOPED_TRACE(entry);
    // The leading line end makes a blank line, which closes the faulty entry before the good one
    // starts.
    const KnownReleases known =
        ParseKnownReleases(entry + "\njuego: Bien\nhuella: 0123456789abcdef\n", "v.txt");
    ASSERT_EQ(known.problems.size(), 1u);
    EXPECT_TRUE(known.problems[0].starts_with(problem)) << known.problems[0];
    ASSERT_EQ(known.entries.size(), 1u);
    EXPECT_EQ(known.entries[0].game, "Bien");
  }
}

TEST(KnownReleasesTest, TheEntryToReportReadsBackAsTheSameRelease) {
  const GameFingerprint bundled = FingerprintGame(
      FolderTree(fs::path(CANDIL_SOURCE_DIR) / "examples" / "candil"), ScriptTableScanner());
  const KnownReleases known = ParseKnownReleases(KnownReleaseEntry("Mi juego", bundled), "v.txt");
  ASSERT_TRUE(known.problems.empty()) << known.problems.front();
  ASSERT_EQ(known.entries.size(), 1u);
  EXPECT_EQ(known.entries[0].id, bundled.id);
  EXPECT_EQ(known.entries[0].game, "Mi juego");
}

}  // namespace
}  // namespace candil
