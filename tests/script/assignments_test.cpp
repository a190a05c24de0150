/*
 * Checks the two assignment handlers, CommandSetText and CommandSetNumber, by filling game().args
 * as the interpreter loop would, calling the handler and reading the world tables afterwards. A
 * handler walks the mask rows and does its register work again on each row, so the number of rows
 * changes the result. Arguments and the last value worked out stay in the game between calls of
 * one test; several tests depend on that, and on the order of their calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "handler_fixture.h"
#include "script/commands.h"
#include "support/error_code_of.h"

namespace candil {
namespace {

using testing::CodeOf;

class AssignmentTest : public testing::HandlerTest {
 protected:
  // The texts all differ, so a result shows which table and element it was read from.
  AssignmentTest() {
    WorldModel& w = game().world;
    w.ObjectNames.at(1) = "llave";
    w.ObjectNames.at(2) = "farol";
    w.ObjectDescriptions.at(2) = "Un farol.";
    w.LocationTable.at(1) = "Un claro.";
    w.TitleLine.text = "AVENTURA";
    w.GeneralTextTable.at(7) = "siete";
    Line("abre la Puerta");
  }
  // What the loop leaves for VALOR.T / VALOR.N; `index` only where the loop reads one.
  void SetText(const Text& target, std::optional<Number> index, const Text& source) {
    game().args.ArgRegister = target;
    // Without an index the number of the previous command stays in place, as it does in a running
    // game.
    if (index) game().args.ArgNumber = *index;
    game().args.ArgSource = source;
    CommandSetText(game());
  }
  // The value goes in as text: the handler itself decides whether it is a number, a place value or
  // the name of a mask.
  void SetNumber(const Text& target, std::optional<Number> index, const Text& value) {
    game().args.ArgRegister = target;
    if (index) game().args.ArgNumber = *index;
    game().args.ArgValueText = value;
    CommandSetNumber(game());
  }
};

// --- VALOR.T ---------------------------------------------------------------------------

TEST_F(AssignmentTest, SourceAndTargetShareOneIndex) {
  // ArgNumber is 2 for both sides, so the description of object 2 takes the name of object 2.
  SetText("PILA.T1", 2, "PILA.T4");
  EXPECT_EQ(game().world.ObjectDescriptions.at(2), "farol");
}

TEST_F(AssignmentTest, IndexLeftOverFromAnEarlierCommand) {
  game().args.ArgNumber = 7;  // as E with PILA.GT 7 left it
  // The title needs no index, but the source does, and takes the 7.
  SetText("BT", std::nullopt, "PILA.GT");
  EXPECT_EQ(game().world.TitleLine.text, "siete");
}

struct ChainCase {
  const char* name;
  int mask_rows;
  const char* source;
  const char* result;  // what the title becomes
};

class TextSourceChainTest : public AssignmentTest,
                            public ::testing::WithParamInterface<ChainCase> {};

TEST_P(TextSourceChainTest, ResolvesRegisterNamesFurtherOnEachRow) {
  const ChainCase& c = GetParam();
  // The row count is the number of passes over the register names, and so limits how far a chain
  // is followed.
  SetMaskRows(c.mask_rows);
  WorldModel& w = game().world;
  // Index 1 everywhere: the description names the title, location 1's text names the
  // description register, and element 1 of the general texts names location texts.
  w.ObjectDescriptions.at(1) = "BT";
  w.LocationTable.at(1) = "PILA.T1";
  w.GeneralTextTable.at(1) = "PILA.T2";
  // The result goes to the name of object 1 because no link of the chain reads that cell.
  SetText("PILA.T4", 1, c.source);
  EXPECT_EQ(w.ObjectNames.at(1), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, TextSourceChainTest,
    ::testing::Values(
        // T1 -> "BT", and BT is tested after T1 on the same row.
        ChainCase{"ForwardInOneRow", 1, "PILA.T1", "AVENTURA"},
        // T2 -> "PILA.T1": T1 was tested before T2, so one row stops there.
        ChainCase{"BackwardNeedsASecondRow", 1, "PILA.T2", "PILA.T1"},
        ChainCase{"SecondRowGoesOn", 2, "PILA.T2", "AVENTURA"},
        // GT -> "PILA.T2" (row 1) -> "PILA.T1" (row 2) -> "BT" -> title (row 3).
        ChainCase{"ThreeRows", 3, "PILA.GT", "AVENTURA"},
        ChainCase{"TwoRowsStopShort", 2, "PILA.GT", "PILA.T1"},
        ChainCase{"LineAsTyped", 1, "PREGUNTA", "abre la Puerta"},
        ChainCase{"LiteralText", 3, "una llave", "una llave"}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

TEST_F(AssignmentTest, TextMasksAsSourceAndTarget) {
  // The last argument makes the mask a text mask (true) or a number mask (false); the name then
  // stands for element 7 of the general texts.
  SetMask(1, "NOMBRE", "7", true);
  SetMask(2, "CUENTA", "8", false);
  SetText("BT", std::nullopt, "NOMBRE");
  EXPECT_EQ(game().world.TitleLine.text, "siete");
  SetText("NOMBRE", std::nullopt, "nuevo");
  EXPECT_EQ(game().world.GeneralTextTable.at(7), "nuevo");
  // A number mask is no text register: nothing is read or stored.
  SetText("CUENTA", std::nullopt, "x");
  EXPECT_EQ(game().world.GeneralTextTable.at(8), "");
  // As a source, the name of a number mask is plain text, so the title becomes the name itself.
  SetText("BT", std::nullopt, "CUENTA");
  EXPECT_EQ(game().world.TitleLine.text, "CUENTA");
}

TEST_F(AssignmentTest, WritingTheLineChangesOnlyTheUpperCasedLine) {
  // Writing and reading PREGUNTA use different fields: the store goes to input.line, while a
  // source of that name gives the line as typed.
  SetText("PREGUNTA", std::nullopt, "mirar");
  EXPECT_EQ(game().input.line, "mirar");  // not upper-cased
  EXPECT_EQ(game().input.typed, "abre la Puerta");
}

TEST_F(AssignmentTest, MessageTargetsNeedAnExactSelector) {
  game().world.Message(8, 2) = "viejo";
  // The whole part selects the message and the tenths its part: 8.2 is Message(8, 2). A bare 8
  // matches no part, so the next store changes nothing.
  SetText("PILA.T3", 8.2f, "nuevo");
  EXPECT_EQ(game().world.Message(8, 2), "nuevo");
  SetText("PILA.T3", 8, "otro");
  EXPECT_EQ(game().world.Message(8, 1), "");
  EXPECT_EQ(game().world.Message(8, 2), "nuevo");
  SetText("BT", std::nullopt, "PILA.T3");  // ArgNumber 8 selects nothing: a literal
  EXPECT_EQ(game().world.TitleLine.text, "PILA.T3");
}

TEST_F(AssignmentTest, UnknownTargetStoresNothing) {
  SetText("PILA.T9", 1, "x");
  // Register names are compared with their case, so this is as unknown as PILA.T9.
  SetText("pila.t1", 1, "x");
  EXPECT_EQ(game().world.ObjectDescriptions.at(1), "");
}

TEST_F(AssignmentTest, TextIndexOutsideItsTableStops) {
  EXPECT_EQ(CodeOf([&] { SetText("PILA.T1", 5, "x"); }), ErrorCode::kSubscriptOutOfRange);
  EXPECT_EQ(CodeOf([&] { SetText("PILA.T2", 8, "x"); }), ErrorCode::kSubscriptOutOfRange);
  // Here the bad index belongs to the source; the title as target would not need one.
  EXPECT_EQ(CodeOf([&] { SetText("BT", 0, "PILA.T4"); }), ErrorCode::kSubscriptOutOfRange);
}

// --- VALOR.N ---------------------------------------------------------------------------

struct RepeatCase {
  const char* name;
  int mask_rows;
  const char* target;
  const char* value;
  double expected;  // the counter, or element 5 of GeneralIntTable
};

class RepeatedWalkTest : public AssignmentTest, public ::testing::WithParamInterface<RepeatCase> {};

// Register targets are worked on once per mask row: with 3 rows, +PILA.ACN with 1 takes the
// counter from 10 to 13. Plain stores repeat too, but storing the same value again changes
// nothing.
TEST_P(RepeatedWalkTest, RegisterWorkIsDoneOncePerRow) {
  const RepeatCase& c = GetParam();
  SetMaskRows(c.mask_rows);
  game().world.ActionCounter = 10;
  game().world.GeneralIntTable.at(5) = 10;
  SetNumber(c.target, 5, c.value);
  // The target's name tells which cell to check; the counter may hold fractions, the table holds
  // whole numbers.
  bool counter = std::string(c.target).find("ACN") != std::string::npos;
  if (counter) {
    EXPECT_FLOAT_EQ(game().world.ActionCounter, c.expected);
  } else {
    EXPECT_EQ(game().world.GeneralIntTable.at(5), c.expected);
  }
}

// After an operator, -0.1 is an ordinary number: 10 - 0.1 = 9.9 rounds back to 10 on each of the 5
// rows. In a plain store to PILA.G it means the current location, 2.
INSTANTIATE_TEST_SUITE_P(
    Walks, RepeatedWalkTest,
    ::testing::Values(RepeatCase{"RaiseCounterOnce", 1, "+PILA.ACN", "1", 11},
                      RepeatCase{"RaiseCounterByR", 3, "+PILA.ACN", "1", 13},
                      RepeatCase{"LowerCounterByR", 4, "-PILA.ACN", "0.5", 8},
                      RepeatCase{"StoreCounterNotRounded", 3, "PILA.ACN", "2.5", 2.5},
                      // 10 - 1.5 = 8.5 -> 8, 8 - 1.5 = 6.5 -> 6: rounded at each step.
                      RepeatCase{"SubtractRoundingEachStep", 2, "-PILA.G", "1.5", 6},
                      RepeatCase{"AddR", 5, "+PILA.G", "2", 20},
                      RepeatCase{"AddMinusPointOneChangesNothing", 5, "+PILA.G", "-0.1", 10},
                      RepeatCase{"StoreHalfToEven", 3, "PILA.G", "2.5", 2},
                      RepeatCase{"StoreHalfToEvenUp", 3, "PILA.G", "3.5", 4},
                      RepeatCase{"StoreCurrentLocation", 3, "PILA.G", "-0.1", 2},
                      RepeatCase{"StoreNonNumber", 2, "PILA.G", "muchos", 0},
                      RepeatCase{"StoreLeadingNumber", 2, "PILA.G", "12 monedas", 12}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return info.param.name; });

TEST_F(AssignmentTest, OperatorFormsActOnlyOnTheRowOfTheirMask) {
  SetMaskRows(5);
  SetMask(3, "PUNTOS", "9", false);
  game().world.GeneralIntTable.at(9) = 100;
  // Five rows, yet one division: 100 / 4 = 25, because a mask target acts on its own row alone.
  // Each following step starts from the result of the one before.
  SetNumber("/PUNTOS", std::nullopt, "4");
  EXPECT_EQ(game().world.GeneralIntTable.at(9), 25);
  SetNumber("*PUNTOS", std::nullopt, "1.5");
  EXPECT_EQ(game().world.GeneralIntTable.at(9), 38);  // 37.5 -> 38
  SetNumber("+PUNTOS", std::nullopt, "2");
  EXPECT_EQ(game().world.GeneralIntTable.at(9), 40);
  SetNumber("-PUNTOS", std::nullopt, "50");
  EXPECT_EQ(game().world.GeneralIntTable.at(9), -10);
  SetNumber("PUNTOS", std::nullopt, "7");
  EXPECT_EQ(game().world.GeneralIntTable.at(9), 7);
  SetNumber("%PUNTOS", std::nullopt, "7");  // no such operator
  // An operator counts only in front of the name.
  SetNumber("PUNTOS+", std::nullopt, "7");
  EXPECT_EQ(game().world.GeneralIntTable.at(9), 7);
}

TEST_F(AssignmentTest, DivisionByZeroStops) {
  SetMask(1, "PUNTOS", "9", false);
  game().world.GeneralIntTable.at(9) = 100;
  EXPECT_EQ(CodeOf([&] { SetNumber("/PUNTOS", std::nullopt, "0"); }), ErrorCode::kDivisionByZero);
  // The error comes before the store, so the old value survives.
  EXPECT_EQ(game().world.GeneralIntTable.at(9), 100);
}

TEST_F(AssignmentTest, SixteenBitCellsOverflow) {
  // One row, so that +PILA.G adds once; a second pass would add again and overflow even in the
  // last case.
  SetMaskRows(1);
  SetMask(1, "PUNTOS", "9", false);
  game().world.GeneralIntTable.at(9) = 30000;
  EXPECT_EQ(CodeOf([&] { SetNumber("PILA.G", 5, "40000"); }), ErrorCode::kOverflow);
  EXPECT_EQ(CodeOf([&] { SetNumber("PUNTOS", std::nullopt, "-32769"); }), ErrorCode::kOverflow);
  EXPECT_EQ(CodeOf([&] { SetNumber("*PUNTOS", std::nullopt, "2"); }), ErrorCode::kOverflow);
  // The limit applies after rounding: 30000 + 2767.5 = 32767.5 goes to the even 32768, which does
  // not fit, while 2767.4 ends at 32767.
  EXPECT_EQ(CodeOf([&] { SetNumber("+PILA.G", 9, "2767.5"); }), ErrorCode::kOverflow);
  EXPECT_EQ(game().world.GeneralIntTable.at(9), 30000);
  SetNumber("+PILA.G", 9, "2767.4");
  EXPECT_EQ(game().world.GeneralIntTable.at(9), 32767);
}

TEST_F(AssignmentTest, ValueBeyondSinglePrecisionOverflows) {
  game().world.ActionCounter = 4;
  // The counter is not a 16-bit cell, but a single holds no more than about 3.4E38. The old values
  // must remain.
  EXPECT_EQ(CodeOf([&] { SetNumber("PILA.ACN", 0, "1E39"); }), ErrorCode::kOverflow);
  EXPECT_EQ(CodeOf([&] { SetNumber("PILA.N2", 1, "-1E39"); }), ErrorCode::kOverflow);
  EXPECT_EQ(game().world.ActionCounter, 4);
  EXPECT_EQ(game().world.ObjectTable.at(1)[2], 0);
}

TEST_F(AssignmentTest, PlaceValuesStoreOnceAndEndTheCommand) {
  // A number mask named like the target, after row 1: reached only when the command
  // goes on past row 1.
  SetMask(2, "PILA.N1", "9", false);
  WorldModel& w = game().world;
  struct Place {
    const char* value;
    Number place;
    int16_t mask_element;
  };
  // The first three values mean the current location, carried and off the map; they end the
  // command, so element 9 keeps 77. An ordinary 5 is stored and the walk goes on to the mask in
  // row 2, which stores 5 as well. -0.4 is no place: it is stored as it is, and the mask's cell
  // rounds it to 0.
  for (Place p : {Place{"-0.1", 2, 77}, Place{"-0.2", kLocations + 1, 77},
                  Place{"-0.3", kLocations + 2, 77}, Place{"5", 5, 5}, Place{"-0.4", -0.4f, 0}}) {
    w.GeneralIntTable.at(9) = 77;
    SetNumber("PILA.N1", 4, p.value);
    EXPECT_FLOAT_EQ(w.ObjectTable.at(4)[1], p.place) << p.value;
    EXPECT_EQ(w.GeneralIntTable.at(9), p.mask_element) << p.value;
  }
}

TEST_F(AssignmentTest, ObjectAndExitRegisters) {
  WorldModel& w = game().world;
  SetNumber("PILA.N2", 3, "1");
  SetNumber("PILA.N3", 3, "4");
  SetNumber("PILA.SN", 2, "3");
  SetNumber("PILA.SS", 3, "-0.1");  // stored as the number it is
  SetNumber("PILA.SE", 4, "5");
  SetNumber("PILA.SO", 5, "1");
  // The columns do not follow the register numbers: N1 is column 1, N2 column 2 and N3 column 0.
  EXPECT_EQ(w.ObjectTable.at(3)[2], 1);
  EXPECT_EQ(w.ObjectTable.at(3)[0], 4);
  EXPECT_EQ(w.ExitTables[kNorth].at(2), 3);
  EXPECT_FLOAT_EQ(w.ExitTables[kSouth].at(3), -0.1f);
  EXPECT_EQ(w.ExitTables[kEast].at(4), 5);
  EXPECT_EQ(w.ExitTables[kWest].at(5), 1);
  EXPECT_EQ(CodeOf([&] { SetNumber("PILA.N1", 0, "1"); }), ErrorCode::kSubscriptOutOfRange);
  // Exits exist for the 5 locations only, not for the places 6 and 7 that objects can have.
  EXPECT_EQ(CodeOf([&] { SetNumber("PILA.SN", 6, "1"); }), ErrorCode::kSubscriptOutOfRange);
}

TEST_F(AssignmentTest, MemoryBytes) {
  SetNumber("PILA.M", -1, "300");
  // Address -1 wraps to 65536 - 1 = 65535, and the byte keeps 300 - 256 = 44.
  EXPECT_EQ(game().memory.Read(65535), 44);
  EXPECT_EQ(CodeOf([&] { SetNumber("PILA.M", 70000, "1"); }), ErrorCode::kIllegalFunctionCall);
}

TEST_F(AssignmentTest, ValueFromANumberMask) {
  SetMask(2, "TESORO", "4", false);
  game().world.GeneralIntTable.at(4) = -12;
  // A number mask used as a value gives the content of its element, sign included.
  SetNumber("PILA.G", 7, "TESORO");
  EXPECT_EQ(game().world.GeneralIntTable.at(7), -12);
}

TEST_F(AssignmentTest, TextMaskAsValueKeepsTheLastValue) {
  SetMaskRows(1);
  SetMask(1, "NOMBRE", "7", true);  // the only row: v is never worked out from the text
  // This call leaves 33 as the last value worked out, which the next one falls back on.
  SetNumber("PILA.G", 1, "33");
  SetNumber("PILA.G", 2, "NOMBRE");
  EXPECT_EQ(game().world.GeneralIntTable.at(2), 33);

  // With more rows, every other row reads the text as a number: 0.
  SetMaskRows(3);
  SetMask(1, "NOMBRE", "7", true);
  SetNumber("PILA.G", 3, "NOMBRE");
  EXPECT_EQ(game().world.GeneralIntTable.at(3), 0);
}

TEST_F(AssignmentTest, UnknownTargetStoresNothingButWorksOutTheValue) {
  SetMaskRows(1);
  SetNumber("PILA.X", 1, "5");
  SetNumber("pila.g", 1, "5");
  EXPECT_EQ(game().world.GeneralIntTable.at(1), 0);
  SetMask(1, "NOMBRE", "7", true);
  SetNumber("PILA.G", 2, "NOMBRE");  // the 5 worked out above
  EXPECT_EQ(game().world.GeneralIntTable.at(2), 5);
}

TEST_F(AssignmentTest, NumberMaskWithElementOutsideItsTableStops) {
  // The element is not checked when the mask is set, but when a command uses it, as target or as
  // value.
  SetMask(1, "LEJOS", "20000", false);
  EXPECT_EQ(CodeOf([&] { SetNumber("LEJOS", std::nullopt, "1"); }),
            ErrorCode::kSubscriptOutOfRange);
  EXPECT_EQ(CodeOf([&] { SetNumber("PILA.G", 1, "LEJOS"); }), ErrorCode::kSubscriptOutOfRange);
}

}  // namespace
}  // namespace candil
