#pragma once
// A script file read item by item through the command table, as the interpreter reads
// it, with the place of every item: what the editor's highlighting, jumps, hovers and
// renames are made of. Labels follow the old search: the first item anywhere in the
// file that reads ".NAME." is the label, parameters and texts included.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/text.h"
#include "script/command_schema.h"

namespace candil {

struct ScriptItem {
  std::size_t begin = 0, end = 0;              // the item's bytes, quotes included
  std::size_t value_begin = 0, value_end = 0;  // what it says, inside its quotes
  Text value;
  // The command this item names or belongs to; null for an item that names none.
  const ScriptCommand* command = nullptr;
  // The parameter it is; null for the command's own item.
  const CommandParameter* parameter = nullptr;
  std::size_t command_item = 0;  // the index of its command's item

  bool names_command() const { return command != nullptr && parameter == nullptr; }
  bool is_label_item() const {
    return value.size() >= 3 && value.front() == '.' && value.back() == '.';
  }
};

struct ScriptIndex {
  std::vector<ScriptItem> items;
  // The item each label name (without its full stops) names, the first from the top.
  std::map<Text, std::size_t> labels;
  // Set when reading stopped early: the byte where a command's items ran out.
  bool cut_short = false;
};

ScriptIndex IndexScript(const std::string& bytes);

// Places `item` on its own bytes within [from, to), what a field read took: the blanks
// and the separator around it left out.
void PlaceItem(const std::string& bytes, std::size_t from, std::size_t to, ScriptItem& item);

// A register name's mask, if it is one: "+PUNTOS" and "PUNTOS" both name PUNTOS. The
// signs are VALOR.N's operations.
std::string_view MaskPart(std::string_view register_name);

}  // namespace candil
