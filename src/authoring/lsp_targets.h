#pragma once
// What an item of a script stands for, as jumps, references, renames and hovers need it:
// a label (within its own file, by the old search), an included file, a picture, a mask,
// a row of the vocabulary, a register, a location or an object.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "authoring/lsp_script_index.h"
#include "authoring/lsp_workspace.h"

namespace candil {

enum class TargetKind {
  kNone,
  kCommand,
  kLabel,
  kScriptFile,
  kPicture,
  kMask,
  kNounRow,
  kVerbRow,
  kRegister,
  kLocation,
  kObject,
  kWord,  // a word the player's line is tested for, as the vocabulary may hold it
};

struct Target {
  TargetKind kind = TargetKind::kNone;
  Text name;           // label, file, picture (as opened), mask, register
  int64_t number = 0;  // row, location, object
};

// Where a mask is defined: the ASIGNA that names it.
struct MaskDefinition {
  Text file;
  std::size_t item = 0;  // its name's item
  bool text = false;     // a text mask (one that can rename a jump's label)
  Text element;
};

// A place in a game file: the file and an item's bytes there.
struct FilePlace {
  Text file;
  std::size_t begin = 0, end = 0;
};

class GameTargets {
 public:
  explicit GameTargets(GameWorkspace& workspace);

  const std::map<Text, MaskDefinition>& masks() const { return masks_; }
  const std::vector<Text>& script_files() const { return files_; }

  // What the item at index `item` of `file` stands for.
  Target TargetOf(const Text& file, const ScriptIndex& index, std::size_t item) const;

  std::vector<FilePlace> Definitions(const Text& file, const Target& target);
  // Every place that names the target, its definition included when asked.
  std::vector<FilePlace> References(const Text& file, const Target& target, bool definition);
  // The bytes of a reference that a rename replaces: inside the label's full stops,
  // after a register's sign.
  static FilePlace NamePart(const FilePlace& place, const std::string& bytes);

 private:
  GameWorkspace& workspace_;
  std::vector<Text> files_;
  std::map<Text, MaskDefinition> masks_;
};

// The item of `index` at byte `offset` (its bytes or just after them), or nullopt.
std::optional<std::size_t> ItemAt(const ScriptIndex& index, std::size_t offset);

// The vocabulary's rows that hold `word` (upper-cased, one word), as the PREGUNTAx family
// would match it: the nouns by their first 6 letters, the verbs by their first 4.
std::vector<const VocabularyEntry*> RowsHolding(const BaseIndex& base, const Text& word);

// Whether `name` is one of the registers (PILA.T1, BT, PREGUNTA...).
bool IsRegisterName(std::string_view name);

// The name a picture item opens: ".gif" added to a GIF's name without a dot.
Text PictureFileName(const Text& name, bool gif);

}  // namespace candil
