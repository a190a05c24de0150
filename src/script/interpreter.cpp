#include "script/interpreter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/field_reader.h"
#include "core/line_starts.h"
#include "script/command_schema.h"
#include "script/script_reader.h"

namespace candil {

namespace {

constexpr int kMainScript = 1;
constexpr const char* kMainScriptName = "aventura.i";

// --- The keyword chain -------------------------------------------------------------------

// Reads the loop's parameters of a command into their slots, and into its trace line.
class ScriptParameters : public ParameterSource {
 public:
  ScriptParameters(Game& game, CommandStep& step) : game_(game), step_(step) {}
  const Text& ReadText(const CommandParameter& parameter) override {
    Text& slot = game_.args.*parameter.text_slot;
    step_.Read(slot);
    return slot;
  }
  Number ReadNumber(const CommandParameter& parameter) override {
    Number& slot = game_.args.*parameter.number_slot;
    step_.Read(slot);
    return slot;
  }
  bool SideInputOpen() const override { return game_.SideInputOpen; }
  bool SideOutputOpen() const override { return game_.SideOutputOpen; }

 private:
  Game& game_;
  CommandStep& step_;
};

int CommandCount() { return static_cast<int>(ScriptCommands().size()); }

// Every test of the chain is made for every item, but the keywords are distinct and
// none starts with "SI", so at most one test can succeed for a given item: finding it
// by name gives the same rounds as making the 48 comparisons.
class CommandChain {
 public:
  CommandChain() : commands_(ScriptCommands()), none_(CommandCount()), condition_(none_) {
    for (int i = 0; i < none_; ++i) {
      const std::string_view keyword = commands_[i].keyword;
      if (commands_[i].keyword_is_prefix) {
        condition_ = i;
        condition_prefix_ = keyword;
      } else {
        by_length_.at(keyword.size()).push_back(i);
      }
    }
  }

  int none() const { return none_; }
  const ScriptCommand& at(int index) const { return commands_[index]; }

  // The first test at `from` or later that `item` passes; none() when none.
  int Next(const Text& item, int from) const {
    if (item.starts_with(condition_prefix_)) return condition_ >= from ? condition_ : none_;
    // By length first: most items that are no command (comments, labels, texts) have
    // no keyword of their length, and the few that share one differ in a byte or two.
    if (item.size() >= by_length_.size()) return none_;
    for (const int i : by_length_[item.size()]) {
      if (i >= from && item == commands_[i].keyword) return i;
    }
    return none_;
  }

 private:
  static constexpr std::size_t kLongestKeyword = 23;  // "CambiaCOLOR.papel-texto"

  std::span<const ScriptCommand> commands_;
  std::array<std::vector<int>, kLongestKeyword + 1> by_length_;
  int none_;
  int condition_;
  std::string_view condition_prefix_;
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
    const int line = LineStarts(*bytes, LineEnds::kCr).LineOf(std::min(position, bytes->size()));
    return "in " + file_name + " line " + std::to_string(line);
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
    // Kept for every item, but copied only when the file changes: an item costs little
    // more than its bytes, and a copy of a name and a shared pointer per item did.
    if (place.bytes != in.bytes()) place.bytes = in.bytes();
    if (place.file_name != in.display_name()) place.file_name = in.display_name();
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
    ReadTextItem(game, reader.CurrentItem);
    for (int test = chain.Next(reader.CurrentItem, 0); test < chain.none();
         test = chain.Next(reader.CurrentItem, test + 1)) {
      const ScriptCommand& command = chain.at(test);
      if (game.observer) game.observer->CommandPerformed(in, place.position);
      CommandStep step(game, command.keyword);
      ScriptParameters parameters(game, step);
      ReadParameters(command, parameters, ParameterScope::kReadByLoop);
      if (CommandOutcome ended = command.run(game, step)) return *ended;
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
  } catch (const std::bad_alloc&) {
    // The old runtime's own report for a string or an array it could not make, at the
    // command's line; what the failed step was making is gone with the stack.
    throw RunTimeError(ErrorCode::kOutOfMemory, place.bytes ? place.Describe() : ScriptPlace(game));
  }
}

}  // namespace candil
