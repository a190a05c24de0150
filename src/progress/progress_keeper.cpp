#include "progress/progress_keeper.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "console/player_input.h"
#include "core/errors.h"
#include "core/own_messages.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAutosaveName = "autosave.snapshot";
constexpr const char* kPreviousAutosaveName = "autosave-previous.snapshot";
constexpr const char* kNamedFolder = "snapshots";
constexpr const char* kNamedSuffix = ".snapshot";

std::optional<std::string> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string LocalTime(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (localtime_r(&time, &parts) == nullptr) return "?";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return text;
}

// What the failure of a write was, in the old runtime's words ("Disk full").
std::string WhyNot(const std::exception& e) {
  if (const auto* error = dynamic_cast<const RunTimeError*>(&e)) return ErrorText(error->code());
  if (const auto* error = dynamic_cast<const fs::filesystem_error*>(&e)) {
    return error->code().message();
  }
  return e.what();
}

void WriteInto(const fs::path& path, std::string_view bytes, bool sync) {
  fs::create_directories(path.parent_path());
  ReplaceFileAtomically(path, bytes, sync);
}

}  // namespace

std::string GameIdentity(const GameFolder& folder) {
  // base.i's length and checksum: another base.i has other tables for the same names.
  std::string identity = "base.i";
  try {
    // Read through the game folder, as the game reads it: base.i may be in an archive,
    // or a FIFO that a read by path would wait on forever.
    if (std::unique_ptr<SourceFile> base = folder.OpenForReading("base.i")) {
      const std::string bytes = base->ReadAll();
      identity += " " + std::to_string(bytes.size()) + " " + std::to_string(Crc32(bytes));
    }
  } catch (const RunTimeError&) {
    // No base.i: the game will not start, and no snapshot will be taken.
  }
  return identity;
}

fs::path AutosavePath(const fs::path& folder) { return folder / kAutosaveName; }

fs::path NamedSnapshotPath(const fs::path& folder, const std::string& name) {
  return folder / kNamedFolder / (LowerCase(name) + kNamedSuffix);
}

ProgressKeeper::ProgressKeeper(ProgressSettings settings)
    : settings_(std::move(settings)), ring_(settings_.undo_depth) {}

ProgressKeeper::~ProgressKeeper() {
  if (game_ == nullptr || game_ended_) return;
  try {
    WriteAutosave(*game_, /*at_exit=*/true);
  } catch (...) {
    // Nothing may escape the end of the program; the notice has been given.
  }
}

void ProgressKeeper::Tell(const std::string& message) {
  if (game_ != nullptr) game_->frontend.Notice(message);
}

bool ProgressKeeper::HasAutosave() const {
  std::error_code ec;
  return settings_.autosave && !settings_.folder.empty() &&
         fs::is_regular_file(AutosavePath(settings_.folder), ec);
}

std::optional<SnapshotFile> ProgressKeeper::ReadSnapshotFile(Game& game, const fs::path& path,
                                                             const std::string& refused_pattern) {
  game_ = &game;
  const std::optional<std::string> bytes = ReadBytes(path);
  try {
    if (!bytes) throw SnapshotDamaged(Tr("The snapshot cannot be read."));
    SnapshotFile file = DecodeSnapshotFile(*bytes);
    if (file.header.identity != settings_.identity) {
      throw SnapshotDamaged(Tr("The snapshot belongs to another game or another version of it."));
    }
    return file;
  } catch (const SnapshotDamaged& e) {
    Tell(Fill(refused_pattern, {e.what()}));
    return std::nullopt;
  }
}

bool ProgressKeeper::Resume(Game& game) {
  std::optional<SnapshotFile> file = ReadSnapshotFile(
      game, AutosavePath(settings_.folder), Tr("The game cannot go on where it was left: {}"));
  if (!file) return false;
  try {
    RestoreSnapshot(game, file->state);
  } catch (const SnapshotDamaged& e) {
    Tell(Fill(Tr("The game cannot go on where it was left: {}"), {e.what()}));
    return false;
  }
  ring_.Push(CaptureSnapshot(game));
  written_chunks_ = ring_.Current()->chunks;
  kept_previous_ = true;  // the autosave there is this run's own now
  at_restored_prompt_ = true;
  return true;
}

void ProgressKeeper::GameEnded() {
  game_ended_ = true;
  if (settings_.folder.empty() || !settings_.autosave) return;
  std::error_code ec;
  fs::remove(AutosavePath(settings_.folder), ec);
}

std::string ProgressKeeper::FileBytes(const Snapshot& snapshot) const {
  return EncodeSnapshotFile(snapshot,
                            SnapshotFileHeader{settings_.identity, snapshot.location_words,
                                               static_cast<int64_t>(std::time(nullptr))});
}

void ProgressKeeper::WriteAutosave(Game& game, bool at_exit) {
  game_ = &game;
  if (settings_.folder.empty() || !settings_.autosave) return;
  const Snapshot* current = ring_.Current();
  if (current == nullptr) return;
  const fs::path path = AutosavePath(settings_.folder);
  const auto now = std::chrono::steady_clock::now();
  if (current->chunks == written_chunks_) {
    // The same state as on the disk (a turn that changed nothing).
    if (at_exit && sync_pending_) SyncToDisk(path);
    return;
  }
  if (!at_exit && current->size() > settings_.large_snapshot &&
      now - last_write_ < settings_.large_interval) {
    return;  // written at the next prompt past the interval, or at the end
  }
  const bool sync = at_exit || now - last_sync_ >= settings_.sync_interval;
  try {
    if (!kept_previous_) {
      // A run that started anew keeps the progress it is about to replace, once.
      kept_previous_ = true;
      std::error_code ec;
      if (fs::is_regular_file(path, ec)) {
        fs::rename(path, settings_.folder / kPreviousAutosaveName, ec);
      }
    }
    WriteInto(path, FileBytes(*current), sync);
    written_chunks_ = current->chunks;
    last_write_ = now;
    if (sync) last_sync_ = now;
    sync_pending_ = !sync;
    if (failing_) Tell(Tr("The game is saved automatically again."));
    failing_ = false;
  } catch (const std::exception& e) {
    // The game goes on; the autosave written before stays as it was.
    if (!failing_) {
      Tell(Fill(Tr("The game cannot be saved automatically ({}); it goes on."), {WhyNot(e)}));
    }
    failing_ = true;
  }
}

Text ProgressKeeper::ReadPromptLine(Game& game) {
  game_ = &game;
  if (!at_restored_prompt_) {
    ring_.Push(CaptureSnapshot(game, ring_.Current()));
    WriteAutosave(game, /*at_exit=*/false);
  }
  at_restored_prompt_ = false;
  for (;;) {
    std::optional<MetaLine> command;
    // Only this line read takes Ctrl+Z and Ctrl+Y; every other read gets its keys as ever.
    const ReadLineResult line = LineInputUnlessClaimed(
        game.screen, game.frontend, game.history,
        [&](const Text& raw) {
          if (settings_.commands) command = ParseMetaLine(raw);
          return command.has_value();
        },
        /*undo_keys=*/settings_.commands);
    if (!line.claimed) return line.text;
    Perform(game, *command);
    // Back to the prompt as it stood (or as undo, redo or a restore left it): the
    // command's own line is no part of the game's screen.
    RestoreSnapshot(game, *ring_.Current());
  }
}

void ProgressKeeper::Perform(Game& game, const MetaLine& line) {
  switch (line.command) {
    case MetaCommand::kUndo:
      Tell(ring_.Undo() ? Tr("Turn taken back.") : Tr("There is nothing to undo."));
      WriteAutosave(game, false);
      return;
    case MetaCommand::kRedo:
      Tell(ring_.Redo() ? Tr("Turn played again.") : Tr("There is nothing to redo."));
      WriteAutosave(game, false);
      return;
    case MetaCommand::kSave:
    case MetaCommand::kRestore:
      if (!IsSnapshotName(line.name)) {
        Tell(Tr("A name is needed: 1 to 32 letters, digits, \"-\" or \"_\"."));
      } else if (settings_.folder.empty()) {
        Tell(Tr("No folder for Candil's files: games cannot be kept."));
      } else if (line.command == MetaCommand::kSave) {
        Save(game, line.name);
      } else {
        Restore(game, line);
      }
      return;
    case MetaCommand::kSaves:
      ListSaves(game);
      return;
    case MetaCommand::kHelp:
      Help(game);
      return;
  }
}

void ProgressKeeper::Save(Game&, const std::string& name) {
  try {
    WriteInto(NamedSnapshotPath(settings_.folder, name), FileBytes(*ring_.Current()), true);
    Tell(Fill(Tr("Game kept as {}."), {name}));
  } catch (const std::exception& e) {
    Tell(Fill(Tr("The game cannot be kept as {} ({})."), {name, WhyNot(e)}));
  }
}

void ProgressKeeper::Restore(Game& game, const MetaLine& line) {
  const fs::path path = NamedSnapshotPath(settings_.folder, line.name);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    Tell(Fill(Tr("No game is kept as {}."), {line.name}));
    return;
  }
  std::optional<SnapshotFile> file =
      ReadSnapshotFile(game, path, Tr("The game cannot be restored: {}"));
  if (!file) return;
  try {
    RestoreSnapshot(game, file->state);
  } catch (const SnapshotDamaged& e) {
    Tell(Fill(Tr("The game cannot be restored: {}"), {e.what()}));
    return;
  }
  // A turn of its own, so that /deshacer goes back to before it.
  ring_.Push(CaptureSnapshot(game, ring_.Current()));
  WriteAutosave(game, false);
  Tell(Fill(Tr("Back to the game kept as {}."), {line.name}));
}

void ProgressKeeper::ListSaves(Game&) {
  const fs::path folder = settings_.folder / kNamedFolder;
  std::vector<fs::path> paths;
  std::error_code ec;
  if (!settings_.folder.empty()) {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == kNamedSuffix) paths.push_back(it->path());
    }
  }
  std::sort(paths.begin(), paths.end());
  if (paths.empty()) {
    Tell(Tr("No games are kept yet; /guardar NAME keeps one."));
    return;
  }
  for (const fs::path& path : paths) {
    const std::string name = path.stem().string();
    std::string about;
    try {
      const std::optional<std::string> bytes = ReadBytes(path);
      if (!bytes) throw SnapshotDamaged(Tr("The snapshot cannot be read."));
      const SnapshotFile file = DecodeSnapshotFile(*bytes);
      about = LocalTime(file.header.taken_at) + "  " + file.header.location_words;
      if (file.header.identity != settings_.identity) about += "  " + Tr("(another game)");
    } catch (const SnapshotDamaged& e) {
      about = e.what();
    }
    Tell(name + "  " + about);
  }
}

void ProgressKeeper::Help(Game&) {
  Tell(Tr("Candil's commands (the game never sees them):"));
  for (const MetaCommandWords& entry : MetaCommandTable()) {
    std::string words = std::string("/") + entry.spanish + " (/" + entry.english + ")";
    if (entry.takes_name) words += " " + Tr("NAME");
    Tell(words + ": " + MetaCommandHelp(entry.command));
  }
}

}  // namespace candil
