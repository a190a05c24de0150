/*
 * Collects each script file's command lines, labels and input tests from a single walk of the
 * script. The walk reports a command's items first and the command last, so InventoryWalk gathers
 * the items in pending_ and files them under a line when CommandRead arrives. A folder without
 * aventura.i gives an empty inventory, and a file whose walk is stopped by an error keeps what was
 * read before it.
 */
#include "authoring/script_inventory.h"

#include <algorithm>

#include "authoring/script_walk.h"
#include "core/game_source.h"

namespace candil {

namespace {

class InventoryWalk : public ScriptWalkVisitor {
 public:
  explicit InventoryWalk(ScriptInventory& inventory) : inventory_(inventory) {}

  void FileStarts(const Text& file, const std::string& bytes) override {
    ScriptFileInventory entry;
    entry.name = file;
    // A copy of its own, so that the inventory does not depend on how long the walk's bytes live.
    entry.bytes = std::make_shared<const std::string>(bytes);
    inventory_.files.push_back(std::move(entry));
  }
  void NoCommand(const Text& file, int line, const Text& item) override {
    if (IsLabelItem(item)) Current(file).labels.emplace_back(item, line);
  }
  void TextItem(const ItemPlace& place, const Text& item) override {
    if (place.parameter.role == ItemRole::kWord) pending_.words.push_back(item);
  }
  void NumberItem(const ItemPlace& place, Number item) override {
    const int value = static_cast<int>(RoundHalfEven(item));
    switch (place.parameter.role) {
      case ItemRole::kNounRow:
        pending_.noun_rows.push_back(value);
        break;
      case ItemRole::kVerbRow:
        pending_.verb_rows.push_back(value);
        break;
      case ItemRole::kKeyCode:
        pending_.key_codes.push_back(value);
        break;
      default:
        break;
    }
  }
  void CommandRead(const Text& file, int line, const ScriptCommand& command) override {
    ScriptFileInventory& entry = Current(file);
    if (entry.command_lines.empty() || entry.command_lines.back() != line) {
      entry.command_lines.push_back(line);
    }
    // These two are recorded even when they name no word, row or key code.
    const bool reads_input = command.keyword == std::string_view("mPREGUNTA") ||
                             command.keyword == std::string_view("PAUSA");
    if (reads_input || !pending_.words.empty() || !pending_.noun_rows.empty() ||
        !pending_.verb_rows.empty() || !pending_.key_codes.empty()) {
      pending_.keyword = Text(command.keyword);
      entry.tests[line].push_back(std::move(pending_));
    }
    // The next command must start with empty lists, and pending_ may just have been moved from.
    pending_ = LineTests{};
  }

 private:
  // The walk finishes an included file before it goes on with the one including it.
  ScriptFileInventory& Current(const Text& file) {
    // Searched from the back, by name: once a file has been included, the one that goes on being
    // walked is no longer the last entry.
    for (auto it = inventory_.files.rbegin(); it != inventory_.files.rend(); ++it) {
      if (it->name == file) return *it;
    }
    return inventory_.files.back();
  }

  ScriptInventory& inventory_;
  LineTests pending_;
};

}  // namespace

bool IsLabelItem(const Text& item) {
  // The length is tested first, so front and back are not asked of an empty text. ".a." is a
  // label, ".." is not.
  return item.size() >= 3 && item.front() == '.' && item.back() == '.';
}

const ScriptFileInventory* ScriptInventory::Find(const Text& name) const {
  for (const ScriptFileInventory& file : files) {
    if (SameDosName(file.name, name)) return &file;
  }
  return nullptr;
}

ScriptInventory TakeScriptInventory(const GameFolder& folder) {
  ScriptInventory inventory;
  InventoryWalk walk(inventory);
  WalkScriptFiles(folder, walk);
  for (ScriptFileInventory& file : inventory.files) {
    std::sort(file.command_lines.begin(), file.command_lines.end());
    file.command_lines.erase(std::unique(file.command_lines.begin(), file.command_lines.end()),
                             file.command_lines.end());
  }
  return inventory;
}

}  // namespace candil
