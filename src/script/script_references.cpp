#include "script/script_references.h"

#include <memory>
#include <string>

#include "core/errors.h"
#include "core/field_reader.h"
#include "core/files.h"
#include "script/command_schema.h"

namespace candil {

namespace {

// The items of one file's commands, sorted by what they name. The side-file state is
// the file's own: an include's side files are numbered above it.
class NameItems : public ParameterSource {
 public:
  NameItems(InputBytes& in, ScriptReferences& references) : in_(in), references_(references) {}

  const Text& ReadText(const CommandParameter& parameter) override {
    FieldReader::ReadText(in_, item_);
    switch (parameter.role) {
      case ItemRole::kScriptFile:
        references_.includes.push_back(item_);
        break;
      case ItemRole::kGifPicture:
        // An empty name makes the loader ask the player for one.
        if (!item_.empty()) {
          references_.pictures.push_back(item_.find('.') == Text::npos ? item_ + ".gif" : item_);
        }
        break;
      case ItemRole::kCommandLine:
        references_.commands.push_back(item_);
        break;
      case ItemRole::kPcxPicture:
        if (!item_.empty()) references_.pictures.push_back(item_);
        break;
      case ItemRole::kSideFile:
        if (parameter.presence == ItemPresence::kOnFirstSideInput) {
          references_.reads.push_back(item_);
          input_open_ = true;
        } else {
          references_.writes.push_back(item_);
          output_open_ = true;
        }
        break;
      default:
        break;
    }
    return item_;
  }
  Number ReadNumber(const CommandParameter&) override { return FieldReader::ReadNumber(in_); }
  bool SideInputOpen() const override { return input_open_; }
  bool SideOutputOpen() const override { return output_open_; }
  void SideFilesClosed() { input_open_ = output_open_ = false; }

 private:
  InputBytes& in_;
  ScriptReferences& references_;
  Text item_;
  bool input_open_ = false;
  bool output_open_ = false;
};

}  // namespace

ScriptReferences ScriptTableScanner::Scan(const Text& name, std::string_view bytes) const {
  ScriptReferences references;
  InputBytes in(std::make_shared<const std::string>(bytes), name);
  NameItems items(in, references);
  try {
    while (!in.AtEnd()) {
      const Text item = FieldReader::ReadText(in);
      const ScriptCommand* command = FindScriptCommand(item);
      if (command == nullptr) continue;
      ReadParameters(*command, items, ParameterScope::kAll);
      if (item == "TERMINA.f") items.SideFilesClosed();
    }
  } catch (const RunTimeError&) {
    // A file the reader cannot get through ends there for the interpreter as well.
  }
  return references;
}

}  // namespace candil
