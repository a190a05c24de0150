/*
 * Recognises the "/" commands typed at the prompt and supplies their help, and checks and converts
 * the names under which games are kept. One table drives both parsing and the help listing, so a
 * new row reaches both, while its description comes from the switch in MetaCommandHelp. Parsing
 * only splits the line into a command and the words after it; it neither runs the command nor
 * checks those words.
 */
#include "progress/meta_commands.h"

#include <initializer_list>

#include "console/cp437.h"
#include "console/keys.h"
#include "core/own_messages.h"

namespace candil {

const std::initializer_list<MetaCommandWords>& MetaCommandTable() {
  // Static, so the rows behind the list live as long as the program and the returned reference
  // stays valid. The help lists commands in this order.
  static const std::initializer_list<MetaCommandWords> table = {
      {"deshacer", "undo", MetaCommand::kUndo, false},
      {"rehacer", "redo", MetaCommand::kRedo, false},
      {"guardar", "save", MetaCommand::kSave, true},
      {"cargar", "restore", MetaCommand::kRestore, true},
      {"borrar", "delete", MetaCommand::kDelete, true},
      {"partidas", "saves", MetaCommand::kSaves, false},
      {"ayuda", "help", MetaCommand::kHelp, false},
      {"ir", "goto", MetaCommand::kGoTo, false, true},
      {"poner", "set", MetaCommand::kSet, false, true},
      {"mover", "move", MetaCommand::kMove, false, true},
      {"otravez", "again", MetaCommand::kAgain, false, true},
      {"estado", "state", MetaCommand::kState, false, true},
  };
  return table;
}

std::string MetaCommandHelp(MetaCommand command) {
  switch (command) {
    case MetaCommand::kUndo:
      return Tr("take back the last turn");
    case MetaCommand::kRedo:
      return Tr("play again a turn taken back");
    case MetaCommand::kSave:
      return Tr("keep the whole game under NAME");
    case MetaCommand::kRestore:
      return Tr("go back to the game kept as NAME");
    case MetaCommand::kDelete:
      return Tr("remove the game kept as NAME");
    case MetaCommand::kSaves:
      return Tr("list the games kept");
    case MetaCommand::kHelp:
      return Tr("this help (F1 too)");
    case MetaCommand::kGoTo:
      return Tr("go at once to a place: /ir N");
    case MetaCommand::kSet:
      return Tr("set a register or a mask: /poner PILA.G 3 7, /poner MASK VALUE");
    case MetaCommand::kMove:
      return Tr("put an object (its number or its name) in a place: /mover OBJECT PLACE");
    case MetaCommand::kAgain:
      return Tr("take back the last turn and type its line again");
    case MetaCommand::kState:
      return Tr("what the last turn changed");
  }
  // Reached only by a value that has no case above; its help is then empty.
  return std::string();
}

// Returns nullopt for a line that is not a command here. An author's command typed without
// `author` gets the same answer as an unknown word, so the caller cannot tell them apart.
std::optional<MetaLine> ParseMetaLine(const Text& raw, bool author) {
  // The line as edited still has its leading blanks; the game's line rule drops them.
  // Ctrl+Z and Ctrl+Y, where the front end takes them, end the line alone.
  if (raw.size() == 1 && raw[0] == static_cast<char>(keys::kCtrlZ)) {
    return MetaLine{MetaCommand::kUndo, std::string()};
  }
  if (raw.size() == 1 && raw[0] == static_cast<char>(keys::kCtrlY)) {
    return MetaLine{MetaCommand::kRedo, std::string()};
  }
  const Text typed = TrimLeft(raw);
  if (typed.empty() || typed[0] != '/') return std::nullopt;
  // For "/guardar  Cueva1" `end` is 8, the word is the 7 characters after the slash, and the name
  // is "Cueva1" once trimmed. A lone "/" gives an empty word, which matches no row.
  const std::size_t end = typed.find(' ', 1);
  const Text word = LowerCase(typed.substr(1, end == Text::npos ? Text::npos : end - 1));
  for (const MetaCommandWords& entry : MetaCommandTable()) {
    if (word != entry.spanish && word != entry.english) continue;
    if (entry.author && !author) return std::nullopt;
    MetaLine line{entry.command, std::string()};
    // Filled for any command, whatever its row says about names: "/ir 12" leaves "12" here. Only
    // the command word is lowercased; these words keep their case.
    if (end != Text::npos) line.name = Trim(typed.substr(end));
    return line;
  }
  return std::nullopt;
}

// Accepts 1 to 32 characters, one byte each in code page 437: ASCII letters and digits, "-", "_",
// and the ranges holding accented letters, with 0xE1 for ß. Spaces, dots and slashes are refused,
// so a name cannot carry a folder or an extension.
bool IsSnapshotName(const Text& name) {
  if (name.empty() || name.size() > 32) return false;
  // Unsigned, because where char is signed the bytes from 0x80 up would be negative and fail their
  // ranges.
  for (unsigned char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5) ||
                    c == 0xE1;
    if (!ok) return false;
  }
  return true;
}

// Builds a lowercase UTF-8 stem, so names that differ only in case share one: "NIÑO" and "niño"
// both give "niño". Ñ is 0xA5 in the game's text, U+00D1 in Unicode, and plus 0x20 becomes U+00F1.
// 0xD7 is left out because it is the multiplication sign, not a capital.
std::string SnapshotFileStem(const Text& name) {
  std::string stem;
  for (unsigned char c : name) {
    char32_t letter = Cp437ToUnicode(c);
    // Latin-1's capitals are their small letters less 0x20, as ASCII's are.
    if ((letter >= U'A' && letter <= U'Z') ||
        (letter >= 0xC0 && letter <= 0xDE && letter != 0xD7)) {
      letter += 0x20;
    }
    AppendUtf8(stem, letter);
  }
  return stem;
}

HelpSection MetaCommandsHelp(bool author) {
  HelpSection section{Tr("Candil's commands (the game never sees them):"), {}};
  for (const MetaCommandWords& entry : MetaCommandTable()) {
    // Leaves out the rows ParseMetaLine would refuse for the same `author`, so the help shows only
    // commands that work.
    if (entry.author && !author) continue;
    std::string words = std::string("/") + entry.spanish + " (/" + entry.english + ")";
    if (entry.takes_name) words += " " + Tr("NAME");
    section.entries.push_back({words, MetaCommandHelp(entry.command)});
  }
  return section;
}

}  // namespace candil
