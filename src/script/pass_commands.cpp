#include "script/pass_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/console_writer.h"
#include "script/commands.h"
#include "script/object_listing.h"
#include "script/script_reader.h"

namespace candil {

namespace {

CommandOutcome EndPass(Game& game, CommandStep& step, Next next, std::string_view what) {
  game.files.CloseAll();
  step.Report(what);
  return next;
}

}  // namespace

CommandOutcome CommandJumpIfHere(Game& game, CommandStep& step) {
  const bool here = game.world.CurrentLocation == game.args.ArgNumber;
  step.Report(here ? "here" : "elsewhere");
  if (here) game.args.ArgLabel = JumpToLabel(game, game.args.ArgLabel).label;
  return std::nullopt;
}

CommandOutcome CommandEndToFullEntry(Game& game, CommandStep& step) {
  return EndPass(game, step, Next::kFullEntry, "full entry");
}

CommandOutcome CommandEndToPromptEntry(Game& game, CommandStep& step) {
  return EndPass(game, step, Next::kPromptEntry, "prompt entry");
}

CommandOutcome CommandEndByOutcome(Game& game, CommandStep& step) {
  WorldModel& world = game.world;
  // The pass at start-up answers no line, so it never complains that nothing did.
  if (world.ActionCounter == 0) {
    return EndPass(game, step, Next::kPromptEntry, "first pass: prompt entry");
  }
  if (world.TurnOutcome == 0) {
    game.files.CloseAll();
    ConsoleWriter(game.screen).Print(world.Message(2), Separator::kEnd);
    step.Report("nothing answered: MSJ2, prompt entry");
    return Next::kPromptEntry;
  }
  if (world.TurnOutcome == 1) return EndPass(game, step, Next::kPromptEntry, "prompt entry");
  return EndPass(game, step, Next::kFullEntry, "moved: full entry");
}

CommandOutcome CommandEndProgram(Game& game, CommandStep& step) {
  game.files.CloseAll();
  step.Report("end of the program");
  QuitSteps(game);
  return Next::kEnd;
}

CommandOutcome CommandJump(Game& game, CommandStep& step) {
  step.Report();
  game.args.ArgLabel = JumpToLabel(game, game.args.ArgLabel).label;
  return std::nullopt;
}

CommandOutcome CommandInclude(Game& game, CommandStep& step) {
  ScriptReaderState& reader = game.reader;
  reader.includes.Push(reader.file_name);
  step.Read(reader.file_name);
  // Opened before the number moves on, so that a missing file is reported at the
  // CARGA that named it.
  OpenScriptFile(game, reader.file_number + 1, reader.file_name);
  reader.file_number += 1;
  step.Report("file " + std::to_string(reader.file_number));
  return std::nullopt;
}

CommandOutcome CommandMoveTo(Game& game, CommandStep& step) {
  game.world.CurrentLocation = game.args.ArgNumber;
  step.Report("moved");
  return std::nullopt;
}

// Counts ArgNumber from ArgFrom while it is not above ArgTo, jumping where it meets the
// current location; the count runs on after a jump. The old loop counted in single
// precision and never ended once adding 1 no longer changed the counter (at 2^24);
// here the count stops there instead. Whole-numbered stretches are crossed in one step:
// they hold the location at most once, and only whether it is there matters.
CommandOutcome CommandJumpIfInRange(Game& game, CommandStep& step) {
  ScriptArgs& args = game.args;
  step.Report();
  constexpr double kExactLimit = 16777216.0;  // 2^24: above it +1 may change nothing
  const Number location = game.world.CurrentLocation;
  const bool whole_location = location == std::floor(location);
  args.ArgNumber = args.ArgFrom;
  while (!(args.ArgNumber > args.ArgTo)) {
    const Number value = args.ArgNumber;
    if (location == value) game.args.ArgLabel = JumpToLabel(game, game.args.ArgLabel).label;
    if (value == std::floor(value) && std::fabs(value) < kExactLimit) {
      const double to = std::isnan(args.ArgTo) ? kExactLimit : std::floor(args.ArgTo);
      const double last = std::min(to, kExactLimit);
      if (last > static_cast<double>(value) + 1) {
        // value + 1 .. last - 1 are met in turn; `last` is met by the next round.
        if (whole_location && location > value && location < last) {
          args.ArgNumber = location;
          game.args.ArgLabel = JumpToLabel(game, game.args.ArgLabel).label;
        }
        args.ArgNumber = static_cast<Number>(last);
        continue;
      }
    }
    const Number next = value + 1.0f;
    if (!(next > value)) break;  // the counter no longer grows (2^24, infinity, NaN)
    args.ArgNumber = next;
  }
  return std::nullopt;
}

CommandOutcome CommandReturn(Game& game, CommandStep& step) {
  ScriptReaderState& reader = game.reader;
  game.files.Close(reader.file_number);
  reader.file_name = reader.includes.Pop();
  reader.file_number -= 1;
  step.Report("back to file " + std::to_string(reader.file_number));
  return std::nullopt;
}

CommandOutcome CommandNewPass(Game& game, CommandStep& step) {
  return EndPass(game, step, Next::kNewPass, "new pass");
}

// The paper colour stays in its slot; the text colour is kept for the whole run.
CommandOutcome CommandSetColours(Game& game, CommandStep& step) {
  step.Read(game.world.TextColour);
  CommandChangeColour(game);
  return std::nullopt;
}

}  // namespace candil
