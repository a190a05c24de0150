#pragma once
// Candil's own commands at the prompt: a line that begins with "/" and one of these
// words (either language, any case) never reaches the game. Any other line does, "/"
// and an unknown word included, so a game that reads such lines still gets them.

#include <optional>
#include <string>

#include "console/help_page.h"
#include "core/text.h"

namespace candil {

enum class MetaCommand {
  kUndo,
  kRedo,
  kSave,
  kRestore,
  kDelete,
  kSaves,
  kHelp,
  // The author's console (--author): never a player's.
  kGoTo,
  kSet,
  kMove,
  kAgain,
  kState,
};

struct MetaCommandWords {
  const char* spanish;
  const char* english;
  MetaCommand command;
  bool takes_name;
  // Only with --author; for a player the line is the game's like any unknown "/" word.
  bool author = false;
};

// In the order /ayuda lists them.
const std::initializer_list<MetaCommandWords>& MetaCommandTable();

// What the command does, for /ayuda, in the player's language.
std::string MetaCommandHelp(MetaCommand command);

// Every command of the table as the help lists it: "/guardar (/save) NAME" and what it
// does, under its heading; the author's console's only when `author`.
HelpSection MetaCommandsHelp(bool author);

struct MetaLine {
  MetaCommand command;
  Text name;  // what follows the word, blanks around it removed, in code page 437
};

// The command of a typed line (as typed: before upper-casing and before the line
// rule's check for commas), or nullopt for a line of the game's.
// `author`: the author's console is on, and its words are Candil's too.
std::optional<MetaLine> ParseMetaLine(const Text& typed, bool author = false);

// A kept game's name as typed: 1 to 32 letters (any of code page 437's, ñ and the
// accented ones included), digits, "-" or "_". It becomes a file name, so nothing else.
bool IsSnapshotName(const Text& name);

// The file name's stem for a kept game's name: UTF-8 and lower case, so that "Ñoño" and
// "ñoño" are one game, as "Uno" and "uno" always were.
std::string SnapshotFileStem(const Text& name);

}  // namespace candil
