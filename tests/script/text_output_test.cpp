/*
 * Tests printing, mask assignment and case changes the way a script calls them. A test fills
 * tables of the world model, loads the items a command will read, sets ArgPrint and PrintMode, and
 * compares the result with Printed, where "|" separates rows. A form can be a keyword, the name of
 * a mask or plain text, and some keywords read a number item from the script. An index outside its
 * table must raise an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "handler_fixture.h"
#include "script/commands.h"
#include "support/error_code_of.h"

namespace candil {
namespace {

using testing::CodeOf;

// A trailing "|" in printed means that the cursor went down to an empty row: "Nada." ends on its
// own row, "unas|" on the next one, and "El bosque.||" leaves an empty row between.
struct PrintCase {
  const char* name;
  bool stay_on_line;               // E_ rather than E
  const char* form;                // ArgPrint
  std::vector<std::string> items;  // what follows in the script
  const char* printed;             // rows 1 to the cursor's row, joined by "|"
};

class PrintTest : public testing::HandlerTest, public ::testing::WithParamInterface<PrintCase> {
 protected:
  // ArgText goes between the two parts of message 8, and the line given last is what PREGUNTA
  // prints in capitals.
  PrintTest() {
    WorldModel& w = game().world;
    w.LocationTable.at(2) = "El bosque.";
    w.LocationTable.at(3) = "Una cueva.";
    w.ObjectDescriptions.at(1) = "Una llave dorada.";
    w.ObjectNames.at(2) = "farol";
    w.GeneralTextTable.at(7) = "verde";
    w.TitleLine.text = "AVENTURA";
    w.Message(3) = "No esta aqui.";
    w.Message(8, 1) = "No veo ";
    w.Message(8, 2) = " aqui.";
    w.Message(12, 3) = "unas";
    w.Message(14, 2) = "Nada.";
    game().args.ArgText = "LLAVE";
    Line("coge la llave");
  }
};

TEST_P(PrintTest, PrintsTheFormAndEndsTheLineForE) {
  const PrintCase& c = GetParam();
  // The case's items, then a marker for what was left unread.
  std::vector<std::string> items = c.items;
  items.push_back("SIGUE");
  Script(items);
  game().world.PrintMode = c.stay_on_line ? 1 : 0;
  // Zeroed first, so the 1 checked below must come from the command.
  game().world.TurnOutcome = 0;
  game().args.ArgPrint = c.form;
  CommandPrint(game());
  EXPECT_EQ(Printed(), c.printed);
  EXPECT_EQ(game().world.TurnOutcome, 1);
  EXPECT_EQ(NextItem(), "SIGUE");  // exactly the form's own number item was read
}

// For the location forms -0.1 and -.1 take the current location, here 2, and 2.5 rounds half to
// even, giving 2 and not 3. For PILA.T3 the decimal picks a part: 12.3 is Message(12, 3).
// LOCALIDAD adds a line end of its own, so 3 gives "Una cueva.||", or "Una cueva.|" when staying
// on the line. PILA.T2 adds one for the current location but not for 3.
INSTANTIATE_TEST_SUITE_P(
    Forms, PrintTest,
    ::testing::Values(
        PrintCase{"MessageEightAroundArgText", false, "PILA.T3", {"8"}, "No veo LLAVE aqui.|"},
        PrintCase{"MessageSelectorOfNoMessage", false, "PILA.T3", {"6.5"}, "|"},
        PrintCase{"MessageEightPartsPrintNothing", false, "PILA.T3", {"8.1"}, "|"},
        PrintCase{"MessageTwelveThree", false, "PILA.T3", {"12.3"}, "unas|"},
        PrintCase{"MessageFourteenTwo", true, "PILA.T3", {"14.2"}, "Nada."},
        PrintCase{"LocationCurrentLeavesEmptyLine", false, "LOCALIDAD", {"-0.1"}, "El bosque.||"},
        PrintCase{"LocationByNumber", false, "LOCALIDAD", {"3"}, "Una cueva.||"},
        PrintCase{"LocationByNumberE_", true, "LOCALIDAD", {"3"}, "Una cueva.|"},
        PrintCase{"PilaT2ByNumber", false, "PILA.T2", {"3"}, "Una cueva.|"},
        PrintCase{"PilaT2ByNumberE_", true, "PILA.T2", {"3"}, "Una cueva."},
        PrintCase{"PilaT2Current", false, "PILA.T2", {"-.1"}, "El bosque.||"},
        PrintCase{"PilaT2Rounded", true, "PILA.T2", {"2.5"}, "El bosque."},
        PrintCase{"UpperCasedLine", false, "PREGUNTA", {}, "COGE LA LLAVE|"},
        PrintCase{"Title", false, "BT", {}, "AVENTURA|"},
        PrintCase{"Description", false, "PILA.T1", {"1"}, "Una llave dorada.|"},
        PrintCase{"ObjectName", true, "PILA.T4", {"2"}, "farol"},
        PrintCase{"GeneralText", false, "PILA.GT", {"7"}, "verde|"},
        PrintCase{"AnyOtherText", false, "hola, mundo", {}, "hola, mundo|"},
        PrintCase{"EmptyText", false, "", {}, "|"},
        PrintCase{"KeywordsAreCaseSensitive", true, "bt", {}, "bt"}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return info.param.name; });

class TextOutputTest : public testing::HandlerTest {
 protected:
  void Print(bool stay_on_line, const Text& form) {
    game().world.PrintMode = stay_on_line ? 1 : 0;
    game().args.ArgPrint = form;
    CommandPrint(game());
  }
  void Assign(const std::string& name, const std::string& element, const std::string& kind) {
    Script({name, element, kind});
    CommandAssignMask(game());
  }
};

TEST_F(TextOutputTest, StayingOnTheLineJoinsTwoForms) {
  game().world.LocationTable.at(3) = "Una cueva.";
  game().world.TitleLine.text = "AVENTURA";
  Script({"3"});
  Print(true, "PILA.T2");
  Print(false, "BT");
  EXPECT_EQ(Printed(), "Una cueva.AVENTURA|");
  EXPECT_EQ(game().args.ArgNumber, 3);  // the form's number went into ArgNumber
}

TEST_F(TextOutputTest, MessageEightFitsEachPieceToTheRow) {
  // Cursor at column 71: "No veo " fits, the 12-letter word does not and starts the
  // next row whole, as the old PRINT did with each item.
  game().world.Message(8, 1) = "No veo ";
  game().world.Message(8, 2) = ".";
  game().args.ArgText = "CANDELABRITO";
  Script({"8"});
  // 70 letters and the 7 characters of "No veo " reach column 77; the next 12 would end at column
  // 89, so they move down, and the "." follows them.
  Print(true, std::string(70, 'x'));
  Print(false, "PILA.T3");
  EXPECT_EQ(Printed(), std::string(70, 'x') + "No veo|CANDELABRITO.|");
}

// A text mask prints from GeneralTextTable and a number mask from GeneralIntTable, at the mask's
// element: PUNTOS has element 3, which holds -4. Numbers are printed with no blanks around them.
TEST_F(TextOutputTest, MasksPrintTheirElements) {
  game().world.GeneralTextTable.at(7) = "una puerta de roble";
  game().world.GeneralIntTable.at(3) = -4;
  game().world.GeneralIntTable.at(5) = 12;
  Assign("PUERTA", "7", "texto");
  Assign("PUNTOS", "3", "numero");
  Assign("OTROS", "5", "Texto");  // only "texto" exactly makes a text mask
  EXPECT_EQ(game().world.MaskCount, 3);
  EXPECT_EQ(game().world.MaskTable.at(1).kind, "1");
  EXPECT_EQ(game().world.MaskTable.at(2).kind, "0");
  EXPECT_EQ(game().world.MaskTable.at(3).kind, "0");
  Print(false, "PUERTA");
  Print(false, "PUNTOS");
  Print(true, "OTROS");
  EXPECT_EQ(Printed(), "una puerta de roble|-4|12");
}

TEST_F(TextOutputTest, FirstMaskOfANameWins) {
  game().world.GeneralTextTable.at(1) = "primera";
  game().world.GeneralTextTable.at(2) = "segunda";
  Assign("X", "1", "texto");
  Assign("X", "2", "texto");
  Print(true, "X");
  EXPECT_EQ(Printed(), "primera");
}

// A failed assignment must leave MaskCount and the rows already filled as they were.
TEST_F(TextOutputTest, AssignBeyondTheLastRowStops) {
  SetMaskRows(1);
  Assign("A", "1", "texto");
  Script({"B", "2", "texto"});
  EXPECT_EQ(CodeOf([&] { CommandAssignMask(game()); }), ErrorCode::kSubscriptOutOfRange);
  EXPECT_EQ(game().world.MaskCount, 1);
  EXPECT_EQ(game().world.MaskTable.at(1).name, "A");
}

// The empty form equals the empty name of an unfilled row, and meeting such a row must not raise
// an error.
TEST_F(TextOutputTest, EmptyTextMeetingAnUnfilledRowPrintsNothing) {
  Assign("A", "1", "texto");  // rows 2 and 3 stay unfilled
  Print(true, "");
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(game().world.TurnOutcome, 1);
}

// Assigning element 300 succeeds; the error comes when the mask is printed.
TEST_F(TextOutputTest, MaskWithElementOutsideItsTableStops) {
  Assign("LEJOS", "300", "texto");
  EXPECT_EQ(CodeOf([&] { Print(false, "LEJOS"); }), ErrorCode::kSubscriptOutOfRange);
}

// The tables count from 1, so 0 is already outside. The script is loaded anew for each form
// because each one reads the number.
TEST_F(TextOutputTest, IndexOutsideItsTableStops) {
  for (const char* form : {"PILA.T1", "PILA.T4", "LOCALIDAD", "PILA.GT"}) {
    Script({"0"});
    EXPECT_EQ(CodeOf([&] { Print(false, form); }), ErrorCode::kSubscriptOutOfRange) << form;
  }
}

// The sentence is joined from Message(6, 1), the article in Message(12, 1), the object's name and
// Message(6, 4). The single "|" is the line end that Print(false, ...) asks for.
TEST_F(TextOutputTest, ListsTheObjectsWithoutEndingTheLineItself) {
  WorldModel& w = game().world;
  w.Message(6, 1) = "Ves ";
  w.Message(6, 4) = ".";
  w.Message(12, 1) = "una";
  w.ObjectNames.at(1) = "llave";
  w.ObjectTable.at(1)[1] = 2;  // here
  Print(false, "OBJETOS");
  EXPECT_EQ(Printed(), "Ves una llave.|");
}

struct CaseChange {
  bool upper;
  const char* target;  // ArgPrint
  int element;         // of GeneralTextTable that changes
  const char* after;
};

class CaseChangeTest : public testing::HandlerTest,
                       public ::testing::WithParamInterface<CaseChange> {};

// The target is either the name of a text mask or a number. For NOMBRE, row 1 is passed over as a
// number mask and row 2 leads to element 6, so element 9 must keep its text.
TEST_P(CaseChangeTest, ChangesOnlyAsciiLetters) {
  const CaseChange& c = GetParam();
  SetMask(1, "NOMBRE", "9", false);  // a number mask of the name does not stop the search
  SetMask(2, "NOMBRE", "6", true);
  // "Niño Ávila" in code page 437: ñ 0xA4, Á 0xB5.
  for (int e : {5, 6}) game().world.GeneralTextTable.at(e) = "Ni\xA4o \xB5vila";
  game().world.GeneralTextTable.at(9) = "nueve";
  game().args.ArgPrint = c.target;
  if (c.upper) {
    CommandUpperCase(game());
  } else {
    CommandLowerCase(game());
  }
  EXPECT_EQ(game().world.GeneralTextTable.at(c.element), c.after);
  EXPECT_EQ(game().world.GeneralTextTable.at(9), "nueve");
}

// 5.5 rounds to 6, and "6 y algo" counts as 6 because the number at its start is used. In a new
// string, mind that a hex escape also takes in any digits and letters a to f that follow it.
INSTANTIATE_TEST_SUITE_P(Cases, CaseChangeTest,
                         ::testing::Values(CaseChange{true, "5", 5, "NI\xA4O \xB5VILA"},
                                           CaseChange{false, "5", 5, "ni\xA4o \xB5vila"},
                                           CaseChange{true, "5.5", 6, "NI\xA4O \xB5VILA"},
                                           CaseChange{true, "NOMBRE", 6, "NI\xA4O \xB5VILA"},
                                           CaseChange{false, "NOMBRE", 6, "ni\xA4o \xB5vila"},
                                           CaseChange{true, "6 y algo", 6, "NI\xA4O \xB5VILA"}));

// The search ends at row 1, so its element -1 raises an error; row 2 is no fallback, and element 6
// keeps its text.
TEST_F(TextOutputTest, FirstTextMaskDecidesEvenWithANegativeElement) {
  SetMask(1, "NOMBRE", "-1", true);  // outside the table, and it is the row that counts
  SetMask(2, "NOMBRE", "6", true);
  game().world.GeneralTextTable.at(6) = "seis";
  game().args.ArgPrint = "NOMBRE";
  EXPECT_EQ(CodeOf([&] { CommandUpperCase(game()); }), ErrorCode::kSubscriptOutOfRange);
  EXPECT_EQ(game().world.GeneralTextTable.at(6), "seis");
}

TEST_F(TextOutputTest, CaseChangeOfANonNumberStops) {
  game().args.ArgPrint = "ninguno";  // reads as element 0
  EXPECT_EQ(CodeOf([&] { CommandUpperCase(game()); }), ErrorCode::kSubscriptOutOfRange);
}

}  // namespace
}  // namespace candil
