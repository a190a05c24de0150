// PREGUNTA.OB: a verb applied to one of the world's objects, branching on a value the
// object keeps in one of its ObjectTable columns.

#include <string>
#include <utility>

#include "console/console_writer.h"
#include "script/commands.h"
#include "script/registers.h"
#include "script/script_reader.h"

namespace candil {

namespace {

// Whether `line` is the verb, an article text of MSJ12 as written (not upper-cased, so
// only capitals can match) and a blank and the name - or the verb, a blank and the name.
// `name` is compared upper-cased.
bool LineNamesObject(const WorldModel& world, const Text& line, const Text& verb,
                     const Text& name) {
  // Both forms end with the name: most objects are passed over at this first test.
  if (!EndsWithUpperCased(line, name)) return false;
  if (IsJoinedThenUpperCased(line, {verb, " "}, name)) return true;
  for (int k = 1; k <= 8; ++k) {
    if (IsJoinedThenUpperCased(line, {verb, world.Message(12, k), " "}, name)) return true;
  }
  return false;
}

}  // namespace

void CommandAskObject(Game& game) {
  WorldModel& world = game.world;
  ScriptArgs& args = game.args;
  // Upper-cased in place, whatever follows: later commands (MSJ8) see it so.
  args.ArgText = UpperCase(args.ArgText);
  const Text& verb = args.ArgText;
  const int64_t column = IndexOf(args.ArgColumn);
  auto trace = [&] { return "PREGUNTA.OB " + Quoted(verb) + " " + NumberForTrace(args.ArgColumn); };
  const Text& line = game.input.line;
  const int64_t objects = world.object_count;
  bool named_any = false;
  // The walk keeps its counter in CurrentObject, as the old loop did: it is left at the
  // object that made the jump, or one past the last.
  for (int64_t i = 1; i <= objects; ++i) {
    if (!LineNamesObject(world, line, verb, std::as_const(world.ObjectNames).at(i))) continue;
    world.CurrentObject = static_cast<Number>(i);
    named_any = true;
    Number place = ObjectCell(game, i, 1);
    if (place != world.CurrentLocation && place != world.CarriedPlace()) {
      TraceWith(game, [&] { return trace() + ": object " + std::to_string(i) + " is not here"; });
      ConsoleWriter(game.screen).Print(world.Message(3), Separator::kEnd);
      world.TurnOutcome = 1;
      continue;
    }
    // A column outside 0..5 holds no value that selects a label.
    if (column < 0 || column > 5) continue;
    Number value = ObjectCell(game, i, static_cast<int>(column));
    if (value != 0 && value != 1 && value != 2) continue;
    if (value == 1) args.ArgLabel = args.ArgLabel2;
    if (value == 2) args.ArgLabel = args.ArgLabel3;
    world.TurnOutcome = 1;
    TraceWith(game, [&] {
      return trace() + ": object " + std::to_string(i) + " holds " + NumberForTrace(value) +
             ", jump to " + Quoted(args.ArgLabel);
    });
    game.args.ArgLabel = JumpToLabel(game, game.args.ArgLabel).label;
    return;
  }
  world.CurrentObject = static_cast<Number>(objects + 1);
  TraceWith(game, [&] { return trace() + (named_any ? ": no jump" : ": no object named"); });
}

}  // namespace candil
