#include "script/interpreter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "console/console_writer.h"
#include "console/cp437.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "script/commands.h"
#include "script/object_listing.h"
#include "script/script_reader.h"

namespace candil {

namespace {

constexpr int kMainScript = 1;
constexpr const char* kMainScriptName = "aventura.i";

// What a command leaves the loop: nothing (the chain goes on), or where the pass ends.
using Outcome = std::optional<Next>;

// Reads a command's parameters into their slots and reports the command to --trace.
// With tracing off nothing is formatted.
class Step {
 public:
  Step(Game& game, std::string_view keyword) : game_(game), tracing_(game.tracer != nullptr) {
    if (tracing_) line_ = Cp437ToUtf8(keyword);
  }

  void Read(Text& slot) {
    slot = ReadTextItem(game_);
    if (tracing_) line_ += " \"" + Cp437ToUtf8(slot) + "\"";
  }
  void Read(Number& slot) {
    slot = ReadNumberItem(game_);
    if (tracing_) line_ += " " + Cp437ToUtf8(TrimLeft(NumberText(slot)));
  }

  // The keyword and what was read, with what came of it when the loop itself acts.
  void Report(std::string_view what = {}) {
    if (!tracing_) return;
    Trace(game_, what.empty() ? line_ : line_ + " -> " + std::string(what));
  }

 private:
  Game& game_;
  bool tracing_;
  std::string line_;
};

bool StartsWith(const Text& text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

Outcome EndPass(Game& game, Step& step, Next next, std::string_view what) {
  game.files.CloseAll();
  step.Report(what);
  return next;
}

// --- Commands of the loop itself ------------------------------------------------------

Outcome Localidad(Game& game) {
  Step step(game, "LOCALIDAD");
  step.Read(game.args.ArgNumber);
  step.Read(game.args.ArgLabel);
  const bool here = game.world.CurrentLocation == game.args.ArgNumber;
  step.Report(here ? "here" : "elsewhere");
  if (here) game.args.ArgLabel = JumpToLabel(game, game.args.ArgLabel).label;
  return std::nullopt;
}

Outcome Finaliza(Game& game) {
  Step step(game, "FINALIZA");
  return EndPass(game, step, Next::kFullEntry, "full entry");
}

Outcome FinalizaX(Game& game) {
  Step step(game, "FINALIZAx");
  return EndPass(game, step, Next::kPromptEntry, "prompt entry");
}

Outcome XFinalizaX(Game& game) {
  Step step(game, "xFINALIZAx");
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

Outcome Termina(Game& game) {
  Step step(game, "TERMINA");
  game.files.CloseAll();
  step.Report("end of the program");
  QuitSteps(game);
  return Next::kEnd;
}

Outcome Salta(Game& game) {
  Step step(game, "SALTA");
  step.Read(game.args.ArgLabel);
  step.Report();
  game.args.ArgLabel = JumpToLabel(game, game.args.ArgLabel).label;
  return std::nullopt;
}

Outcome Carga(Game& game) {
  Step step(game, "CARGA");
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

Outcome LocalidadX(Game& game) {
  Step step(game, "LOCALIDADx");
  step.Read(game.args.ArgNumber);
  game.world.CurrentLocation = game.args.ArgNumber;
  step.Report("moved");
  return std::nullopt;
}

// Counts ArgNumber from ArgFrom while it is not above ArgTo, jumping where it meets the
// current location; the count runs on after a jump. The old loop counted in single
// precision and never ended once adding 1 no longer changed the counter (at 2^24);
// here the count stops there instead. Whole-numbered stretches are crossed in one step:
// they hold the location at most once, and only whether it is there matters.
Outcome LocalidadZ(Game& game) {
  Step step(game, "LOCALIDADz");
  ScriptArgs& args = game.args;
  step.Read(args.ArgFrom);
  step.Read(args.ArgTo);
  step.Read(args.ArgLabel);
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

Outcome FinalizaM(Game& game) {
  Step step(game, "FINALIZAm");
  ScriptReaderState& reader = game.reader;
  game.files.Close(reader.file_number);
  reader.file_name = reader.includes.Pop();
  reader.file_number -= 1;
  step.Report("back to file " + std::to_string(reader.file_number));
  return std::nullopt;
}

Outcome MFinaliza(Game& game) {
  Step step(game, "mFINALIZA");
  return EndPass(game, step, Next::kNewPass, "new pass");
}

// --- Commands whose handlers live elsewhere --------------------------------------------
// The loop reads exactly the parameters that the old program read before handing
// over; a handler that read one more or one less would put the script out of step.
// The handlers report themselves to --trace, parameters included.

void ReadInto(Game& game, Text& slot) { slot = ReadTextItem(game); }
void ReadInto(Game& game, Number& slot) { slot = ReadNumberItem(game); }

// Reads the slots in order, then runs the handler.
template <auto... kSlots>
Outcome ReadThen(Game& game, void (*handler)(Game&)) {
  (ReadInto(game, game.args.*kSlots), ...);
  handler(game);
  return std::nullopt;
}

using A = ScriptArgs;

Outcome Pregunta(Game& game) { return ReadThen<&A::ArgText, &A::ArgLabel>(game, CommandAsk); }
Outcome PreguntaOb(Game& game) {
  return ReadThen<&A::ArgText, &A::ArgColumn, &A::ArgLabel, &A::ArgLabel2, &A::ArgLabel3>(
      game, CommandAskObject);
}
Outcome PreguntaX(Game& game) {
  return ReadThen<&A::ArgNumber, &A::ArgNumber2, &A::ArgLabel>(game, CommandAskVocabulary);
}
Outcome PreguntaPrefix(Game& game) {
  return ReadThen<&A::ArgText, &A::ArgLabel>(game, CommandAskPrefix);
}
Outcome PreguntaSuffix(Game& game) {
  return ReadThen<&A::ArgText, &A::ArgLabel>(game, CommandAskSuffix);
}
Outcome PreguntaXPrefix(Game& game) {
  return ReadThen<&A::ArgNumber2, &A::ArgLabel>(game, CommandAskVerbPrefix);
}
Outcome PreguntaXSuffix(Game& game) {
  return ReadThen<&A::ArgNumber, &A::ArgLabel>(game, CommandAskNounSuffix);
}
Outcome XPreguntaPlus(Game& game) {
  return ReadThen<&A::ArgNumber, &A::ArgText, &A::ArgLabel>(game, CommandAskVerbWord);
}
Outcome XPreguntaMinus(Game& game) {
  return ReadThen<&A::ArgText, &A::ArgNumber, &A::ArgLabel>(game, CommandAskWordNoun);
}
// lPREGUNTA reads its count, words and label itself: how many depends on the count.
Outcome LPregunta(Game& game) { return ReadThen<>(game, CommandAskWordList); }
// t-tPREGUNTA: the pair count here, the key and label pairs in the handler.
Outcome TTPregunta(Game& game) { return ReadThen<&A::ArgCount>(game, CommandKeyMenu); }
Outcome TPreguntaT(Game& game) {
  return ReadThen<&A::ArgKey, &A::ArgLabel, &A::ArgOtherLabel>(game, CommandKeyJump);
}

Outcome E(Game& game) {
  ReadInto(game, game.args.ArgPrint);
  game.world.PrintMode = 0;  // E ends its line (and a listing its last one) by this
  CommandPrint(game);
  return std::nullopt;
}
Outcome EUnderscore(Game& game) {
  ReadInto(game, game.args.ArgPrint);
  game.world.PrintMode = 1;
  CommandPrint(game);
  return std::nullopt;
}
Outcome Asigna(Game& game) { return ReadThen<>(game, CommandAssignMask); }
Outcome Mayuscula(Game& game) { return ReadThen<&A::ArgPrint>(game, CommandUpperCase); }
Outcome Minuscula(Game& game) { return ReadThen<&A::ArgPrint>(game, CommandLowerCase); }

Outcome Condition(Game& game) {
  // The item is still the one that named the condition: its third character decides.
  const Text& item = game.reader.CurrentItem;
  const char op = item.size() >= 3 ? item[2] : '\0';
  ScriptArgs& args = game.args;
  ReadInto(game, args.ArgRegister);
  if (StartsWith(args.ArgRegister, "PILA.")) ReadInto(game, args.ArgIndex);
  ReadInto(game, args.ArgValue);
  ReadInto(game, args.ArgLabel);
  CommandCondition(game, op);
  return std::nullopt;
}

Outcome ValorT(Game& game) {
  ScriptArgs& args = game.args;
  ReadInto(game, args.ArgRegister);
  if (StartsWith(args.ArgRegister, "PILA.")) ReadInto(game, args.ArgNumber);
  ReadInto(game, args.ArgSource);
  CommandSetText(game);
  return std::nullopt;
}

Outcome ValorN(Game& game) {
  ScriptArgs& args = game.args;
  ReadInto(game, args.ArgRegister);
  const Text& reg = args.ArgRegister;
  if (StartsWith(reg, "PILA.") || StartsWith(reg, "+PILA.") || StartsWith(reg, "-PILA.")) {
    ReadInto(game, args.ArgNumber);
  }
  ReadInto(game, args.ArgValueText);
  CommandSetNumber(game);
  return std::nullopt;
}

// The word that INACTIVA, ACTIVA and SUPERACTIVA name is read by their handler.
template <int kMode>
Outcome Activation(Game& game) {
  CommandActivation(game, kMode);
  return std::nullopt;
}

Outcome Pausa(Game& game) { return ReadThen<>(game, CommandPause); }
Outcome ModoTexto(Game& game) { return ReadThen<>(game, CommandTextMode); }
Outcome LimpiaTexto(Game& game) { return ReadThen<>(game, CommandClearText); }
Outcome MPregunta(Game& game) { return ReadThen<>(game, CommandReadLine); }
Outcome CargaX(Game& game) { return ReadThen<&A::ArgCommand>(game, CommandRun); }
// The paper colour stays in its slot; the text colour is kept for the whole run.
Outcome CambiaColor(Game& game) {
  ReadInto(game, game.args.ArgCount);
  ReadInto(game, game.world.TextColour);
  CommandChangeColour(game);
  return std::nullopt;
}
// The side-file commands read their file name (on first use) and text themselves.
Outcome PreguntaF(Game& game) { return ReadThen<>(game, CommandSideInput); }
Outcome TerminaF(Game& game) { return ReadThen<>(game, CommandSideClose); }
Outcome EUnderscoreF(Game& game) { return ReadThen<>(game, CommandSideAppend); }
Outcome EF(Game& game) { return ReadThen<>(game, CommandSideWrite); }

template <bool kPcx, bool kWholeScreen>
Outcome Picture(Game& game) {
  ReadInto(game, game.args.ArgPicture);
  CommandPicture(game, kPcx, kWholeScreen);
  return std::nullopt;
}

// --- The keyword chain -------------------------------------------------------------------

struct Command {
  std::string_view keyword;  // for the condition: the two characters that start it
  Outcome (*run)(Game&);
};

constexpr std::string_view kConditionPrefix = "SI";

// In the order in which the old program tested every item. The order matters: a jump
// changes the item that the later tests of the same round compare with.
constexpr std::array<Command, 48> kCommands = {{
    {"PREGUNTA", Pregunta},
    {"PREGUNTA.OB", PreguntaOb},
    {"E", E},
    {kConditionPrefix, Condition},
    {"VALOR.T", ValorT},
    {"VALOR.N", ValorN},
    {"LOCALIDAD", Localidad},
    {"FINALIZA", Finaliza},
    {"FINALIZAx", FinalizaX},
    {"xFINALIZAx", XFinalizaX},
    {"TERMINA", Termina},
    {"SALTA", Salta},
    {"CARGA", Carga},
    {"LOCALIDADx", LocalidadX},
    {"PAUSA", Pausa},
    {"CARGAx", CargaX},
    {"LOCALIDADz", LocalidadZ},
    {"PREGUNTAx", PreguntaX},
    {"PREGUNTA.**", PreguntaPrefix},
    {"**.PREGUNTA", PreguntaSuffix},
    {"PREGUNTAx.**", PreguntaXPrefix},
    {"**.PREGUNTAx", PreguntaXSuffix},
    {"xPREGUNTA+", XPreguntaPlus},
    {"xPREGUNTA-", XPreguntaMinus},
    {"MODOtexto", ModoTexto},
    {"E_", EUnderscore},
    {"tPREGUNTAt", TPreguntaT},
    {"LIMPIAtexto", LimpiaTexto},
    {"INACTIVA", Activation<0>},
    {"ACTIVA", Activation<1>},
    {"SUPERACTIVA", Activation<2>},
    {"lPREGUNTA", LPregunta},
    {"t-tPREGUNTA", TTPregunta},
    {"CambiaCOLOR.papel-texto", CambiaColor},
    {"FINALIZAm", FinalizaM},
    {"ASIGNA", Asigna},
    {"mPREGUNTA", MPregunta},
    {"mFINALIZA", MFinaliza},
    {"PREGUNTA.f", PreguntaF},
    {"TERMINA.f", TerminaF},
    {"E_.f", EUnderscoreF},
    {"E.f", EF},
    {"CARGAi+", Picture<false, true>},
    {"CARGAi-", Picture<false, false>},
    {"CARGAi-.PCX", Picture<true, false>},
    {"CARGAi+.PCX", Picture<true, true>},
    {"MAYUSCULA", Mayuscula},
    {"MINUSCULA", Minuscula},
}};

constexpr int kNoCommand = static_cast<int>(kCommands.size());

// Every test of the chain is made for every item, but the keywords are distinct and
// none starts with "SI", so at most one test can succeed for a given item: finding it
// by name gives the same rounds as making the 48 comparisons.
class CommandChain {
 public:
  CommandChain() {
    for (int i = 0; i < kNoCommand; ++i) {
      if (kCommands[i].keyword == kConditionPrefix) {
        condition_ = i;
      } else {
        by_keyword_.emplace(kCommands[i].keyword, i);
      }
    }
  }

  // The first test at `from` or later that `item` passes; kNoCommand when none.
  int Next(const Text& item, int from) const {
    if (StartsWith(item, kConditionPrefix)) return condition_ >= from ? condition_ : kNoCommand;
    auto found = by_keyword_.find(std::string_view(item));
    if (found == by_keyword_.end() || found->second < from) return kNoCommand;
    return found->second;
  }

 private:
  std::unordered_map<std::string_view, int> by_keyword_;
  int condition_ = kNoCommand;
};

const CommandChain& Chain() {
  static const CommandChain chain;
  return chain;
}

bool MainScriptUsedUp(Game& game) {
  return game.files.IsOpen(kMainScript) && FieldReader::AtEnd(game.files.Input(kMainScript));
}

// Where the command being run began: an error report names its line, not the line
// that reading had reached when something failed.
struct CommandPlace {
  Text file_name;  // empty until the first item is read
  std::shared_ptr<const std::string> bytes;
  std::size_t position = 0;

  std::string Describe() const {
    const std::size_t end = std::min(position, bytes->size());
    const auto breaks =
        std::count(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(end), '\r');
    return "in " + file_name + " line " + std::to_string(breaks + 1);
  }
};

Next Pass(Game& game, CommandPlace& place) {
  ScriptReaderState& reader = game.reader;
  reader.file_name = kMainScriptName;
  reader.file_number = kMainScript;
  try {
    OpenScriptFile(game, kMainScript, kMainScriptName);
  } catch (RunTimeError& e) {
    e.SetPlaceIfMissing(std::string("in ") + kMainScriptName);
    throw;
  }
  if (game.tracer) Trace(game, "pass starts");
  const CommandChain& chain = Chain();
  for (;;) {
    // Only the main script's end ends the pass; an include must be left before its own.
    if (FieldReader::AtEnd(game.files.Input(kMainScript))) {
      game.files.Close(reader.file_number);
      if (game.tracer) Trace(game, "end of the main script: prompt entry");
      return Next::kPromptEntry;
    }
    const InputBytes& in = game.files.Input(reader.file_number);
    place.file_name = in.display_name();
    place.bytes = in.bytes();
    place.position = in.position();
    // A game caught in an endless loop of jumps reads no key and never returns to the
    // prompt: every few milliseconds the front end is asked whether the window was
    // closed. By time, not by a count of items: a browser page is frozen until asked,
    // and a count long enough to cost nothing natively froze it for a sixth of a second.
    constexpr uint32_t kItemsBetweenClockReads = 256;
    constexpr auto kTimeBetweenCloseChecks = std::chrono::milliseconds(8);
    if (++game.items_since_close_check >= kItemsBetweenClockReads) {
      game.items_since_close_check = 0;
      const auto now = std::chrono::steady_clock::now();
      if (now - game.last_close_check >= kTimeBetweenCloseChecks) {
        game.last_close_check = now;
        if (game.frontend.CloseRequested()) throw InputEnded();
      }
    }
    reader.CurrentItem = ReadTextItem(game);
    for (int test = chain.Next(reader.CurrentItem, 0); test < kNoCommand;
         test = chain.Next(reader.CurrentItem, test + 1)) {
      if (Outcome ended = kCommands[test].run(game)) return *ended;
      // With the main script used up (most often a label search that found nothing),
      // the rest of the round runs no command; the pass ends at the loop top. The old
      // program went on testing the last item read, which could restart the pass
      // without end or read past the end.
      if (MainScriptUsedUp(game)) break;
    }
  }
}

}  // namespace

Next RunScriptPass(Game& game) {
  CommandPlace place;
  try {
    return Pass(game, place);
  } catch (RunTimeError& e) {
    e.SetPlaceIfMissing(place.bytes ? place.Describe() : ScriptPlace(game));
    throw;
  }
}

}  // namespace candil
