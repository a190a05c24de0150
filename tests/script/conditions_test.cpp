/*
 * Checks CommandCondition, the handler behind SI=, SI< and SI>, which compares a register or mask
 * with a value and jumps to a label when the comparison holds. The fixture sets up a small world
 * with known numbers; Condition() fills the arguments, runs the handler and tells whether the
 * script stands at the label. Most checks are tables of cases, one table per group of registers,
 * and their expected results rest on the numbers in the fixture's constructor. The last tests
 * cover errors, the order of register and mask tests, and the random draws.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "handler_fixture.h"
#include "script/commands.h"
#include "support/case_name.h"
#include "support/error_code_of.h"
#include "support/trace_recorder.h"

namespace candil {
namespace {

using testing::CodeOf;

// Location 2 is current, 5 locations (carried = 6, off the map = 7), the last object
// search stopped at object 3.
class ConditionTest : public testing::HandlerTest {
 protected:
  ConditionTest() {
    WorldModel& w = game().world;
    w.CurrentLocation = 2;
    w.CurrentObject = 3;
    // Column 1 is the place (PILA.N1), column 2 is PILA.N2 and column 0 is PILA.N3. Object 3 thus
    // gives 7, 1 and 5, three different numbers, so a mixed-up column shows.
    w.ObjectTable.at(1) = {0, 2, 0, 0, 0, 0};   // here
    w.ObjectTable.at(2) = {0, 6, 0, 0, 0, 0};   // carried
    w.ObjectTable.at(3) = {5, 7, 1, 0, 0, 0};   // off the map
    w.ObjectTable.at(4) = {0, -1, 0, 0, 0, 0};  // nowhere
    w.ExitTables[kNorth].at(2) = 4;
    w.ExitTables[kNorth].at(3) = 2;
    // Element 5 equals the current location, for the cases that compare with -0.1.
    w.GeneralIntTable.at(5) = 2;
    w.GeneralIntTable.at(6) = -1;
    w.GeneralIntTable.at(8) = 3;
    w.ActionCounter = 5;
    game().memory.Write(1000, 200);
    game().memory.Write(40000, 9);
    // Two rows share one name: the first reads element 8 (3), the second element 5 (2). A
    // condition on PUNTOS can therefore hold for either value.
    SetMask(1, "PUNTOS", "8", false);
    SetMask(2, "PUNTOS", "5", false);
    SetMask(3, "NOMBRE", "1", true);
  }
  // What the loop leaves: the name, the index (whether or not it read one), the value
  // and the label; then the condition.
  bool Condition(char op, const Text& name, Number x, Number v) {
    // The script is written anew on each call, so a test can run several conditions without one
    // starting where the last one jumped to.
    Script({".SI.", "after"});
    game().args.ArgRegister = name;
    game().args.ArgIndex = x;
    game().args.ArgValue = v;
    // The argument holds the bare label; in the script the same label stands between dots.
    game().args.ArgLabel = "SI";
    CommandCondition(game(), op);
    return JumpedTo() == ".SI.";
  }
};

struct ConditionCase {
  char op;
  const char* name;
  Number x;
  Number v;
  bool jumps;
};

// Lets googletest print a failing case as a readable command instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ConditionCase& c) {
  return out << "SI" << c.op << " " << c.name << " " << c.x << " " << c.v;
}

class ConditionCaseTest : public ConditionTest,
                          public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionCaseTest, JumpsWhenTheComparisonHolds) {
  const ConditionCase& c = GetParam();
  EXPECT_EQ(Condition(c.op, c.name, c.x, c.v), c.jumps);
  if (c.jumps) {
    // After the jump the label itself has been read, so reading goes on with the item behind it.
    EXPECT_EQ(NextItem(), "after");
  }
}

// The counter is 5 and takes both numbers as operands: SI= holds when either x or v equals it, SI<
// compares it with v and SI> with x. With x = 3 and v = 10 both SI< and SI> hold.
INSTANTIATE_TEST_SUITE_P(ActionCounter, ConditionCaseTest,
                         ::testing::Values(ConditionCase{'=', "PILA.ACN", 0, 5, true},
                                           ConditionCase{'=', "PILA.ACN", 5, 0, true},
                                           ConditionCase{'=', "PILA.ACN", 4, 6, false},
                                           ConditionCase{'=', "PILA.ACN", 5.4f, 0,
                                                         false},  // x is not rounded
                                           ConditionCase{'<', "PILA.ACN", 3, 10, true},
                                           ConditionCase{'<', "PILA.ACN", 3, 5, false},
                                           ConditionCase{'>', "PILA.ACN", 3, 10, true},
                                           ConditionCase{'>', "PILA.ACN", 6, 10, false}),
                         testing::CaseName<ConditionCase>);

// As values, -0.1 is the current location (2), -0.2 carried (6) and -0.3 off the map (7). As an
// index, -0.4 is the object the last search stopped at, here 3. Other indexes round half to even,
// so 1.5 and 2.5 both select object 2.
INSTANTIATE_TEST_SUITE_P(
    ObjectPlace, ConditionCaseTest,
    ::testing::Values(ConditionCase{'=', "PILA.N1", 2, -0.2f, true},
                      ConditionCase{'=', "PILA.N1", 1, -0.2f, false},
                      // Only SI= knows -0.2: SI< compares with the number.
                      ConditionCase{'<', "PILA.N1", 4, -0.2f, true},
                      ConditionCase{'<', "PILA.N1", 2, -0.2f, false},
                      ConditionCase{'=', "PILA.N1", 1, -0.1f, true},
                      ConditionCase{'>', "PILA.N1", 2, -0.1f, true},
                      ConditionCase{'<', "PILA.N1", 1, -0.1f, false},
                      ConditionCase{'=', "PILA.N1", 3, -0.3f, true},
                      ConditionCase{'=', "PILA.N1", 2, -0.3f, false},
                      ConditionCase{'=', "PILA.N1", -0.4f, 7, true},
                      ConditionCase{'=', "PILA.N1", 1.5f, 6, true},  // object 2
                      ConditionCase{'=', "PILA.N1", 2.5f, 6, true},  // object 2 again
                      ConditionCase{'=', "PILA.N1", 4, -1, true}),
    testing::CaseName<ConditionCase>);

// Index -0.4 gives object 3 again, so these cases must agree with those that name 3 directly.
INSTANTIATE_TEST_SUITE_P(ObjectColumns, ConditionCaseTest,
                         ::testing::Values(ConditionCase{'=', "PILA.N2", -0.4f, 1, true},
                                           ConditionCase{'=', "PILA.N2", 3, 1, true},
                                           ConditionCase{'=', "PILA.N2", 1, 1, false},
                                           ConditionCase{'>', "PILA.N2", 3, 0, true},
                                           ConditionCase{'=', "PILA.N3", -0.4f, 5, true},
                                           ConditionCase{'<', "PILA.N3", 3, 6, true},
                                           ConditionCase{'>', "PILA.N3", 3, 5, false}),
                         testing::CaseName<ConditionCase>);

// For exits -0.1 is special as the index, where it means location 2, whose north exit is 4. As a
// value it is not: the north exit of 3 leads to 2, the current location, and still does not match.
// Exits that were not set read as 0.
INSTANTIATE_TEST_SUITE_P(Exits, ConditionCaseTest,
                         ::testing::Values(ConditionCase{'=', "PILA.SN", -0.1f, 4, true},
                                           ConditionCase{'=', "PILA.SN", 2, 4, true},
                                           // -0.1 as the value is no special value for exits.
                                           ConditionCase{'=', "PILA.SN", 3, -0.1f, false},
                                           ConditionCase{'>', "PILA.SN", -0.1f, 3, true},
                                           ConditionCase{'=', "PILA.SS", -0.1f, 0, true},
                                           ConditionCase{'=', "PILA.SE", 3, 0, true},
                                           ConditionCase{'<', "PILA.SO", 5, 1, true}),
                         testing::CaseName<ConditionCase>);

// With SI=, -0.1 stands for the current location, so element 5 matches. With SI< it stays the
// number -0.1: element 6 (-1) is below it, element 7 (0) is not. The value is not rounded either,
// or 2.5 would match the 2 in element 5.
INSTANTIATE_TEST_SUITE_P(GeneralInts, ConditionCaseTest,
                         ::testing::Values(ConditionCase{'=', "PILA.G", 5, -0.1f, true},
                                           ConditionCase{'<', "PILA.G", 6, -0.1f, true},
                                           ConditionCase{'<', "PILA.G", 7, -0.1f, false},
                                           ConditionCase{'=', "PILA.G", 5, 2.5f, false},
                                           ConditionCase{'=', "PILA.G", 8, 3, true},
                                           ConditionCase{'>', "PILA.G", 8, 2, true},
                                           ConditionCase{'>', "PILA.G", 8, 3, false}),
                         testing::CaseName<ConditionCase>);

// Negative addresses wrap by 65536: -25536 is 40000. A draw with limit 0 or 1 gives 1. The cases
// with limit 6 expect the first draw, which holds because each case gets a fresh game.
INSTANTIATE_TEST_SUITE_P(
    MemoryAndDraws, ConditionCaseTest,
    ::testing::Values(ConditionCase{'=', "PILA.M", 1000, 200, true},
                      ConditionCase{'>', "PILA.M", 1000, 200, false},
                      ConditionCase{'=', "PILA.M", -25536, 9, true},  // 40000
                      ConditionCase{'=', "PILA.AZAR", 0, 1, true},
                      ConditionCase{'>', "PILA.AZAR", 1, 1, false},
                      // The first draw at 12:34:56.78 is 3 (see registers_test.cpp).
                      ConditionCase{'=', "PILA.AZAR", 6, 3, true},
                      ConditionCase{'<', "PILA.AZAR", 6, 3, false}),
    testing::CaseName<ConditionCase>);

// For PUNTOS and 2.5, row 1 fails (3) and row 2 holds (2), so a failed row does not end the
// search. With -0.1 it does: row 2 would match location 2 but is never tested. An unknown operator
// does not jump even where SI= would.
INSTANTIATE_TEST_SUITE_P(MasksAndOthers, ConditionCaseTest,
                         ::testing::Values(ConditionCase{'=', "PUNTOS", 0, 3, true},  // row 1
                                           ConditionCase{'=', "PUNTOS", 0, 2, true},  // row 2
                                           // -0.1 tests row 1 against the location and ends there.
                                           ConditionCase{'=', "PUNTOS", 0, -0.1f, false},
                                           ConditionCase{'<', "PUNTOS", 0, 2.5f, true},
                                           ConditionCase{'=', "NOMBRE", 0, 0,
                                                         false},  // a text mask
                                           ConditionCase{'=', "PILA.X", 1, 0, false},
                                           ConditionCase{'=', "pila.g", 8, 3, false},
                                           ConditionCase{'=', "PILA.T1", 1, 0, false},
                                           ConditionCase{'x', "PILA.G", 8, 3, false},
                                           ConditionCase{'\0', "PILA.G", 8, 3, false}),
                         testing::CaseName<ConditionCase>);

TEST_F(ConditionTest, IndexOutsideItsTableStops) {
  // The cases mark the edges of the tables: objects end at 4, exits at 5, and the general numbers
  // start at 1.
  struct Bad {
    char op;
    const char* name;
    Number x;
    ErrorCode code;
  };
  // SI< knows no -0.4: it rounds to object 0.
  for (Bad b : {Bad{'<', "PILA.N2", -0.4f, ErrorCode::kSubscriptOutOfRange},
                Bad{'=', "PILA.N1", 5, ErrorCode::kSubscriptOutOfRange},
                Bad{'=', "PILA.SN", 6, ErrorCode::kSubscriptOutOfRange},
                Bad{'=', "PILA.G", 0, ErrorCode::kSubscriptOutOfRange},
                Bad{'=', "PILA.M", 70000, ErrorCode::kIllegalFunctionCall}}) {
    EXPECT_EQ(CodeOf([&] { Condition(b.op, b.name, b.x, 0); }), b.code) << b.name;
  }
}

TEST_F(ConditionTest, MaskRowsAreTestedAfterARegisterThatJumped) {
  // The mask carries the register's own name and points at the same element, so both tests hold
  // and each leaves a line in the trace.
  SetMask(1, "PILA.G", "8", false);
  testing::TraceRecorder trace;
  game().tracer = &trace;
  EXPECT_TRUE(Condition('=', "PILA.G", 8, 3));
  EXPECT_EQ(trace.Count("holds, jump"), 2);  // the register, then the mask

  // With -0.1 the register test ends the command: the mask row is not looked at.
  trace.lines.clear();
  // Element 8 now equals the current location, so the register and the mask would both match; a
  // count of 1 shows that the mask was not reached.
  game().world.GeneralIntTable.at(8) = 2;
  EXPECT_TRUE(Condition('=', "PILA.G", 8, -0.1f));
  EXPECT_EQ(trace.Count("holds, jump"), 1);
  // The recorder is a local and goes away before the fixture's game does, so the game must not
  // keep its address.
  game().tracer = nullptr;
}

TEST_F(ConditionTest, EachDrawReseedsAndAdvances) {
  EXPECT_TRUE(Condition('=', "PILA.AZAR", 6, 3));
  // The same condition now fails because the seed moved on with the first draw; reordering these
  // calls changes what they expect.
  EXPECT_FALSE(Condition('=', "PILA.AZAR", 6, 3));  // the second draw is 2
  EXPECT_TRUE(Condition('=', "PILA.AZAR", 100, 9));
  // The seed after exactly three draws; one draw more or fewer would leave another number.
  EXPECT_EQ(game().random_seed, 1378389u);
}

}  // namespace
}  // namespace candil
