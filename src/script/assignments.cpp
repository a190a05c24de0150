// VALOR.T and VALOR.N.
//
// Both walk the mask rows once for the source (or value) and once for the target, and
// make their register tests inside that walk, once for every row that is not named like
// the text in question. So with R rows an ordinary register is written R times: a plain
// store does not show it, but "+PILA.ACN" with 1 raises the counter by R. Games were
// written against this; keep the walk.

#include <array>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "script/commands.h"
#include "script/registers.h"
#include "script/script_reader.h"

namespace candil {

namespace {

// The source tests of VALOR.T, in their order: each sees the source as the tests before
// it left it, so a register holding another register's name is resolved further.
constexpr std::array<const char*, 7> kTextSources = {"PILA.T1", "PILA.T2", "PILA.T3", "PILA.T4",
                                                     "PILA.GT", "BT",      "PREGUNTA"};

Text ResolveTextSource(Game& game, Text source) {
  Number index = game.args.ArgNumber;
  int64_t rows = MaskRowCount(game);
  for (int64_t r = 1; r <= rows; ++r) {
    const MaskRow& row = MaskAt(game, r);
    if (row.name == source) {
      if (IsTextMask(row)) source = GeneralTextCell(game, MaskElement(row));
      continue;
    }
    for (const char* name : kTextSources) {
      if (source != name) continue;
      if (const Text* cell = TextRegister(game, source, index, TextAccess::kRead)) source = *cell;
    }
  }
  return source;
}

// Counts the stores of the walk and keeps the last one for the trace line (described
// only when tracing is on).
struct StoreLog {
  explicit StoreLog(const Game& game) : on(game.tracer != nullptr) {}
  template <typename Describe>
  void Add(Describe&& describe) {
    ++count;
    if (on) last = describe();
  }
  bool on;
  int count = 0;
  std::string last;
};

void StoreText(Game& game, const Text& target, const Text& source, StoreLog& log) {
  Number index = game.args.ArgNumber;
  int64_t rows = MaskRowCount(game);
  for (int64_t r = 1; r <= rows; ++r) {
    const MaskRow& row = MaskAt(game, r);
    if (row.name == target) {
      if (IsTextMask(row)) {
        int64_t element = MaskElement(row);
        GeneralTextCell(game, element) = source;
        log.Add([&] { return "PILA.GT " + std::to_string(element); });
      }
      continue;
    }
    if (Text* cell = TextRegister(game, target, index, TextAccess::kWrite)) {
      *cell = source;
      log.Add([&] {
        return Cp437ToUtf8(target) +
               (target.rfind("PILA.", 0) == 0 ? " " + NumberForTrace(index) : "");
      });
    }
  }
}

std::string StoreSummary(const StoreLog& log) {
  if (log.count == 0) return ": nothing stored";
  return ": " + log.last + (log.count > 1 ? " (" + std::to_string(log.count) + " times)" : "");
}

Number WorkOutValue(Game& game) {
  const Text& value_text = game.args.ArgValueText;
  // Kept in the game, not per call: the row of a text mask named as the value leaves it
  // as it stood, so with that mask as the only row it is the previous VALOR.N's value.
  Number& value = game.number_assignment_value;
  bool literal_known = false;
  Number literal = 0;
  int64_t rows = MaskRowCount(game);
  for (int64_t r = 1; r <= rows; ++r) {
    const MaskRow& row = MaskAt(game, r);
    if (row.name != value_text) {
      if (!literal_known) {
        // A text read as a number becomes single precision: beyond it is "Overflow",
        // as for a number item, not an infinity.
        literal = ToSingle(NumberOf(value_text));
        literal_known = true;
      }
      value = literal;
    } else if (!IsTextMask(row)) {
      value = GeneralIntCell(game, MaskElement(row));
      break;
    }
  }
  return value;
}

// The operator forms of a number mask: "+", "-", "*" or "/" and the mask's name. The
// result is formed in single precision, as the old runtime's arithmetic was, then
// rounded into the 16-bit cell.
void ApplyMaskOperator(Game& game, char op, const MaskRow& row, Number v, StoreLog& log) {
  int64_t element = MaskElement(row);
  Number current = GeneralIntCell(game, element);
  Number result = 0;
  switch (op) {
    case '+':
      result = current + v;
      break;
    case '-':
      result = current - v;
      break;
    case '*':
      result = current * v;
      break;
    default:
      if (v == 0) throw RunTimeError(ErrorCode::kDivisionByZero);
      result = current / v;
      break;
  }
  StoreGeneralInt(game, element, result);
  log.Add([&] {
    return "PILA.G " + std::to_string(element) + " = " +
           std::to_string(GeneralIntCell(game, element));
  });
}

bool IsOperatorForm(const Text& target, const MaskRow& row) {
  if (target.size() != row.name.size() + 1) return false;
  char op = target[0];
  if (op != '+' && op != '-' && op != '*' && op != '/') return false;
  return target.compare(1, Text::npos, row.name) == 0;
}

// One row's register work of VALOR.N. Returns false when the command ends at once.
bool StoreNumberInRegisters(Game& game, const Text& target, const MaskRow& row, Number v,
                            StoreLog& log) {
  WorldModel& world = game.world;
  const Number index_item = game.args.ArgNumber;
  const int64_t i = IndexOf(index_item);
  // The tests are made one after another, not as alternatives: a mask named like a
  // register gets both effects of an operator form, as it did in the old program.
  if (target == "PILA.N1") {
    Number& place = ObjectCell(game, i, 1);
    Number special = 0;
    bool is_special = true;
    if (IsOffMapItem(v)) {
      special = static_cast<Number>(world.location_count + 2);
    } else if (IsCarriedItem(v)) {
      special = world.CarriedPlace();
    } else if (IsCurrentLocationItem(v)) {
      special = world.CurrentLocation;
    } else {
      is_special = false;
    }
    if (is_special) {
      place = special;
      log.Add([&] { return "PILA.N1 " + std::to_string(i) + " = " + NumberForTrace(place); });
      return false;
    }
    place = v;
    log.Add([&] { return "PILA.N1 " + std::to_string(i) + " = " + NumberForTrace(v); });
  }
  if (target == "PILA.N2") {
    ObjectCell(game, i, 2) = v;
    log.Add([&] { return "PILA.N2 " + std::to_string(i) + " = " + NumberForTrace(v); });
  }
  if (target == "PILA.N3") {
    ObjectCell(game, i, 0) = v;
    log.Add([&] { return "PILA.N3 " + std::to_string(i) + " = " + NumberForTrace(v); });
  }
  if (std::optional<Direction> direction = ExitRegisterDirection(target)) {
    ExitCell(game, *direction, i) = v;
    log.Add([&] { return target + " " + std::to_string(i) + " = " + NumberForTrace(v); });
  }
  if (target == "PILA.G" || target == "+PILA.G" || target == "-PILA.G") {
    double stored = v;
    if (target == "PILA.G") {
      if (IsCurrentLocationItem(v)) stored = world.CurrentLocation;
    } else {
      Number current = GeneralIntCell(game, i);
      stored = target[0] == '+' ? current + v : current - v;
    }
    StoreGeneralInt(game, i, stored);
    log.Add([&] {
      return "PILA.G " + std::to_string(i) + " = " + std::to_string(GeneralIntCell(game, i));
    });
  }
  if (target == "PILA.ACN") world.ActionCounter = v;
  if (target == "+PILA.ACN") world.ActionCounter = world.ActionCounter + v;
  if (target == "-PILA.ACN") world.ActionCounter = world.ActionCounter - v;
  if (target == "PILA.ACN" || target == "+PILA.ACN" || target == "-PILA.ACN") {
    log.Add([&] { return "PILA.ACN = " + NumberForTrace(world.ActionCounter); });
  }
  if (target == "PILA.M") {
    StoreMemoryByte(game, index_item, v);
    log.Add([&] {
      return "PILA.M " + std::to_string(MemoryAddress(index_item)) + " = " +
             std::to_string(ReadMemoryByte(game, index_item));
    });
  }
  if (IsOperatorForm(target, row) && !IsTextMask(row)) {
    ApplyMaskOperator(game, target[0], row, v, log);
  }
  return true;
}

}  // namespace

void CommandSetText(Game& game) {
  const Text& target = game.args.ArgRegister;
  Text source = ResolveTextSource(game, game.args.ArgSource);
  StoreLog log(game);
  StoreText(game, target, source, log);
  TraceWith(game, [&] {
    std::string trace = "VALOR.T " + Quoted(target);
    if (target.rfind("PILA.", 0) == 0) trace += " " + NumberForTrace(game.args.ArgNumber);
    trace += " " + Quoted(game.args.ArgSource) + " -> " + Quoted(source);
    return trace + StoreSummary(log);
  });
}

void CommandSetNumber(Game& game) {
  const Text& target = game.args.ArgRegister;
  Number v = WorkOutValue(game);
  StoreLog log(game);
  int64_t rows = MaskRowCount(game);
  for (int64_t r = 1; r <= rows; ++r) {
    const MaskRow& row = MaskAt(game, r);
    if (row.name == target) {
      if (!IsTextMask(row)) {
        int64_t element = MaskElement(row);
        StoreGeneralInt(game, element, IsCurrentLocationItem(v) ? game.world.CurrentLocation : v);
        log.Add([&] {
          return "PILA.G " + std::to_string(element) + " = " +
                 std::to_string(GeneralIntCell(game, element));
        });
      }
      continue;
    }
    if (!StoreNumberInRegisters(game, target, row, v, log)) break;
  }
  TraceWith(game, [&] {
    std::string trace = "VALOR.N " + Quoted(target);
    if (target.rfind("PILA.", 0) == 0 || target.rfind("+PILA.", 0) == 0 ||
        target.rfind("-PILA.", 0) == 0) {
      trace += " " + NumberForTrace(game.args.ArgNumber);
    }
    trace += " " + Quoted(game.args.ArgValueText) + " (v = " + NumberForTrace(v) + ")";
    return trace + StoreSummary(log);
  });
}

}  // namespace candil
