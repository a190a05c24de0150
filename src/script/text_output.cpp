// E, E_, ASIGNA, MAYUSCULA and MINUSCULA.

#include <optional>
#include <string>
#include <utility>

#include "console/console_writer.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "script/commands.h"
#include "script/object_listing.h"
#include "script/registers.h"
#include "script/script_reader.h"

namespace candil {

namespace {

// What an E form puts on the screen.
struct Printed {
  explicit Printed(Text shown = Text(), std::optional<Number> read = std::nullopt)
      : text(std::move(shown)), item(read) {}
  Printed& EndingLine(bool ends = true) {
    ends_line = ends;
    return *this;
  }
  Printed& Noted(const char* what) {
    note = what;
    return *this;
  }

  Text text;
  std::optional<Number> item;  // the number item the form read
  bool ends_line = false;      // LOCALIDAD, PILA.T2 with -0.1: E then leaves an empty line
  const char* note = nullptr;  // for the trace
  bool message_eight = false;  // MSJ8 text 1, ArgText, MSJ8 text 2: three items
};

Number ReadIndexItem(Game& game) {
  game.args.ArgNumber = ReadNumberItem(game);
  return game.args.ArgNumber;
}

// E's message selectors: those of the register, except that 8.1 and 8.2 print nothing
// (8 prints both texts of MSJ8 around ArgText, which the caller does).
std::optional<Text> PrintedMessage(Game& game, Number selector) {
  std::optional<MessageRef> message = SelectMessage(selector);
  if (!message || message->key == 8) return std::nullopt;
  return game.world.Message(message->key, message->text);
}

// The mask lookup of E: the first row named like the text decides, filled or not.
std::optional<Printed> PrintedMask(Game& game, const Text& name) {
  int64_t rows = MaskRowCount(game);
  for (int64_t r = 1; r <= rows; ++r) {
    const MaskRow& row = MaskAt(game, r);
    if (row.name != name) continue;
    // An empty text meets the first row ASIGNA has not filled; its element 0 lies
    // outside both tables, and the old program printed whatever stood there. Nothing
    // is printed instead.
    if (name.empty() && row.kind.empty()) return Printed().Noted("unfilled mask row");
    int64_t element = MaskElement(row);
    if (IsTextMask(row)) return Printed(GeneralTextCell(game, element)).Noted("mask");
    return Printed(std::to_string(GeneralIntCell(game, element))).Noted("mask");
  }
  return std::nullopt;
}

Printed PrintedForm(Game& game) {
  WorldModel& world = game.world;
  const Text& form = game.args.ArgPrint;
  if (form == "LOCALIDAD" || form == "PILA.T2") {
    Number item = ReadIndexItem(game);
    // The current location's text ends its line in both forms; another location's
    // text ends it only with LOCALIDAD.
    if (IsCurrentLocationItem(item)) {
      return Printed(std::as_const(world.LocationTable).at(CurrentLocationIndex(game)), item)
          .EndingLine();
    }
    return Printed(std::as_const(world.LocationTable).at(IndexOf(item)), item)
        .EndingLine(form == "LOCALIDAD");
  }
  if (form == "PREGUNTA") return Printed(game.input.line);
  if (form == "PILA.T1") {
    Number item = ReadIndexItem(game);
    return Printed(std::as_const(world.ObjectDescriptions).at(IndexOf(item)), item);
  }
  if (form == "PILA.T3") {
    Number item = ReadIndexItem(game);
    Printed printed(Text(), item);
    if (item == 8.0f) {
      printed.message_eight = true;
    } else if (std::optional<Text> message = PrintedMessage(game, item)) {
      printed.text = *message;
    } else {
      printed.note = "no message";
    }
    return printed;
  }
  if (form == "PILA.GT") {
    Number item = ReadIndexItem(game);
    return Printed(GeneralTextCell(game, IndexOf(item)), item);
  }
  if (form == "BT") return Printed(world.TitleLine.text);
  if (form == "PILA.T4") {
    Number item = ReadIndexItem(game);
    return Printed(std::as_const(world.ObjectNames).at(IndexOf(item)), item);
  }
  if (std::optional<Printed> mask = PrintedMask(game, form)) return *mask;
  return Printed(form);
}

void TracePrint(Game& game, bool end_line, const Printed& printed) {
  TraceWith(game, [&] {
    std::string text = std::string(end_line ? "E " : "E_ ") + Quoted(game.args.ArgPrint);
    if (printed.item) text += " " + NumberForTrace(*printed.item);
    if (printed.note) text += std::string(" (") + printed.note + ")";
    if (printed.message_eight) return text + " -> MSJ8 around " + Quoted(game.args.ArgText);
    return text + " -> " + Quoted(printed.text);
  });
}

void ChangeCase(Game& game, bool upper) {
  const Text& target = game.args.ArgPrint;
  std::optional<int64_t> element;
  int64_t rows = MaskRowCount(game);
  for (int64_t r = 1; r <= rows && !element; ++r) {
    const MaskRow& row = MaskAt(game, r);
    // A number mask of the same name does not stop the search.
    if (row.name == target && IsTextMask(row)) element = MaskElement(row);
  }
  // No text mask: the text's leading number, 0 when it has none, which lies outside
  // GeneralTextTable.
  if (!element) element = RoundHalfEven(NumberOf(target));
  Text& cell = GeneralTextCell(game, *element);
  cell = upper ? UpperCase(cell) : LowerCase(cell);
  TraceWith(game, [&] {
    return std::string(upper ? "MAYUSCULA " : "MINUSCULA ") + Quoted(target) + ": PILA.GT " +
           std::to_string(*element) + " = " + Quoted(cell);
  });
}

}  // namespace

void CommandPrint(Game& game) {
  WorldModel& world = game.world;
  world.TurnOutcome = 1;
  const bool end_line = world.PrintMode == 0;
  ConsoleWriter writer(game.screen);
  if (game.args.ArgPrint == "OBJETOS") {
    TracePrint(game, end_line, Printed().Noted("objects here"));
    ListObjectsHere(game);
  } else {
    Printed printed = PrintedForm(game);
    TracePrint(game, end_line, printed);
    if (printed.message_eight) {
      // Three items, each fitted to the row on its own, as the old PRINT did.
      writer.Print(world.Message(8, 1));
      writer.Print(game.args.ArgText);
      writer.Print(world.Message(8, 2));
    } else {
      writer.Print(printed.text, printed.ends_line ? Separator::kEnd : Separator::kNothing);
    }
  }
  if (end_line) writer.EndLine();
}

void CommandAssignMask(Game& game) {
  WorldModel& world = game.world;
  int64_t row_number = world.MaskCount + 1;
  // MASCARAS fixed the rows; the old program wrote past the last one into whatever lay
  // behind the table.
  MaskRow& row = world.MaskTable.at(row_number);
  row.name = ReadTextItem(game);
  row.element = ReadTextItem(game);
  Text kind = ReadTextItem(game);
  row.kind = kind == "texto" ? "1" : "0";
  world.MaskCount = row_number;
  TraceWith(game, [&] {
    return "ASIGNA row " + std::to_string(row_number) + ": " + Quoted(row.name) + ", " +
           Quoted(row.element) + ", " + (IsTextMask(row) ? "text" : "number");
  });
}

void CommandUpperCase(Game& game) { ChangeCase(game, true); }

void CommandLowerCase(Game& game) { ChangeCase(game, false); }

}  // namespace candil
