#include "turn/turn_loop.h"

#include <array>
#include <new>
#include <string>
#include <utility>

#include "console/console_writer.h"
#include "console/cp437.h"
#include "console/player_input.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "script/interpreter.h"
#include "script/object_listing.h"
#include "script/picture_display.h"
#include "turn/saved_game.h"
#include "turn/verbs.h"

namespace candil {

namespace {

// The CommandWords groups of the built-in commands.
constexpr int kExitsGroup = 1;
constexpr int kNorthGroup = 2;  // 2..5: north, south, east, west
constexpr int kQuitGroup = 6;
constexpr int kTakeGroup = 7;
constexpr int kDropGroup = 8;
constexpr int kInventoryGroup = 9;
constexpr int kSaveGroup = 10;
constexpr int kLoadGroup = 11;
constexpr int kLookGroup = 12;
constexpr int kExamineGroup = 13;

constexpr int kPromptKey = 9;        // MSJ9
constexpr int kArticleKey = 12;      // MSJ12: the articles of classes 0..7
constexpr int kPictureLastRow = 99;  // the upper part of the screen, as CARGAi- shows it
constexpr int kPictureHalves = 1;    // the upper half, as CARGAi-.PCX shows it
constexpr int kBelowPictureTop = 14;
constexpr int kBelowPictureBottom = 25;

// Names the operation in an error report when nothing nearer has.
class Operation {
 public:
  explicit Operation(const char* name) : name_(name) {}
  template <typename F>
  auto operator()(F&& f) const {
    try {
      return f();
    } catch (RunTimeError& e) {
      e.SetPlaceIfMissing(std::string("in ") + name_);
      throw;
    } catch (const std::bad_alloc&) {
      throw RunTimeError(ErrorCode::kOutOfMemory, std::string("in ") + name_);
    }
  }

 private:
  const char* name_;
};

// Whether the line equals one of a group's words, each upper-cased.
bool LineIsWordOf(const Game& game, int group) {
  const CommandGroup& g = kCommandGroups[group];
  for (int i = g.first; i < g.first + g.count; ++i) {
    if (game.input.line == UpperCase(game.world.CommandWords[i])) return true;
  }
  return false;
}

Number ModeOf(const Game& game, Activation entry) { return game.world.ActivationMode[entry]; }

void ShowLocation(Game& game) {
  Operation("ShowLocation")([&] {
    WorldModel& world = game.world;
    const Text picture = LocationPictureName(world, world.CurrentLocation);
    if (world.GraphicsMode == 1) {
      ShowGifPicture(game, picture, kPictureLastRow);
      game.screen.SetTextWindow(kBelowPictureTop, kBelowPictureBottom);
    } else if (world.GraphicsMode == 2) {
      ShowPcxPicture(game, picture, kPictureHalves);
      game.screen.SetTextWindow(kBelowPictureTop, kBelowPictureBottom);
    }
    ConsoleWriter(game.screen)
        .Print(std::as_const(world.LocationTable).at(RoundHalfEven(world.CurrentLocation)),
               Separator::kEnd);
    world.PrintMode = 2;
    ListObjectsHere(game);
  });
}

// What the object forms of a turn led to: nothing matched (or only switched-off
// verbs), a verb then the script, or a verb that ended the turn.
enum class FormResult { kNone, kScriptPass, kPromptEntry };

FormResult TryObjectVerb(Game& game, Activation entry, VerbEnd (*verb)(Game&), const char* name) {
  const Number mode = ModeOf(game, entry);
  if (mode != 1 && mode != 2) return FormResult::kNone;
  const VerbEnd end = Operation(name)([&] { return verb(game); });
  return end == VerbEnd::kPromptEntry ? FormResult::kPromptEntry : FormResult::kScriptPass;
}

// A built-in verb that takes an object, with its words upper-cased for this turn.
struct ObjectVerb {
  int group;
  Activation entry;
  VerbEnd (*verb)(Game&);
  const char* name;
  std::array<Text, 3> words;
  int word_count = 0;
};

// Whether the line is one of the verb's words followed by the object's name, with or
// without an article: W + A(k) + blank + name, or W + name. The words carry their own
// blank (the base gives them quoted), and an article matches only as written.
bool IsObjectForm(const Text& line, const ObjectVerb& verb, const Text& article, const Text& name) {
  for (int w = 0; w < verb.word_count; ++w) {
    const Text& word = verb.words[static_cast<std::size_t>(w)];
    if (IsJoinedThenUpperCased(line, {word, article, " "}, name)) return true;
    if (IsJoinedThenUpperCased(line, {word}, name)) return true;
  }
  return false;
}

FormResult ObjectForms(Game& game) {
  WorldModel& world = game.world;
  std::array<ObjectVerb, 3> verbs = {
      {{kTakeGroup, kActCoger, TakeObject, "TakeObject", {}},
       {kDropGroup, kActDejar, DropObject, "DropObject", {}},
       {kExamineGroup, kActExaminar, ExamineObject, "ExamineObject", {}}}};
  for (ObjectVerb& verb : verbs) {
    const CommandGroup& g = kCommandGroups[verb.group];
    for (int i = 0; i < g.count; ++i) {
      verb.words[static_cast<std::size_t>(i)] = UpperCase(world.CommandWords[g.first + i]);
    }
    verb.word_count = g.count;
  }
  const Text& line = game.input.line;
  for (int64_t i = 1; i <= world.object_count; ++i) {
    const Text& name = std::as_const(world.ObjectNames).at(i);
    // Every form ends with the name. The round of an object that the line does not end
    // with would only set CurrentObject and ObjectWord, which the rounds after it set
    // again; a world at the format's limits has 2730 objects to pass over each turn.
    if (!EndsWithUpperCased(line, name)) continue;
    world.CurrentObject = static_cast<Number>(i);
    world.ObjectWord = UpperCase(name);
    // Every article is tried with every object, whatever the object's own class.
    for (int k = 0; k < 8; ++k) {
      const Text& article = world.Message(kArticleKey, k + 1);
      for (const ObjectVerb& verb : verbs) {
        if (!IsObjectForm(line, verb, article, name)) continue;
        const FormResult result = TryObjectVerb(game, verb.entry, verb.verb, verb.name);
        if (result != FormResult::kNone) return result;
      }
    }
  }
  // As the full walk leaves them: one past the last object, and its name.
  if (world.object_count >= 1)
    world.ObjectWord = UpperCase(std::as_const(world.ObjectNames).at(world.object_count));
  world.CurrentObject = world.PastTheLastObject();
  return FormResult::kNone;
}

// The prompt, the line and the built-in tests in their fixed order; what no test ends
// goes to the script.
// `prompt_shown`: a resumed game's screen shows the prompt already.
Next PlayTurn(Game& game, bool prompt_shown = false) {
  WorldModel& world = game.world;
  world.TurnOutcome = 0;
  Operation("the prompt")([&] {
    if (!prompt_shown) ConsoleWriter(game.screen).Print(world.Message(kPromptKey));
    game.input.Set(game.prompt_reader != nullptr
                       ? game.prompt_reader->ReadPromptLine(game)
                       : LineInput(game.screen, game.frontend, game.history));
  });
  world.ActionCounter += 1;
  if (game.tracer) TraceTurn(game, "player: " + Cp437ToUtf8(game.input.typed, false));

  if (LineIsWordOf(game, kLookGroup) && ModeOf(game, kActLook) == 1) {
    TraceTurn(game, "built-in: looked, the turn ends");
    ShowLocation(game);
    return Next::kPromptEntry;
  }
  for (int direction = kNorth; direction <= kWest; ++direction) {
    const auto entry = static_cast<Activation>(kActNorte + direction);
    const Number mode = ModeOf(game, entry);
    if ((mode == 1 || mode == 2) && LineIsWordOf(game, kNorthGroup + direction)) {
      const VerbEnd end =
          Operation("MoveBy")([&] { return MoveBy(game, static_cast<Direction>(direction)); });
      if (end == VerbEnd::kPromptEntry) return Next::kPromptEntry;
    }
  }
  if (LineIsWordOf(game, kSaveGroup)) {
    const bool saved = Operation("SaveGame")([&] { return SaveGame(game); });
    TraceTurn(game,
              saved ? "built-in: saved the game" : "built-in: the save failed, the turn ends");
    if (!saved) return Next::kPromptEntry;
  }
  if (LineIsWordOf(game, kLoadGroup)) {
    const bool loaded = Operation("LoadGame")([&] { return LoadGame(game); });
    TraceTurn(game, loaded ? "built-in: loaded the game, the turn ends"
                           : "built-in: no saved game to load, the turn ends");
    if (!loaded) return Next::kPromptEntry;
    ShowLocation(game);
    return Next::kPromptEntry;
  }
  if (game.input.line == "VERSION") {
    Operation("ShowVersion")([&] { ShowVersion(game); });
    TraceTurn(game, "built-in: showed the version, the turn ends");
    return Next::kPromptEntry;
  }
  switch (ObjectForms(game)) {
    case FormResult::kNone:
      break;
    case FormResult::kScriptPass:
      return RunScriptPass(game);
    case FormResult::kPromptEntry:
      return Next::kPromptEntry;
  }
  if (LineIsWordOf(game, kInventoryGroup)) {
    Operation("ShowInventory")([&] { ShowInventory(game); });
    return Next::kPromptEntry;
  }
  if (LineIsWordOf(game, kExitsGroup)) {
    const Number mode = ModeOf(game, kActSalidas);
    if (mode == 1 || mode == 2) {
      const VerbEnd end = Operation("ListExits")([&] { return ListExits(game); });
      if (end == VerbEnd::kPromptEntry) return Next::kPromptEntry;
    }
  }
  if (LineIsWordOf(game, kQuitGroup)) {
    const Number mode = ModeOf(game, kActFin);
    if (mode == 1 || mode == 2) {
      TraceTurn(game, "built-in: quit");
      Operation("QuitGame")([&] { QuitSteps(game); });
      return Next::kEnd;
    }
  }
  return RunScriptPass(game);
}

}  // namespace

void ShowLocationAndPrompt(Game& game) {
  game.world.TurnOutcome = 0;
  ShowLocation(game);
  ConsoleWriter(game.screen).Print(game.world.Message(kPromptKey));
}

GameEnd PlayGame(Game& game, bool resume_at_prompt) {
  try {
    Next next = resume_at_prompt ? PlayTurn(game, true) : RunScriptPass(game);
    for (;;) {
      switch (next) {
        case Next::kEnd:
          return GameEnd::kGameEnded;
        case Next::kNewPass:
          next = RunScriptPass(game);
          break;
        case Next::kFullEntry:
          game.world.TurnOutcome = 0;
          ShowLocation(game);
          next = PlayTurn(game);
          break;
        case Next::kPromptEntry:
          next = PlayTurn(game);
          break;
      }
    }
  } catch (const InputEnded&) {
    // The player's input has ended: a normal end, without the quit command's key wait.
  }
  return GameEnd::kInputEnded;
}

}  // namespace candil
