/*
 * Turns a script's bytes into a flat list of items with their byte ranges, and a map of its
 * labels. Reader reads an item, looks it up as a command and hands itself to ReadParameters, which
 * calls back for each parameter's text or number. Every item is placed by PlaceItem and stored by
 * Keep, in reading order. A RunTimeError ends the reading, but the items kept until then remain.
 */
#include "authoring/lsp_script_index.h"

#include <memory>

#include "authoring/script_walk.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "core/files.h"

namespace candil {

void PlaceItem(const std::string& bytes, std::size_t from, std::size_t to, ScriptItem& item) {
  const ItemSpan span = SpanOfItem(bytes, from, to);
  from = span.begin;
  to = span.end;
  item.begin = from;
  item.end = to;
  item.value_begin = from;
  item.value_end = to;
  // For "AB" in quotes at bytes 10 to 13, the item is [10, 14) and its value [11, 13). Without a
  // closing quote before `to`, the value runs to the item's end.
  if (to > from && bytes[from] == '"') {
    item.value_begin = from + 1;
    const std::size_t close = bytes.find('"', from + 1);
    item.value_end = close != std::string::npos && close < to ? close : to;
  }
}

namespace {

class Reader : public ParameterSource {
 public:
  Reader(const std::string& bytes, ScriptIndex& index)
      : bytes_(bytes), in_(std::make_shared<const std::string>(bytes), "script"), index_(index) {}

  void Run() {
    try {
      while (!in_.AtEnd()) {
        ScriptItem item = Read(nullptr);
        const ScriptCommand* command = FindScriptCommand(item.value);
        // Taken before Keep adds the item, so it is the index the item will have, and its
        // parameters refer back to it.
        const std::size_t at = index_.items.size();
        item.command = command;
        item.command_item = at;
        Keep(std::move(item));
        if (command == nullptr) continue;
        command_ = command;
        command_item_ = at;
        ReadParameters(*command, *this, ParameterScope::kAll);
        // The flags outlast a single command: a side file stays open for the commands that follow,
        // until this one has been read.
        if (command->keyword == "TERMINA.f") side_input_ = side_output_ = false;
      }
    } catch (const RunTimeError&) {
      index_.cut_short = true;
    }
  }

  const Text& ReadText(const CommandParameter& parameter) override {
    ScriptItem item = Read(&parameter);
    if (parameter.role == ItemRole::kSideFile) {
      (parameter.presence == ItemPresence::kOnFirstSideInput ? side_input_ : side_output_) = true;
    }
    Keep(std::move(item));
    // The reference points into the items vector, so it holds only until the next item is kept.
    return index_.items.back().value;
  }
  Number ReadNumber(const CommandParameter& parameter) override {
    const std::size_t from = in_.position();
    const Number value = FieldReader::ReadNumber(in_);
    ScriptItem item;
    PlaceItem(bytes_, from, in_.position(), item);
    item.value = bytes_.substr(item.value_begin, item.value_end - item.value_begin);
    item.command = command_;
    item.parameter = &parameter;
    item.command_item = command_item_;
    Keep(std::move(item));
    (void)value;
    return value;
  }
  bool SideInputOpen() const override { return side_input_; }
  bool SideOutputOpen() const override { return side_output_; }

 private:
  ScriptItem Read(const CommandParameter* parameter) {
    const std::size_t from = in_.position();
    ScriptItem item;
    item.value = FieldReader::ReadText(in_);
    PlaceItem(bytes_, from, in_.position(), item);
    if (parameter != nullptr) {
      item.command = command_;
      item.parameter = parameter;
      item.command_item = command_item_;
    }
    return item;
  }

  void Keep(ScriptItem item) {
    if (item.is_label_item()) {
      // emplace leaves an existing key alone: with ".FIN." at items 3 and 9, the label stays at 3.
      index_.labels.emplace(item.value.substr(1, item.value.size() - 2), index_.items.size());
    }
    index_.items.push_back(std::move(item));
  }

  // `in_` reads its own copy of these bytes, so its positions count here too; the caller's string
  // must outlive the Reader.
  const std::string& bytes_;
  InputBytes in_;
  ScriptIndex& index_;
  const ScriptCommand* command_ = nullptr;
  std::size_t command_item_ = 0;
  bool side_input_ = false, side_output_ = false;
};

}  // namespace

ScriptIndex IndexScript(const std::string& bytes) {
  ScriptIndex index;
  Reader(bytes, index).Run();
  return index;
}

std::string_view MaskPart(std::string_view register_name) {
  if (!register_name.empty() && (register_name.front() == '+' || register_name.front() == '-' ||
                                 register_name.front() == '*' || register_name.front() == '/')) {
    register_name.remove_prefix(1);
  }
  return register_name;
}

}  // namespace candil
