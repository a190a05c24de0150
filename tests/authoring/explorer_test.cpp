/*
 * Runs the explorer over a small fixture game whose faults are known and checks that its report
 * names them with the shortest inputs that lead there. Other tests stop the search early, by a
 * number of states or by a target, and check the JSON form and the parsing of targets. The last
 * one closes the circle on the bundled adventure: an ending found by exploring is written as a
 * walkthrough test, which must then pass when run.
 */
#include "authoring/explorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "authoring/explore_report.h"
#include "authoring/script_coverage.h"
#include "authoring/walkthrough_run.h"
#include "support/scratch_folder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

// Four places: north a corridor, then a room whose script includes a file that is not
// there; south a pit with no way out; a label that only a lower-case word would reach.
const fs::path kFixture = fs::path(CANDIL_SOURCE_DIR) / "tests/games/explorar";

// The search has to finish within these 30 seconds, as the first test expects `whole`, which a
// search cut short by its budget does not give.
ExploreReport ExploreFixture() {
  ExploreSettings settings;
  settings.seconds = 30;
  return ExploreGame(GameFolder(kFixture), settings);
}

TEST(ExplorerTest, FindsTheErrorTheLabelAndTheDeadEndOfASmallGame) {
  const ExploreReport report = ExploreFixture();
  ASSERT_TRUE(report.failure.empty()) << report.failure;
  EXPECT_TRUE(report.whole);

  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].message.find("File not found in aventura.i line 7"), std::string::npos)
      << report.errors[0].message;
  // The first NORTE leads from place 1 to the corridor, place 2; the second enters the room, where
  // the missing include fails.
  EXPECT_EQ(InputLines(report.errors[0].input), (std::vector<std::string>{"NORTE", "NORTE"}));

  ASSERT_EQ(report.unreached_labels.size(), 1u);
  EXPECT_EQ(report.unreached_labels[0], (std::pair<Text, Text>{"aventura.i", ".nunca."}));
  // The lines that never ran are listed one by one, with the file each belongs to.
  EXPECT_EQ(report.unrun_lines,
            (std::vector<std::pair<Text, int>>{{"aventura.i", 9}, {"aventura.i", 10}}));

  // The pit, reached by its shortest input first; quitting and saving are still there,
  // and change nothing that would get the player out.
  ASSERT_FALSE(report.dead_ends.empty());
  EXPECT_EQ(InputLines(report.dead_ends[0].input), (std::vector<std::string>{"SUR"}));

  std::vector<int> places;
  for (const ExploreFinding& place : report.places) places.push_back(place.location);
  EXPECT_EQ(places, (std::vector<int>{1, 2, 4}));
  // Place 3 is the room beyond the corridor: the error strikes on the way in, so it does not count
  // as reached.
  EXPECT_EQ(report.unreached_places, std::vector<int>{3});
  EXPECT_EQ(report.clock.hours, 12);
}

TEST(ExplorerTest, TheBudgetOfStatesStopsIt) {
  ExploreSettings settings;
  settings.states = 2;
  const ExploreReport report = ExploreGame(GameFolder(kFixture), settings);
  EXPECT_FALSE(report.whole);
  // One state over the budget of 2 is tolerated, so the check need not fall exactly on the limit.
  EXPECT_LE(report.states, 3);
}

TEST(ExplorerTest, ATargetStopsAtTheShortestInputThatReachesIt) {
  ExploreSettings settings;
  // A place alone, with no file or label. Place 4 is the pit, one SUR from the start.
  settings.target = ExploreTarget{4, {}, {}};
  const ExploreReport report = ExploreGame(GameFolder(kFixture), settings);
  ASSERT_TRUE(report.target_input.has_value());
  EXPECT_EQ(InputLines(*report.target_input), std::vector<std::string>{"SUR"});
}

TEST(ExplorerTest, TheJsonReportHoldsExactlyItsFields) {
  const ExploreReport report = ExploreFixture();
  std::ostringstream out;
  WriteExploreJson(report, out);
  const nlohmann::json json = nlohmann::json::parse(out.str());
  std::vector<std::string> keys;
  // nlohmann::json keeps an object's keys sorted, so the expected list is alphabetical whatever
  // order the writer used. A field added to the report or dropped from it fails here until the
  // list is changed.
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"clock", "dead_ends", "endings", "errors", "places",
                                            "seconds", "states", "turns", "unreached_labels",
                                            "unreached_places", "unrun_lines"}));
  EXPECT_EQ(json["clock"], "12:00:00.00");
  EXPECT_EQ(json["errors"][0]["input"], (nlohmann::json{"NORTE", "NORTE"}));
  EXPECT_EQ(json["unrun_lines"][0], (nlohmann::json{{"file", "aventura.i"}, {"line", 9}}));
  EXPECT_EQ(json["unreached_labels"][0],
            (nlohmann::json{{"file", "aventura.i"}, {"label", ".nunca."}}));
  // The places reached are 1, 2 and 4, so index 1 is the corridor.
  EXPECT_EQ(json["places"][1], (nlohmann::json{{"location", 2}, {"input", {"NORTE"}}}));
}

// A target is either a number, which leaves file and label empty, or file:label, which leaves the
// location 0. A label given without its dots gets them: "fin" becomes ".fin.".
TEST(ExplorerTest, WarpTargets) {
  struct Case {
    const char* text;
    int location;
    const char* file;
    const char* label;
  };
  for (const Case& c : {Case{"12", 12, "", ""}, Case{"faro.i:.sala.", 0, "faro.i", ".sala."},
                        Case{"aventura.i:fin", 0, "aventura.i", ".fin."}}) {
    const std::optional<ExploreTarget> target = ParseWarpTarget(c.text);
    ASSERT_TRUE(target.has_value()) << c.text;
    EXPECT_EQ(target->location, c.location) << c.text;
    EXPECT_EQ(target->file, c.file) << c.text;
    EXPECT_EQ(target->label, c.label) << c.text;
  }
  // "0" is refused, as 0 is the location of a target that names a label. Both halves of file:label
  // are required, and the last number is too large for a 32-bit int.
  for (const char* bad : {"", "0", "x", ":.a.", "faro.i:", "99999999999"}) {
    EXPECT_FALSE(ParseWarpTarget(bad).has_value()) << bad;
  }
}

// A final LF closes the last line and opens no further one, while an empty line in the middle is
// kept. In the first ending below, the input is FIN, S and an empty line for the key wait, so the
// text stands just before the last "> ".
TEST(ExploreReportTest, InputLinesAndEndingTests) {
  EXPECT_EQ(InputLines(""), std::vector<std::string>{});
  EXPECT_EQ(InputLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(InputLines("a\n{none}"), (std::vector<std::string>{"a", "{none}"}));
  // The ending's text goes with the turn that showed it: before the last key wait...
  EXPECT_EQ(EndingTest({"FIN\nS\n\n", "Pulsa una tecla.", 0, true}, "fin"),
            "* fin\n> FIN\n> S\nPulsa una tecla.\n> \n");
  // ... or after the last line, when the game ended without waiting.
  EXPECT_EQ(EndingTest({"FIN\n", "Adiós.", 0, false}, "fin"), "* fin\n> FIN\nAdiós.\n");
}

// The bundled adventure: its quit ending, written as a test, passes --test.
TEST(ExplorerTest, TheBundledAdventuresEndingPassesAsAWalkthroughTest) {
  const fs::path game = fs::path(CANDIL_SOURCE_DIR) / "examples/candil";
  ExploreSettings settings;
  // Five seconds need not cover the whole game; the test requires just one ending to be found in
  // that time.
  settings.seconds = 5;
  const ExploreReport report = ExploreGame(GameFolder(game), settings);
  ASSERT_FALSE(report.endings.empty());
  const testing::ScratchFolder scratch;
  std::string error;
  ASSERT_TRUE(WriteExploreFiles(report, scratch.path().string(), &error)) << error;
  ASSERT_TRUE(fs::exists(scratch.path() / "ending-1.test"));
  std::ostringstream out;
  // Takes the clock of the report, so the game is replayed at the same time as it was explored.
  // The result 0 means that the test passed; otherwise the text in `out` is shown.
  EXPECT_EQ(RunWalkthroughTests((scratch.path() / "ending-1.test").string(), GameFolder(game),
                                report.clock, out),
            0)
      << out.str();
}

}  // namespace
}  // namespace candil
