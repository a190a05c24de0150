/*
 * Works out what an item of a script refers to and finds the other places that refer to the same
 * thing. TargetOf turns an item into a kind with a name or a number; Definitions and References
 * search the scripts and the vocabulary for such a target, and NamePart narrows a found place to
 * the bytes a rename replaces. The constructor collects the script files and masks once, and masks
 * are kept as item positions in their files, so an object must not be used beyond a change to the
 * scripts it was built from.
 */
#include "authoring/lsp_targets.h"

#include <algorithm>

#include "authoring/lsp_manual.h"
#include "core/field_reader.h"

namespace candil {

namespace {

// The roles whose text can name a mask or a register. TargetOf uses them to recognize such a name
// and References to find its uses, so both change together.
bool IsRoleAbout(ItemRole role) {
  return role == ItemRole::kRegister || role == ItemRole::kPrintForm ||
         role == ItemRole::kRegisterToCase || role == ItemRole::kValueText ||
         role == ItemRole::kSourceText;
}

// Numbers in scripts may have a fraction, and a half goes to the even neighbour: 2.5 gives row 2,
// 3.5 gives row 4.
int64_t RowOf(const Text& value) { return RoundHalfEven(NumberOf(value)); }

// The registers whose element number is an object's, and those whose is a location's.
bool TakesObject(std::string_view name) {
  return name == "PILA.T1" || name == "PILA.T4" || name == "PILA.N1" || name == "PILA.N2" ||
         name == "PILA.N3";
}
bool TakesLocation(std::string_view name) {
  return name == "PILA.T2" || name == "PILA.SN" || name == "PILA.SS" || name == "PILA.SE" ||
         name == "PILA.SO";
}

// For file names, where case does not matter; labels and masks are compared exactly.
bool SameName(const Text& a, const Text& b) { return UpperCase(a) == UpperCase(b); }

// The first word of a tested text, upper-cased as the player's line is.
Text FirstWord(const Text& value) {
  // Without a space, find gives npos and substr keeps the whole text. " coge llave" gives "COGE".
  const Text trimmed = Trim(value);
  return UpperCase(trimmed.substr(0, trimmed.find(' ')));
}

// `word` must come upper-cased and trimmed; only the synonym is prepared here. Shorter words must
// match exactly, longer ones by their first `width` letters. With width 4, COGER matches COGE;
// with width 6, LLAVE does not match LLAVES, as it has only 5 letters.
bool SameWord(const Text& synonym, const Text& word, std::size_t width) {
  const Text own = UpperCase(Trim(synonym));
  // Keeps a blank synonym from matching an empty word.
  if (own.empty() || word.empty()) return false;
  if (own == word) return true;
  return own.size() >= width && word.size() >= width && own.compare(0, width, word, 0, width) == 0;
}

}  // namespace

// The pointers lead into `base`, so they are good only as long as it is.
std::vector<const VocabularyEntry*> RowsHolding(const BaseIndex& base, const Text& word) {
  std::vector<const VocabularyEntry*> rows;
  for (const VocabularyEntry& entry : base.vocabulary) {
    for (const ScriptItem& synonym : entry.words) {
      if (SameWord(synonym.value, word, entry.noun ? 6 : 4)) {
        rows.push_back(&entry);
        // One matching synonym is enough; going on could list the same row twice.
        break;
      }
    }
  }
  return rows;
}

// Relies on the items being sorted by their beginning. The search finds the first item that starts
// after the offset, and the one before it is the candidate. With items at 0 to 5 and 6 to 9,
// offset 5 gives the first, as the end is included; were the second to start at 5, it would win.
std::optional<std::size_t> ItemAt(const ScriptIndex& index, std::size_t offset) {
  const auto& items = index.items;
  auto it =
      std::upper_bound(items.begin(), items.end(), offset,
                       [](std::size_t at, const ScriptItem& item) { return at < item.begin; });
  if (it == items.begin()) return std::nullopt;
  --it;
  if (offset > it->end) return std::nullopt;
  return static_cast<std::size_t>(it - items.begin());
}

bool IsRegisterName(std::string_view name) {
  // Built at the first call and kept, as the list does not change while the program runs.
  static const std::vector<std::string> names = ManualRegisterNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A GIF named FARO opens FARO.gif, while FARO.PIC stays as it is; for other pictures the name is
// never changed.
Text PictureFileName(const Text& name, bool gif) {
  return gif && name.find('.') == Text::npos ? name + ".gif" : name;
}

GameTargets::GameTargets(GameWorkspace& workspace)
    : workspace_(workspace), files_(workspace.ScriptFiles()) {
  for (const Text& file : files_) {
    const ScriptIndex* index = workspace_.Script(file);
    if (index == nullptr) continue;
    for (std::size_t i = 0; i < index->items.size(); ++i) {
      const ScriptItem& item = index->items[i];
      if (item.parameter == nullptr || item.parameter->role != ItemRole::kMaskName) continue;
      MaskDefinition definition{file, i, false, {}};
      // The two items after the name hold the mask's element and its type. Near the end of a
      // script they may be missing, and then the fields keep their defaults.
      if (i + 1 < index->items.size()) definition.element = index->items[i + 1].value;
      if (i + 2 < index->items.size()) definition.text = index->items[i + 2].value == "texto";
      // emplace keeps the entry already there, so for a mask defined several times the first one
      // in file order counts.
      masks_.emplace(item.value, definition);
    }
  }
}

// `at` must be a valid index into `index`. Commands and label items are recognized before the
// parameter is looked at, since the rest depends on having one. An item that refers to nothing
// known gives a target of kind kNone.
Target GameTargets::TargetOf(const Text& file, const ScriptIndex& index, std::size_t at) const {
  (void)file;
  const ScriptItem& item = index.items[at];
  if (item.names_command()) return {TargetKind::kCommand, item.value, 0};
  if (item.is_label_item()) {
    // Drops the full stops around it, so that .fin. and a jump to fin give the same target.
    return {TargetKind::kLabel, item.value.substr(1, item.value.size() - 2), 0};
  }
  if (item.parameter == nullptr) return {};
  const ItemRole role = item.parameter->role;
  switch (role) {
    case ItemRole::kLabel:
      return {TargetKind::kLabel, item.value, 0};
    case ItemRole::kScriptFile:
      return {TargetKind::kScriptFile, item.value, 0};
    case ItemRole::kGifPicture:
    case ItemRole::kPcxPicture:
      return {TargetKind::kPicture, PictureFileName(item.value, role == ItemRole::kGifPicture), 0};
    case ItemRole::kMaskName:
      return {TargetKind::kMask, item.value, 0};
    case ItemRole::kWord:
      // Upper-cased here because SameWord and the scan in References compare it without converting
      // it again.
      return {TargetKind::kWord, FirstWord(item.value), 0};
    case ItemRole::kNounRow:
      return {TargetKind::kNounRow, {}, RowOf(item.value)};
    case ItemRole::kVerbRow:
      return {TargetKind::kVerbRow, {}, RowOf(item.value)};
    case ItemRole::kLocation:
      return {TargetKind::kLocation, {}, RowOf(item.value)};
    case ItemRole::kRegisterIndex:
    case ItemRole::kPrintNumber: {
      // The meaning of the number depends on the item before it: 3 after PILA.T1 is object 3,
      // after PILA.T2 location 3, and after most other names nothing to jump to. The first item
      // has none before it and is compared as an empty text.
      const Text& before = at > 0 ? index.items[at - 1].value : Text();
      if (TakesObject(before)) return {TargetKind::kObject, {}, RowOf(item.value)};
      if (TakesLocation(before) || before == "LOCALIDAD") {
        return {TargetKind::kLocation, {}, RowOf(item.value)};
      }
      return {};
    }
    default:
      break;
  }
  if (IsRoleAbout(role)) {
    const Text mask(MaskPart(item.value));
    // Masks come first, so a mask that bears a register's name is taken as the mask.
    if (masks_.count(mask) > 0) return {TargetKind::kMask, mask, 0};
    if (IsRegisterName(MaskPart(item.value))) return {TargetKind::kRegister, mask, 0};
  }
  return {};
}

// `file` matters only for labels, which are looked up in their own script; the other kinds are
// found from the target alone. Several places may come back, and none is an ordinary answer.
std::vector<FilePlace> GameTargets::Definitions(const Text& file, const Target& target) {
  std::vector<FilePlace> places;
  switch (target.kind) {
    case TargetKind::kLabel: {
      const ScriptIndex* index = workspace_.Script(file);
      if (index != nullptr) {
        if (auto it = index->labels.find(target.name); it != index->labels.end()) {
          const ScriptItem& item = index->items[it->second];
          places.push_back({file, item.begin, item.end});
        }
      }
      // A text mask of that name gives the jump another label at run time.
      if (auto it = masks_.find(target.name); it != masks_.end() && it->second.text) {
        const ScriptIndex* mask_index = workspace_.Script(it->second.file);
        if (mask_index != nullptr) {
          const ScriptItem& item = mask_index->items[it->second.item];
          places.push_back({it->second.file, item.begin, item.end});
        }
      }
      break;
    }
    case TargetKind::kMask:
      if (auto it = masks_.find(target.name); it != masks_.end()) {
        const ScriptIndex* index = workspace_.Script(it->second.file);
        if (index != nullptr) {
          const ScriptItem& item = index->items[it->second.item];
          places.push_back({it->second.file, item.begin, item.end});
        }
      }
      break;
    case TargetKind::kScriptFile:
    case TargetKind::kPicture:
      // The target is the file as a whole, so the place is its start, with no bytes to mark.
      if (workspace_.Exists(target.name)) places.push_back({target.name, 0, 0});
      break;
    case TargetKind::kNounRow:
    case TargetKind::kVerbRow:
      if (const BaseIndex* base = workspace_.Base()) {
        for (const VocabularyEntry& entry : base->vocabulary) {
          if (entry.noun == (target.kind == TargetKind::kNounRow) && entry.row == target.number) {
            // Spans the row from its first synonym to its fourth, so each entry must hold at least
            // four words.
            places.push_back({"base.i", entry.words[0].begin, entry.words[3].end});
          }
        }
      }
      break;
    case TargetKind::kWord:
      if (const BaseIndex* base = workspace_.Base()) {
        for (const VocabularyEntry* entry : RowsHolding(*base, target.name)) {
          for (const ScriptItem& synonym : entry->words) {
            // The widths must be those of RowsHolding, or a row found there could yield no synonym
            // here.
            if (SameWord(synonym.value, target.name, entry->noun ? 6 : 4)) {
              places.push_back({"base.i", synonym.begin, synonym.end});
            }
          }
        }
      }
      break;
    case TargetKind::kLocation:
    case TargetKind::kObject:
      if (const BaseIndex* base = workspace_.Base()) {
        const char* keyword = target.kind == TargetKind::kLocation ? "LOCALIDADES" : "NOBJETOS";
        for (const BaseSection& section : base->sections) {
          if (section.keyword != keyword) continue;
          // Rows count from 1 after the section's own field: with that at 10, row 3 is field 13.
          // The test below must pass before the index is used, as a negative number wraps in the
          // cast and a large one runs past the fields.
          const std::size_t field = section.field + static_cast<std::size_t>(target.number);
          if (target.number >= 1 && field < base->fields.size()) {
            places.push_back({"base.i", base->fields[field].begin, base->fields[field].end});
          }
        }
      }
      break;
    default:
      break;
  }
  return places;
}

std::vector<FilePlace> GameTargets::References(const Text& file, const Target& target,
                                               bool definition) {
  std::vector<FilePlace> places;
  // Collects the items of one script that the given test accepts; a script without an index adds
  // nothing.
  auto scan = [&](const Text& name, auto&& matches) {
    const ScriptIndex* index = workspace_.Script(name);
    if (index == nullptr) return;
    for (const ScriptItem& item : index->items) {
      if (matches(item)) places.push_back({name, item.begin, item.end});
    }
  };
  auto role_is = [](const ScriptItem& item, ItemRole role) {
    return item.parameter != nullptr && item.parameter->role == role;
  };
  switch (target.kind) {
    case TargetKind::kLabel: {
      // The definition is the item with its full stops, the uses are jump parameters without them.
      // Only this script is searched, since the same label in another one is a different label.
      const Text form = "." + target.name + ".";
      scan(file, [&](const ScriptItem& item) {
        return (definition && item.value == form) ||
               (role_is(item, ItemRole::kLabel) && item.value == target.name);
      });
      break;
    }
    case TargetKind::kMask: {
      const auto it = masks_.find(target.name);
      // A text mask can stand in for a jump's label, so label parameters of the same name count as
      // its uses. For other masks they are merely labels that happen to be called the same.
      const bool text = it != masks_.end() && it->second.text;
      for (const Text& name : files_) {
        scan(name, [&](const ScriptItem& item) {
          if (item.parameter == nullptr) return false;
          const ItemRole role = item.parameter->role;
          if (role == ItemRole::kMaskName) return definition && item.value == target.name;
          if (role == ItemRole::kLabel) return text && item.value == target.name;
          return IsRoleAbout(role) && MaskPart(item.value) == target.name;
        });
      }
      break;
    }
    case TargetKind::kScriptFile:
      for (const Text& name : files_) {
        scan(name, [&](const ScriptItem& item) {
          return role_is(item, ItemRole::kScriptFile) && SameName(item.value, target.name);
        });
      }
      break;
    case TargetKind::kPicture:
      for (const Text& name : files_) {
        scan(name, [&](const ScriptItem& item) {
          if (item.parameter == nullptr) return false;
          const ItemRole role = item.parameter->role;
          if (role != ItemRole::kGifPicture && role != ItemRole::kPcxPicture) return false;
          // The name is completed as TargetOf does it, so FARO and faro.gif count as the same GIF.
          return SameName(PictureFileName(item.value, role == ItemRole::kGifPicture), target.name);
        });
      }
      break;
    case TargetKind::kWord:
      for (const Text& name : files_) {
        scan(name, [&](const ScriptItem& item) {
          return role_is(item, ItemRole::kWord) && FirstWord(item.value) == target.name;
        });
      }
      // The defining words lie in the vocabulary of base.i and not in a script item of this role,
      // so they come from Definitions.
      if (definition) {
        for (const FilePlace& place : Definitions(file, target)) places.push_back(place);
      }
      break;
    case TargetKind::kNounRow:
    case TargetKind::kVerbRow: {
      const ItemRole role =
          target.kind == TargetKind::kNounRow ? ItemRole::kNounRow : ItemRole::kVerbRow;
      for (const Text& name : files_) {
        scan(name, [&](const ScriptItem& item) {
          // Compared as rounded numbers, not as text, because the same row can be written in
          // different ways.
          return role_is(item, role) && RowOf(item.value) == target.number;
        });
      }
      if (definition) {
        for (const FilePlace& place : Definitions(file, target)) places.push_back(place);
      }
      break;
    }
    default:
      break;
  }
  return places;
}

// `bytes` must be the file's contents that the place was measured in. A quote is taken off first,
// then either a pair of full stops or one sign. For the seven bytes ".fin." with quotes, 0 to 7
// shrinks to 1 to 6 and then to 2 to 5, which is fin.
FilePlace GameTargets::NamePart(const FilePlace& place, const std::string& bytes) {
  FilePlace part = place;
  if (part.end > part.begin && bytes[part.begin] == '"') {
    ++part.begin;
    const std::size_t close = bytes.find('"', part.begin);
    if (close != std::string::npos && close < part.end) part.end = close;
  }
  // Asks for at least two bytes, so that a lone full stop is not taken for both ends.
  if (part.end > part.begin + 1 && bytes[part.begin] == '.' && bytes[part.end - 1] == '.') {
    ++part.begin;
    --part.end;
  } else if (part.end > part.begin) {
    const char sign = bytes[part.begin];
    if (sign == '+' || sign == '-' || sign == '*' || sign == '/') ++part.begin;
  }
  return part;
}

}  // namespace candil
