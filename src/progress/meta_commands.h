#pragma once
// Candil's own commands at the prompt: a line that begins with "/" and one of these
// words (either language, any case) never reaches the game. Any other line does, "/"
// and an unknown word included, so a game that reads such lines still gets them.

#include <optional>
#include <string>

#include "core/text.h"

namespace candil {

enum class MetaCommand { kUndo, kRedo, kSave, kRestore, kSaves, kHelp };

struct MetaCommandWords {
  const char* spanish;
  const char* english;
  MetaCommand command;
  bool takes_name;
};

// In the order /ayuda lists them.
const std::initializer_list<MetaCommandWords>& MetaCommandTable();

// What the command does, for /ayuda, in the player's language.
std::string MetaCommandHelp(MetaCommand command);

struct MetaLine {
  MetaCommand command;
  std::string name;  // what follows the word, blanks around it removed
};

// The command of a typed line (as typed: before upper-casing and before the line
// rule's check for commas), or nullopt for a line of the game's.
std::optional<MetaLine> ParseMetaLine(const Text& typed);

// A snapshot's name: 1 to 32 letters, digits, "-" or "_" (it becomes a file name).
bool IsSnapshotName(const std::string& name);

}  // namespace candil
