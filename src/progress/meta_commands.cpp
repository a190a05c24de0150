#include "progress/meta_commands.h"

#include <initializer_list>

namespace candil {

const std::initializer_list<MetaCommandWords>& MetaCommandTable() {
  static const std::initializer_list<MetaCommandWords> table = {
      {"deshacer", "undo", MetaCommand::kUndo, false, "take back the last turn"},
      {"rehacer", "redo", MetaCommand::kRedo, false, "play again a turn taken back"},
      {"guardar", "save", MetaCommand::kSave, true, "keep the whole game under NAME"},
      {"cargar", "restore", MetaCommand::kRestore, true, "go back to the game kept as NAME"},
      {"partidas", "saves", MetaCommand::kSaves, false, "list the games kept"},
      {"ayuda", "help", MetaCommand::kHelp, false, "these lines"},
  };
  return table;
}

std::optional<MetaLine> ParseMetaLine(const Text& typed) {
  if (typed.empty() || typed[0] != '/') return std::nullopt;
  const std::size_t end = typed.find(' ', 1);
  const Text word = LowerCase(typed.substr(1, end == Text::npos ? Text::npos : end - 1));
  for (const MetaCommandWords& entry : MetaCommandTable()) {
    if (word != entry.spanish && word != entry.english) continue;
    MetaLine line{entry.command, std::string()};
    if (end != Text::npos) line.name = Trim(typed.substr(end));
    return line;
  }
  return std::nullopt;
}

bool IsSnapshotName(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  for (unsigned char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace candil
