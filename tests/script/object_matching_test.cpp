/*
 * Exercises CommandAskObject, which looks in the typed line for a verb followed by an object's
 * name and jumps to one of three labels by a value from the object table. Line supplies the typed
 * text and must come before Ask, which sets the arguments and runs the command at once. The tests
 * then read the label reached, the "not here" rows on the screen, the turn outcome and the object
 * at which the scan stopped. Values 0, 1 and 2 select L0, L1 and L2.
 */
#include <gtest/gtest.h>

#include <string>

#include "handler_fixture.h"
#include "script/commands.h"

namespace candil {
namespace {

constexpr Number kHere = 2;
// One past the last location. An object with this place counts as present, just like one at kHere.
constexpr Number kCarried = 6;  // five locations
constexpr Number kElsewhere = 3;

// In current, 4 means that object 4 decided the jump, and 5 that the scan passed the last object
// without a jump. An outcome of 1 with no jump means that the object was named but absent.
struct ObjectCase {
  const char* name;
  const char* verb;     // ArgText as the script gives it
  const char* line;     // as typed
  Number door_place;    // object 4, "Puerta"
  Number column;        // ArgColumn
  Number value;         // object 4's value in column 3
  const char* article;  // MSJ12 text 1 (class 0)
  const char* jumped;   // "" when no jump
  int not_here;         // MSJ3 lines printed
  Number outcome;       // TurnOutcome afterwards
  Number current;       // CurrentObject afterwards
};

class ObjectMatchingTest : public testing::HandlerTest,
                           public ::testing::WithParamInterface<ObjectCase> {
 protected:
  // Objects 1 to 3 are placed here so that only a test that moves them can make them report as
  // absent. Article texts 2 to 8 get fillers that no typed line contains; text 1 is left to the
  // cases.
  ObjectMatchingTest() {
    WorldModel& w = game().world;
    w.CurrentLocation = kHere;
    w.ObjectNames.at(1) = "llave";
    w.ObjectNames.at(2) = "farol";
    w.ObjectNames.at(3) = "cofre";
    w.ObjectNames.at(4) = "Puerta";
    for (int i = 1; i <= 3; ++i) w.ObjectTable.at(i)[1] = kHere;
    w.Message(3) = "No esta aqui.";
    for (int k = 2; k <= 8; ++k) w.Message(12, k) = " X" + std::to_string(k);
  }
  void Ask(const Text& verb, Number column) {
    Script({".L0.", "a0", ".L1.", "a1", ".L2.", "a2"});
    game().args.ArgText = verb;
    game().args.ArgColumn = column;
    game().args.ArgLabel = "L0";
    game().args.ArgLabel2 = "L1";
    game().args.ArgLabel3 = "L2";
    // Cleared first, so that a 1 afterwards can only come from the command.
    game().world.TurnOutcome = 0;
    CommandAskObject(game());
  }
  int NotHereLines() const {
    int count = 0;
    // Compares whole rows, and each match adds 1, so a message printed twice counts as 2.
    for (int r = 1; r <= Screen::kRows; ++r) count += screen().RowText(r) == "No esta aqui.";
    return count;
  }
};

TEST_P(ObjectMatchingTest, BranchesOnTheNamedObject) {
  const ObjectCase& c = GetParam();
  WorldModel& w = game().world;
  w.ObjectTable.at(4)[1] = c.door_place;
  w.ObjectTable.at(4)[3] = c.value;
  w.Message(12, 1) = c.article;
  Line(c.line);
  Ask(c.verb, c.column);
  EXPECT_EQ(JumpedTo(), c.jumped);
  EXPECT_EQ(NotHereLines(), c.not_here);
  EXPECT_EQ(w.TurnOutcome, c.outcome);
  EXPECT_EQ(w.CurrentObject, c.current);
  EXPECT_EQ(game().args.ArgText, UpperCase(c.verb));  // upper-cased in place, whatever came
  // ArgLabel names the label jumped to (label 1 and 2 are copied into it).
  if (*c.jumped) {
    EXPECT_EQ("." + game().args.ArgLabel + ".", c.jumped);
  }
}

// The article form is verb, article, blank, name, compared with the upper-cased line. " LA" gives
// "ABRIR LA PUERTA" and matches; "LA" gives "ABRIRLA PUERTA" and does not, nor does " la", because
// the article is not upper-cased. Column 3.4 rounds to 3, while columns 6 and -1 select no label
// instead of stopping with an error. A present object whose value selects no label leaves the
// outcome at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectMatchingTest,
    ::testing::Values(
        ObjectCase{"HereValueOne", "abrir", "abrir puerta", kHere, 3, 1, "", ".L1.", 0, 1, 4},
        ObjectCase{"CarriedValueOne", "abrir", "abrir puerta", kCarried, 3, 1, "", ".L1.", 0, 1, 4},
        ObjectCase{"ValueTwo", "ABRIR", "Abrir Puerta", kHere, 3, 2, "", ".L2.", 0, 1, 4},
        ObjectCase{"ValueZero", "abrir", "abrir puerta", kHere, 3, 0, "", ".L0.", 0, 1, 4},
        ObjectCase{"Elsewhere", "abrir", "abrir puerta", kElsewhere, 3, 1, "", "", 1, 1, 5},
        ObjectCase{"Nowhere", "abrir", "abrir puerta", 0, 3, 1, "", "", 1, 1, 5},
        ObjectCase{"ValueFive", "abrir", "abrir puerta", kHere, 3, 5, "", "", 0, 0, 5},
        ObjectCase{"ValueMinusOne", "abrir", "abrir puerta", kHere, 3, -1, "", "", 0, 0, 5},
        ObjectCase{"ValueHalf", "abrir", "abrir puerta", kHere, 3, 0.5f, "", "", 0, 0, 5},
        ObjectCase{"NoBlank", "abrir", "abrirpuerta", kHere, 3, 1, "", "", 0, 0, 5},
        ObjectCase{"TwoBlanks", "abrir", "abrir  puerta", kHere, 3, 1, "", "", 0, 0, 5},
        ObjectCase{"CapitalArticle", "abrir", "abrir la puerta", kHere, 3, 1, " LA", ".L1.", 0, 1,
                   4},
        ObjectCase{"SmallArticleNeverMatches", "abrir", "abrir la puerta", kHere, 3, 1, " la", "",
                   0, 0, 5},
        ObjectCase{"ArticleWithoutItsBlank", "abrir", "abrir la puerta", kHere, 3, 1, "LA", "", 0,
                   0, 5},
        ObjectCase{"ArticleFormOfAnAbsentObject", "abrir", "abrir la puerta", kElsewhere, 3, 1,
                   " LA", "", 1, 1, 5},
        ObjectCase{"OtherVerb", "cerrar", "abrir puerta", kHere, 3, 1, "", "", 0, 0, 5},
        ObjectCase{"NoObjectNamed", "abrir", "abrir ventana", kHere, 3, 1, "", "", 0, 0, 5},
        ObjectCase{"ColumnRounded", "abrir", "abrir puerta", kHere, 3.4f, 1, "", ".L1.", 0, 1, 4},
        ObjectCase{"ColumnSix", "abrir", "abrir puerta", kHere, 6, 0, "", "", 0, 0, 5},
        ObjectCase{"ColumnMinusOne", "abrir", "abrir puerta", kHere, -1, 0, "", "", 0, 0, 5}),
    [](const ::testing::TestParamInfo<ObjectCase>& info) { return info.param.name; });

// Takes over only the setup. These tests run without a parameter, so they must not call GetParam.
class SharedNameTest : public ObjectMatchingTest {};

// The scan goes upwards: object 2 is elsewhere and prints its line, then object 4 is here with
// value 2 and jumps to L2. An absent namesake therefore does not end the search.
TEST_F(SharedNameTest, AbsentNamesakesReportBeforeThePresentOneDecides) {
  WorldModel& w = game().world;
  w.ObjectNames.at(2) = "PUERTA";
  w.ObjectTable.at(2)[1] = kElsewhere;
  w.ObjectTable.at(4)[1] = kHere;
  w.ObjectTable.at(4)[3] = 2;
  Line("abrir puerta");
  Ask("abrir", 3);
  EXPECT_EQ(JumpedTo(), ".L2.");
  EXPECT_EQ(NotHereLines(), 1);
  EXPECT_EQ(w.CurrentObject, 4);
}

// Object 1 matches, but its 7 selects nothing, so the scan goes on. Object 2 jumps with 0, and
// object 4 is not reached although its 1 would select L1.
TEST_F(SharedNameTest, ThePresentOneWithAValueDecidesFirst) {
  WorldModel& w = game().world;
  w.ObjectNames.at(1) = "puerta";  // here, column 3 holds 7: selects no label
  w.ObjectTable.at(1)[3] = 7;
  w.ObjectNames.at(2) = "puerta";  // here, column 3 holds 0
  w.ObjectTable.at(4)[1] = kHere;
  w.ObjectTable.at(4)[3] = 1;
  Line("abrir puerta");
  Ask("abrir", 3);
  EXPECT_EQ(JumpedTo(), ".L0.");
  EXPECT_EQ(w.CurrentObject, 2);
}

TEST_F(SharedNameTest, EveryAbsentNamesakeReportsOnce) {
  WorldModel& w = game().world;
  w.ObjectNames.at(2) = "puerta";
  w.ObjectTable.at(2)[1] = kElsewhere;
  w.ObjectTable.at(4)[1] = 0;
  // Class 0's article is empty: the article form equals the plain one, yet the object
  // reports once.
  w.Message(12, 1) = "";
  Line("abrir puerta");
  Ask("abrir", 3);
  EXPECT_EQ(JumpedTo(), "");
  EXPECT_EQ(NotHereLines(), 2);
  EXPECT_EQ(w.TurnOutcome, 1);
  EXPECT_EQ(w.CurrentObject, 5);
}

// Text 8 is the article of class 7, yet it names an object of class 0: "ABRIR" + " UNAS" + " " +
// "PUERTA" equals the upper-cased line.
TEST_F(SharedNameTest, AnyClassArticleNamesTheObject) {
  WorldModel& w = game().world;
  w.ObjectTable.at(4)[1] = kHere;
  w.ObjectTable.at(4)[3] = 1;
  w.ObjectTable.at(4)[0] = 0;  // the article of the form need not be its own class's
  w.Message(12, 8) = " UNAS";
  Line("abrir unas puerta");
  Ask("abrir", 3);
  EXPECT_EQ(JumpedTo(), ".L1.");
}

}  // namespace
}  // namespace candil
