// SI=, SI< and SI>: a number register or a number mask against a value, and a jump
// when the comparison holds.

#include <string>

#include "script/commands.h"
#include "script/registers.h"
#include "script/script_reader.h"

namespace candil {

namespace {

class Condition {
 public:
  Condition(Game& game, char op)
      : game_(game),
        op_(op),
        x_(game.args.ArgIndex),
        v_(game.args.ArgValue),
        i_(IndexOf(game.args.ArgIndex)) {}

  // The register tests, of which at most the one that fits the name does anything.
  // Returns false when that test ends the command: the mask rows are then not looked at.
  bool RegisterTests(const Text& name) {
    WorldModel& world = game_.world;
    const bool equal = op_ == '=';
    if (name == "PILA.N1") {
      if (IsCurrentLocationItem(v_)) return Test(Object(i_, 1), world.CurrentLocation, false);
      // Only SI= knows the other special values; SI< and SI> compare with them as numbers.
      if (equal && IsCarriedItem(v_)) return Test(Object(i_, 1), world.CarriedPlace(), false);
      if (equal && IsOffMapItem(v_)) {
        return Test(Object(i_, 1), static_cast<Number>(world.location_count + 2), false);
      }
      if (equal && IsCurrentObjectItem(x_)) {
        return Test(Object(CurrentObjectIndex(game_), 1), v_, false);
      }
      return Test(Object(i_, 1), v_, true);
    }
    if (name == "PILA.N2" || name == "PILA.N3") {
      int column = name == "PILA.N2" ? 2 : 0;
      if (equal && IsCurrentObjectItem(x_)) {
        return Test(Object(CurrentObjectIndex(game_), column), v_, false);
      }
      return Test(Object(i_, column), v_, true);
    }
    if (std::optional<Direction> direction = ExitRegisterDirection(name)) {
      if (IsCurrentLocationItem(x_)) {
        return Test(ExitCell(game_, *direction, CurrentLocationIndex(game_)), v_, false);
      }
      return Test(ExitCell(game_, *direction, i_), v_, true);
    }
    if (name == "PILA.G") {
      if (equal && IsCurrentLocationItem(v_)) {
        return Test(GeneralIntCell(game_, i_), world.CurrentLocation, false);
      }
      return Test(GeneralIntCell(game_, i_), v_, true);
    }
    if (name == "PILA.ACN") {
      // The counter against the index item or the value; the index is not rounded.
      bool holds = Holds(world.ActionCounter, x_) || Holds(world.ActionCounter, v_);
      TraceWith(game_, [&] {
        return Described("PILA.ACN " + NumberForTrace(world.ActionCounter) + " " + op_ + " " +
                             NumberForTrace(x_) + " or " + NumberForTrace(v_),
                         holds);
      });
      if (holds) Jump();
      return true;
    }
    if (name == "PILA.M") return Test(ReadMemoryByte(game_, x_), v_, true);
    if (name == "PILA.AZAR") return Test(RandomDraw(game_, x_), v_, true);
    return true;
  }

  // Every number mask of the name, row by row.
  void MaskTests(const Text& name) {
    int64_t rows = MaskRowCount(game_);
    for (int64_t r = 1; r <= rows; ++r) {
      const MaskRow& row = MaskAt(game_, r);
      if (row.name != name || IsTextMask(row)) continue;
      double element = GeneralIntCell(game_, MaskElement(row));
      if (op_ == '=' && IsCurrentLocationItem(v_)) {
        Test(element, game_.world.CurrentLocation, false);
        return;
      }
      Test(element, v_, true);
    }
  }

 private:
  double Object(int64_t object, int column) { return ObjectCell(game_, object, column); }

  bool Holds(double cell, double value) const {
    switch (op_) {
      case '=':
        return cell == value;
      case '<':
        return cell < value;
      default:
        return cell > value;
    }
  }

  // Compares and jumps when it holds; returns `goes_on` (false: the command ends).
  bool Test(double cell, double value, bool goes_on) {
    bool holds = Holds(cell, value);
    TraceWith(game_, [&] {
      return Described(NumberForTrace(static_cast<Number>(cell)) + " " + op_ + " " +
                           NumberForTrace(static_cast<Number>(value)),
                       holds);
    });
    if (holds) Jump();
    return goes_on;
  }

  std::string Described(const std::string& comparison, bool holds) const {
    return "SI" + std::string(1, op_) + " " + Quoted(game_.args.ArgRegister) + ": " + comparison +
           (holds ? " holds, jump to " + Quoted(game_.args.ArgLabel) : " does not hold");
  }

  void Jump() { game_.args.ArgLabel = JumpToLabel(game_, game_.args.ArgLabel).label; }

  Game& game_;
  char op_;
  Number x_;
  Number v_;
  int64_t i_;
};

}  // namespace

void CommandCondition(Game& game, char op) {
  if (op != '=' && op != '<' && op != '>') {
    TraceWith(game, [&] { return "SI " + Quoted(game.args.ArgRegister) + ": no comparison"; });
    return;
  }
  Condition condition(game, op);
  // The mask rows are tested also after a register test that jumped already, unless
  // that test ended the command: a mask named like a register can jump a second time.
  if (condition.RegisterTests(game.args.ArgRegister)) condition.MaskTests(game.args.ArgRegister);
}

}  // namespace candil
