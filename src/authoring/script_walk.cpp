/*
 * Reads script files item by item and tells a visitor what stands there, without performing
 * anything. Walk looks each item up as a command, and ReadParameters gets that command's items
 * through Items, which reports them and, at a script file's name, walks that file on the spot. The
 * including command therefore reaches CommandRead only after the included file is done. A run-time
 * error while items are read ends only the file being read; the one including it goes on.
 */
#include "authoring/script_walk.h"

#include <memory>
#include <set>

#include "authoring/check_findings.h"
#include "core/field_reader.h"

namespace candil {

namespace {

class Walker {
 public:
  Walker(const GameFolder& folder, ScriptWalkVisitor& visitor)
      : folder_(folder), visitor_(visitor) {}

  void Walk(const Text& name) {
    // The name goes in before the file is read, so two files that include each other do not loop:
    // the second visit returns here. Upper-casing makes "a.i" and "A.I" one file.
    if (!walked_.insert(UpperCase(name)).second) return;
    std::shared_ptr<const std::string> bytes;
    {
      FileTable files{folder_};
      files.Open(1, name, FileMode::kInput);
      bytes = files.Input(1).bytes();
    }
    visitor_.FileStarts(name, *bytes);
    const LineStarts lines(*bytes, LineEnds::kEditor);
    InputBytes in(bytes, name);
    // The side files of an included file are numbered above it: it has its own state.
    SideFiles side;
    int line = 1;
    Text keyword;
    ItemSpan keyword_span;
    try {
      while (!in.AtEnd()) {
        line = lines.LineOf(in.position());
        // Empty while the next item is read, which tells FileEnds that an error fell between
        // commands.
        keyword.clear();
        const std::size_t from = in.position();
        const Text item = FieldReader::ReadText(in);
        keyword_span = SpanOfItem(*bytes, from, in.position());
        visitor_.item_span = keyword_span;
        const ScriptCommand* command = FindScriptCommand(item);
        if (command == nullptr) {
          visitor_.NoCommand(name, line, item);
          continue;
        }
        keyword = item;
        Items items(*this, name, line, keyword, in, side);
        ReadParameters(*command, items, ParameterScope::kAll);
        if (keyword == "TERMINA.f") side = {};
        // Reading the items, and any file included among them, has moved item_span; the command's
        // own call needs the keyword's span back.
        visitor_.item_span = keyword_span;
        visitor_.CommandRead(name, line, *command);
      }
    } catch (const RunTimeError& e) {
      visitor_.item_span = keyword_span;
      visitor_.FileEnds(name, line, keyword, &e);
      return;
    }
    visitor_.FileEnds(name, line, Text(), nullptr);
  }

 private:
  struct SideFiles {
    bool input = false, output = false;
  };

  class Items : public ParameterSource {
   public:
    Items(Walker& walker, const Text& file, int line, const Text& keyword, InputBytes& in,
          SideFiles& side)
        : walker_(walker), file_(file), line_(line), keyword_(keyword), in_(in), side_(side) {}

    // The returned reference is to item_, which the next ReadText of this object overwrites. The
    // line reported is the command's, even for an item on a later line.
    const Text& ReadText(const CommandParameter& parameter) override {
      const std::size_t from = in_.position();
      FieldReader::ReadText(in_, item_);
      walker_.visitor_.item_span = SpanOfItem(*in_.bytes(), from, in_.position());
      const Text& item = item_;
      walker_.visitor_.TextItem({file_, line_, keyword_, parameter}, item);
      if (parameter.role == ItemRole::kSideFile) {
        (parameter.presence == ItemPresence::kOnFirstSideInput ? side_.input : side_.output) = true;
      }
      // Comes after TextItem, so the visitor hears the name before anything in the named file.
      if (parameter.role == ItemRole::kScriptFile) walker_.Include(file_, line_, item);
      return item;
    }
    Number ReadNumber(const CommandParameter& parameter) override {
      const std::size_t from = in_.position();
      Number item = FieldReader::ReadNumber(in_);
      walker_.visitor_.item_span = SpanOfItem(*in_.bytes(), from, in_.position());
      walker_.visitor_.NumberItem({file_, line_, keyword_, parameter}, item);
      return item;
    }
    bool SideInputOpen() const override { return side_.input; }
    bool SideOutputOpen() const override { return side_.output; }

   private:
    Walker& walker_;
    const Text& file_;
    int line_;
    const Text& keyword_;
    InputBytes& in_;
    SideFiles& side_;
    Text item_;
  };

  void Include(const Text& file, int line, const Text& name) {
    if (!folder_.Exists(name)) {
      visitor_.IncludeMissing(file, line, name);
      return;
    }
    Walk(name);
  }

  const GameFolder& folder_;
  ScriptWalkVisitor& visitor_;
  std::set<Text> walked_;
};

}  // namespace

ItemSpan SpanOfItem(const std::string& bytes, std::size_t from, std::size_t to) {
  auto blank = [&](std::size_t at) {
    return bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n';
  };
  while (from < to && blank(from)) ++from;
  while (to > from && blank(to - 1)) --to;
  // At most one comma is dropped, then the blanks before it: for two blanks, "A B" in quotes, a
  // blank and a comma (nine bytes), the span is 2 to 7.
  if (to > from && bytes[to - 1] == ',') --to;
  while (to > from && blank(to - 1)) --to;
  return {from, to};
}

bool MatchesUpperCasedLine(const Text& keyword, const Text& word) {
  const bool as_written = keyword == "PREGUNTA" || keyword == "PREGUNTA.**" ||
                          keyword == "**.PREGUNTA" || keyword == "lPREGUNTA";
  // Under PREGUNTA, "LLAVE" gives true and "Llave" false; for a keyword not listed above the word
  // makes no difference.
  return !as_written || UpperCase(word) == word;
}

void WalkScriptFiles(const GameFolder& folder, ScriptWalkVisitor& visitor) {
  if (!folder.Exists("aventura.i")) return;
  Walker(folder, visitor).Walk("aventura.i");
}

}  // namespace candil
