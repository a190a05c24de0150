/*
 * Goes through scripts without running them and hands what it reads to a visitor. WalkScriptFiles
 * starts a Walker at aventura.i; Walk finds a command by its keyword, and ReadParameters then asks
 * an Items object for the parameters that command takes. Items calls the visitor and, for a
 * parameter that names a script, calls Walk again. The set of names already walked is shared by
 * these nested calls, while the side-file flags belong to one file.
 */
#include "app/script_walk.h"

#include <memory>

#include "app/check_findings.h"
#include "core/errors.h"
#include "core/field_reader.h"

namespace candil {

namespace {

class Walker {
 public:
  Walker(const GameFolder& folder, const ScriptVisitor& visitor)
      : folder_(folder), visitor_(visitor) {}

  void Walk(const Text& name) {
    // The name is entered before the file is read, so scripts that include each other in a circle
    // stop here.
    if (!walked_.insert(UpperCase(name)).second || !folder_.Exists(name)) return;
    std::shared_ptr<const std::string> bytes;
    {
      // The table goes out of scope before any item is read; the shared bytes outlive it.
      FileTable files{folder_};
      files.Open(1, name, FileMode::kInput);
      bytes = files.Input(1).bytes();
    }
    const LineTable lines(*bytes);
    InputBytes in(bytes, name);
    // The side files of an included file are numbered above it: its own state.
    bool side_input = false, side_output = false;
    try {
      while (!in.AtEnd()) {
        const int line = lines.LineOf(in.position());
        const Text keyword = FieldReader::ReadText(in);
        const ScriptCommand* command = FindScriptCommand(keyword);
        // An item that names no command is passed over alone, and the next one is tried as a
        // keyword.
        if (command == nullptr) continue;
        Items items(*this, name, line, keyword, in, side_input, side_output);
        ReadParameters(*command, items, ParameterScope::kAll);
        if (keyword == "TERMINA.f") side_input = side_output = false;
      }
    } catch (const RunTimeError&) {
      // A command cut short by the end of the file: the game would stop there.
    }
  }

 private:
  class Items : public ParameterSource {
   public:
    Items(Walker& walker, const Text& file, int line, const Text& keyword, InputBytes& in,
          bool& side_input, bool& side_output)
        : walker_(walker),
          file_(file),
          line_(line),
          keyword_(keyword),
          in_(in),
          side_input_(side_input),
          side_output_(side_output) {}

    const Text& ReadText(const CommandParameter& parameter) override {
      FieldReader::ReadText(in_, item_);
      const Text& item = item_;
      if (walker_.visitor_.text) walker_.visitor_.text({file_, line_, keyword_, parameter}, item);
      if (parameter.role == ItemRole::kSideFile) {
        (parameter.presence == ItemPresence::kOnFirstSideInput ? side_input_ : side_output_) = true;
      }
      // Walked in the middle of the command, so the visitor gets the included items before the
      // rest of this file. The nested walk has its own Items, which leaves item_ intact.
      if (parameter.role == ItemRole::kScriptFile) walker_.Walk(item);
      return item;
    }
    Number ReadNumber(const CommandParameter& parameter) override {
      Number item = FieldReader::ReadNumber(in_);
      if (walker_.visitor_.number) {
        walker_.visitor_.number({file_, line_, keyword_, parameter}, item);
      }
      return item;
    }
    bool SideInputOpen() const override { return side_input_; }
    bool SideOutputOpen() const override { return side_output_; }

   private:
    Walker& walker_;
    const Text& file_;
    int line_;
    const Text& keyword_;
    InputBytes& in_;
    bool& side_input_;
    bool& side_output_;
    Text item_;  // the last text read, which ReadText hands out
  };

  const GameFolder& folder_;
  const ScriptVisitor& visitor_;
  std::set<Text> walked_;
};

}  // namespace

// The first match in table order wins.
const ScriptCommand* FindScriptCommand(const Text& item) {
  for (const ScriptCommand& command : ScriptCommands()) {
    if (command.keyword_is_prefix ? item.starts_with(command.keyword) : item == command.keyword) {
      return &command;
    }
  }
  return nullptr;
}

// With PREGUNTA, "ABRIR" gives true and "abrir" false; with a keyword outside these four both give
// true.
bool MatchesUpperCasedLine(const Text& keyword, const Text& word) {
  const bool as_written = keyword == "PREGUNTA" || keyword == "PREGUNTA.**" ||
                          keyword == "**.PREGUNTA" || keyword == "lPREGUNTA";
  return !as_written || UpperCase(word) == word;
}

void WalkScriptFiles(const GameFolder& folder, const ScriptVisitor& visitor) {
  Walker(folder, visitor).Walk("aventura.i");
}

}  // namespace candil
