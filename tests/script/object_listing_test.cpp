/*
 * Compares the complete output of ListObjectsHere and QuitSteps with expected text. A listing case
 * writes place and class of three objects into the object table, runs the listing once, then
 * checks the output, the last object word and the final object counter. Unset messages appear as
 * tags such as <MSJ6.1>, so the expected strings show which text was printed where.
 */
#include "script/object_listing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/errors.h"
#include "support/game_fixture.h"

namespace candil {
namespace {

using testing::GameFixture;

struct ListingCase {
  const char* name;
  std::array<Number, 3> places;  // of llave (class 1), mesa (class 0), moneda (class 4)
  std::array<Number, 3> classes;
  Number print_mode;
  std::string output;
  Text object_word;
};

TEST(ListObjectsHereTest, JoinsTheObjectsWithTheMsj6Texts) {
  const std::array<Number, 3> classes = {1, 0, 4};
  // Class k takes its article from MSJ12 text k + 1: class 4 gives MSJ12.5, and 6.5 rounds to the
  // even 6 and gives MSJ12.7. MSJ6.3 joins the last two objects, MSJ6.2 the earlier ones.
  const std::vector<ListingCase> cases = {
      {"none", {2, 2, 4}, classes, 2, "", ""},
      {"one", {2, 1, 4}, classes, 2, "<MSJ6.1><MSJ12.1> mesa<MSJ6.4>\n", "mesa"},
      {"two",
       {1, 1, 4},
       classes,
       2,
       "<MSJ6.1><MSJ12.2> llave<MSJ6.3><MSJ12.1> mesa<MSJ6.4>\n",
       "mesa"},
      {"three",
       {1, 1, 1},
       classes,
       2,
       "<MSJ6.1><MSJ12.2> llave<MSJ6.2><MSJ12.1> mesa<MSJ6.3><MSJ12.5> moneda<MSJ6.4>\n",
       "moneda"},
      {"for E the last line stays open",
       {2, 1, 4},
       classes,
       0,
       "<MSJ6.1><MSJ12.1> mesa<MSJ6.4>",
       "mesa"},
      {"for E_ too", {2, 1, 4}, classes, 1, "<MSJ6.1><MSJ12.1> mesa<MSJ6.4>", "mesa"},
      {"a class outside 0..7 has no article",
       {1, 1, 4},
       {-1, 8, 4},
       2,
       "<MSJ6.1>llave<MSJ6.3>mesa<MSJ6.4>\n",
       "mesa"},
      {"a class is rounded like an index",
       {2, 1, 4},
       {1, 6.5f, 4},
       2,
       "<MSJ6.1><MSJ12.7> mesa<MSJ6.4>\n",
       "mesa"},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture g;
    WorldModel& w = g.world();
    for (int i = 1; i <= 3; ++i) {
      w.ObjectTable.at(i)[1] = c.places[i - 1];
      w.ObjectTable.at(i)[0] = c.classes[i - 1];
    }
    w.PrintMode = c.print_mode;
    // Starts in the middle to show that the scan begins at object 1 anyway; it ends at 4, one past
    // the last object.
    w.CurrentObject = 2;
    ListObjectsHere(g.game());
    EXPECT_EQ(g.Output(), c.output);
    EXPECT_EQ(w.ObjectWord, c.object_word);
    EXPECT_EQ(w.CurrentObject, 4);
  }
}

TEST(ListObjectsHereTest, APieceThatDoesNotFitStartsTheNextRow) {
  GameFixture g;
  // The opening text and article take 8 + 9 columns, so 70 more would pass column 80.
  g.world().ObjectNames.at(2) = std::string(70, 'm');
  g.world().ObjectTable.at(1)[1] = 2;
  g.world().PrintMode = 2;
  ListObjectsHere(g.game());
  EXPECT_EQ(g.Output(), "<MSJ6.1><MSJ12.1>\n" + std::string(70, 'm') + "<MSJ6.4>\n");
}

TEST(QuitStepsTest, PrintsMsj5AndTakesOneKey) {
  GameFixture g;
  g.keys().Type("ab");
  QuitSteps(g.game());
  EXPECT_EQ(g.Output(), "<MSJ5>\n");
  EXPECT_EQ(g.keys().pending(), 1u);
  QuitSteps(g.game());
  EXPECT_THROW(QuitSteps(g.game()), InputEnded) << "no key left: the input has ended";
}

}  // namespace
}  // namespace candil
