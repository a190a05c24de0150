#pragma once
// base.i as the language server sees it: the world the loader makes of it (for hovers)
// and where its sections, fields and vocabulary rows stand (for highlighting, symbols and
// jumps from the script's row numbers).

#include <array>
#include <string>
#include <vector>

#include "authoring/lsp_script_index.h"
#include "core/text.h"
#include "core/world_model.h"

namespace candil {

struct BaseSection {
  Text keyword;
  std::size_t field = 0;           // the keyword's field
  std::size_t begin = 0, end = 0;  // from the keyword to the next section
};

struct VocabularyEntry {
  bool noun = true;
  int row = 0;  // 1-based, as the script's row numbers count
  std::array<ScriptItem, 4> words;
};

struct BaseIndex {
  std::vector<ScriptItem> fields;           // every field, read as a text
  std::vector<std::size_t> section_fields;  // the fields that open a section
  std::vector<BaseSection> sections;
  std::vector<VocabularyEntry> vocabulary;
  std::vector<ScriptItem> command_words;  // COMANDOS's fields, in the table's order
  WorldModel world;
  bool world_loaded = false;
};

BaseIndex IndexBase(const std::string& bytes);

}  // namespace candil
