#pragma once
// The script's commands in one table, in the order in which the interpreter tests every
// item: each keyword, the items that follow it and what they mean, and the code that
// runs it. The interpreter loop reads the parameters from this table, --trace reports
// them as read from it, and --check walks a script by it, so that the three cannot
// tell different stories about how many items a command takes.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/text.h"
#include "script/game.h"

namespace candil {

enum class ItemKind : uint8_t { kText, kNumber };

// What an item means to the game, for the checks of --check and for tests.
enum class ItemRole : uint8_t {
  kWord,            // a text compared with the player's line
  kLabel,           // the name of a label to jump to
  kRegister,        // a register name ("PILA.GT", "BT", ...)
  kRegisterIndex,   // the element of a PILA. register
  kValue,           // a number compared or stored
  kValueText,       // VALOR.N's value: a number or a register name
  kSourceText,      // VALOR.T's value: a text or a register name
  kLocation,        // a location number
  kNounRow,         // a row of the noun table
  kVerbRow,         // a row of the verb table
  kObjectColumn,    // a column of the object table, 0..5
  kCount,           // how many items of the next kind follow
  kKeyCode,         // a key's character code
  kColour,          // a colour number
  kScriptFile,      // a script file to include
  kCommandLine,     // an external command line
  kGifPicture,      // a GIF picture's name (".gif" added without a dot)
  kPcxPicture,      // a PCX picture's name
  kPrintForm,       // what E and E_ print: a register, OBJETOS, a message, a text
  kPrintNumber,     // the number that some print forms take
  kActivationWord,  // the built-in command that INACTIVA, ACTIVA, SUPERACTIVA name
  kMaskName,        // ASIGNA's three items
  kMaskElement,
  kMaskKind,
  kSideFile,        // a side file's name
  kSideText,        // the text written to a side file
  kRegisterToCase,  // the text register that MAYUSCULA and MINUSCULA change
};

// Whether an item is there; some depend on an item read before them or on the game.
enum class ItemPresence : uint8_t {
  kAlways,
  kAfterPilaRegister,       // the register read before begins with "PILA."
  kAfterPilaOrSignedPila,   // ... with "PILA.", "+PILA." or "-PILA."
  kAfterNumberedPrintForm,  // the print form read before takes a number
  kOnFirstSideInput,        // no side file is open for input yet
  kOnFirstSideOutput,       // no side file is open for output yet
  kPerListedWord,           // once for each of the count before, when that is 1..5
  kAfterWordList,           // once, when the count before is 1..5
  kPerKeyPair,              // with the items next to it of this presence, once per
                            // the count before
};

struct CommandParameter {
  ItemKind kind;
  ItemRole role;
  ItemPresence presence = ItemPresence::kAlways;
  // The slot that the loop reads the item into before the command runs. Null for the
  // items that the command's own code reads when it gets to them: a key menu jumps
  // between its pairs, the side-file name is read on first use. They always come
  // after the items that the loop reads.
  Text ScriptArgs::*text_slot = nullptr;
  Number ScriptArgs::*number_slot = nullptr;

  bool read_by_loop() const { return text_slot != nullptr || number_slot != nullptr; }
};

// The command's line of --trace: the keyword and the items read, and what came of it.
// Formats nothing when tracing is off.
class CommandStep {
 public:
  CommandStep(Game& game, std::string_view keyword);
  void Read(Text& slot);
  void Read(Number& slot);
  void Report(std::string_view what = {});

 private:
  Game& game_;
  bool tracing_;
  std::string line_;
};

// What a command leaves the loop: nothing (the chain goes on), or where the pass ends.
using CommandOutcome = std::optional<Next>;

struct ScriptCommand {
  // The item that names the command. For the condition, "SI": every item that begins
  // with it is a condition, and its third character says which.
  std::string_view keyword;
  bool keyword_is_prefix = false;
  std::span<const CommandParameter> parameters;
  // Runs the command once the loop has read its parameters into their slots; the step
  // holds them for the trace.
  CommandOutcome (*run)(Game& game, CommandStep& step);
};

// In the order of the old program's tests: a jump changes the item that the later
// tests of the same round compare with, so the order matters.
std::span<const ScriptCommand> ScriptCommands();

// The command an item names, or nullptr: every item beginning with "SI" is a condition.
const ScriptCommand* FindScriptCommand(const Text& item);

// The condition keywords as authors write them, for messages about near misses.
inline constexpr std::array<std::string_view, 3> kConditionForms = {"SI=", "SI<", "SI>"};

// Where a command's items come from: the script being run, or a file being checked.
class ParameterSource {
 public:
  virtual ~ParameterSource() = default;
  // The item read, valid until the next read.
  virtual const Text& ReadText(const CommandParameter& parameter) = 0;
  virtual Number ReadNumber(const CommandParameter& parameter) = 0;
  // For the side-file names read on first use only.
  virtual bool SideInputOpen() const = 0;
  virtual bool SideOutputOpen() const = 0;
};

enum class ParameterScope {
  kReadByLoop,  // the items that the loop reads before the command runs
  kAll,         // every item the command takes, in the order it reads them
};

// Reads the command's items in order from `source`, each one only where it is present.
void ReadParameters(const ScriptCommand& command, ParameterSource& source, ParameterScope scope);

}  // namespace candil
