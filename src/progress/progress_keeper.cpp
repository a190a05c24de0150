#include "progress/progress_keeper.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <map>
#include <random>
#include <system_error>
#include <vector>

#include "console/cp437.h"
#include "console/player_input.h"
#include "core/errors.h"
#include "core/own_messages.h"
#include "progress/journal.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAutosaveName = "autosave.snapshot";
constexpr const char* kJournalName = "autosave.journal";
constexpr const char* kSetAsideStem = "autosave-previous";
constexpr const char* kNamedFolder = "snapshots";
constexpr const char* kNamedSuffix = ".snapshot";

std::string LocalTime(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (localtime_r(&time, &parts) == nullptr) return "?";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return text;
}

// What the failure of a write was, in the old runtime's words ("Disk full").
// A kept game's name in a notice: as typed, in UTF-8.
std::string Shown(const Text& name) { return Cp437ToUtf8(name, false); }

std::string WhyNot(const std::exception& e) {
  if (const auto* error = dynamic_cast<const RunTimeError*>(&e)) return ErrorText(error->code());
  if (const auto* error = dynamic_cast<const std::system_error*>(&e)) {
    return error->code().message();
  }
  return e.what();
}

// A journal key no earlier autosave of the folder had: a stale journal left beside a
// newer snapshot (a crash between the two writes) must never be taken for its own.
uint64_t NewJournalKey() {
  std::random_device random;
  uint64_t key = 0;
  while (key == 0) key = (static_cast<uint64_t>(random()) << 32) ^ random();
  return key;
}

// The "<sha256>  <name>" lines of a manifest, by name.
std::map<std::string, std::string> ManifestLines(std::string_view manifest) {
  std::map<std::string, std::string> lines;
  while (!manifest.empty()) {
    const std::size_t end = std::min(manifest.find('\n'), manifest.size());
    const std::string_view line = manifest.substr(0, end);
    manifest.remove_prefix(std::min(end + 1, manifest.size()));
    const std::size_t gap = line.find("  ");
    if (gap == std::string_view::npos) continue;
    lines[std::string(line.substr(gap + 2))] = std::string(line.substr(0, gap));
  }
  return lines;
}

}  // namespace

std::vector<std::string> ChangedGameFiles(std::string_view recorded, std::string_view current) {
  const std::map<std::string, std::string> before = ManifestLines(recorded);
  const std::map<std::string, std::string> now = ManifestLines(current);
  std::vector<std::string> changed;
  for (const auto& [name, hash] : before) {
    const auto found = now.find(name);
    if (found == now.end() || found->second != hash) changed.push_back(name);
  }
  for (const auto& [name, hash] : now) {
    if (before.count(name) == 0) changed.push_back(name);
  }
  std::sort(changed.begin(), changed.end());
  return changed;
}

bool SameGameIdentity(std::string_view a, std::string_view b) {
  // The id's name part is the folder's or the archive's name: the same game copied
  // under another name, or carried to another computer, is still the same game.
  auto without_name = [](std::string_view identity) {
    const std::size_t id_end = std::min(identity.find(' '), identity.size());
    const std::size_t dash = identity.substr(0, id_end).rfind('-');
    return dash == std::string_view::npos ? identity : identity.substr(dash + 1);
  };
  return without_name(a) == without_name(b);
}

std::string GameIdentity(const FileTable& files) {
  // base.i's length and checksum: another base.i has other tables for the same names.
  std::string identity = "base.i";
  try {
    const auto add = [&identity](const std::string& bytes) {
      identity += " " + std::to_string(bytes.size()) + " " + std::to_string(Crc32(bytes));
    };
    // The bytes the game's id was read from, when the table holds them still; else read
    // through the game folder, as the game reads it: base.i may be in an archive, or a
    // FIFO that a read by path would wait on forever.
    if (std::shared_ptr<const std::string> held = files.HeldBytes("base.i")) {
      add(*held);
    } else if (std::unique_ptr<SourceFile> base = files.folder().OpenForReading("base.i")) {
      add(base->ReadAll());
    }
  } catch (const RunTimeError&) {
    // No base.i: the game will not start, and no snapshot will be taken.
  }
  return identity;
}

std::string SnapshotIdentity(std::string_view game_id, const FileTable& files) {
  return std::string(game_id) + " " + GameIdentity(files);
}

std::string SnapshotIdentity(std::string_view game_id, const GameFolder& folder) {
  return SnapshotIdentity(game_id, FileTable{folder});
}

fs::path AutosavePath(const fs::path& folder) { return folder / kAutosaveName; }

fs::path JournalPath(const fs::path& folder) { return folder / kJournalName; }

fs::path SetAsidePath(const fs::path& folder, int newest_first) {
  std::string name = kSetAsideStem;
  if (newest_first > 1) name += "-" + std::to_string(newest_first);
  return folder / (name + kNamedSuffix);
}

std::string SetAsideName(int newest_first) {
  return newest_first == 1 ? "anterior" : "anterior-" + std::to_string(newest_first);
}

fs::path NamedSnapshotPath(const fs::path& folder, const Text& name) {
  const std::string stem = SnapshotFileStem(name);
  for (int n = 1; n <= kSetAsideAutosaves; ++n) {
    if (stem == SetAsideName(n)) return SetAsidePath(folder, n);
  }
  return folder / kNamedFolder / (stem + kNamedSuffix);
}

ProgressKeeper::ProgressKeeper(ProgressSettings settings)
    : settings_(std::move(settings)),
      disk_(settings_.disk ? settings_.disk : std::shared_ptr<ProgressDisk>(MakeHostDisk())),
      ring_(settings_.undo_depth) {}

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
  return settings_.autosave && !settings_.folder.empty() &&
         disk_->IsFile(AutosavePath(settings_.folder));
}

std::optional<SnapshotFile> ProgressKeeper::ReadSnapshotFile(Game& game, const fs::path& path,
                                                             const std::string& refused_pattern) {
  game_ = &game;
  const std::optional<std::string> bytes = disk_->Read(path);
  try {
    if (!bytes) throw SnapshotDamaged(Fill(Tr("{} cannot be read."), {path.string()}));
    SnapshotFile file = DecodeSnapshotFile(*bytes);
    if (!SameGameIdentity(file.header.identity, settings_.identity)) {
      throw SnapshotDamaged(Tr("The snapshot belongs to another game or another version of it."));
    }
    return file;
  } catch (const SnapshotDamaged& e) {
    Tell(Fill(refused_pattern, {e.what()}));
    return std::nullopt;
  }
}

bool ProgressKeeper::Resume(Game& game) {
  const std::string refused = Tr("The game cannot go on where it was left: {}");
  std::optional<SnapshotFile> file =
      ReadSnapshotFile(game, AutosavePath(settings_.folder), refused);
  if (!file) return false;
  ChunkList chunks = ChunksOf(*file);
  JournalReplay replay;
  const std::optional<std::string> journal = disk_->Read(JournalPath(settings_.folder));
  if (journal && file->header.journal_key != 0) {
    replay = ReplayJournal(*journal, file->header.journal_key, chunks);
  }
  try {
    RestoreSnapshot(game, JoinChunks(chunks));
  } catch (const SnapshotDamaged& e) {
    Tell(Fill(refused, {e.what()}));
    return false;
  }
  game.screen.TellTakenBack();
  ring_.Push(CaptureSnapshot(game));
  written_chunks_ = ring_.Current()->chunks;
  on_disk_ = true;
  kept_previous_ = true;  // the autosave there is this run's own now
  at_restored_prompt_ = true;
  journal_key_ = file->header.journal_key;
  journal_bytes_ = replay.follows ? replay.sound_end : 0;
  // The records to come name chunks by their place: only a state cut where this
  // Candil cuts it (not a file of the first format, nor of a build that cuts otherwise)
  // can take them.
  must_compact_ = journal_key_ == 0 || written_chunks_.size() != chunks.size();
  for (std::size_t i = 0; !must_compact_ && i < chunks.size(); ++i) {
    must_compact_ = chunks[i]->size() != written_chunks_[i]->size();
  }
  if (!must_compact_ && replay.follows && journal && replay.sound_end < journal->size()) {
    // A record torn by the crash: what follows must not come after it.
    try {
      disk_->Truncate(JournalPath(settings_.folder), replay.sound_end);
    } catch (const std::exception&) {
      must_compact_ = true;
    }
  }
  return true;
}

std::vector<std::string> ProgressKeeper::AutosaveGameFilesChanged() const {
  if (settings_.game_files.empty() || settings_.folder.empty()) return {};
  const std::optional<std::string> bytes = disk_->Read(AutosavePath(settings_.folder));
  if (!bytes) return {};
  try {
    // Only the header: Resume checks the whole when it reads it.
    const SnapshotFileHeader header = DecodeSnapshotHeader(*bytes);
    if (header.game_files.empty()) return {};  // taken before files were recorded
    return ChangedGameFiles(header.game_files, settings_.game_files);
  } catch (const SnapshotDamaged&) {
    return {};  // Resume says what is wrong with it
  }
}

void ProgressKeeper::GameEnded() {
  game_ended_ = true;
  if (settings_.folder.empty() || !settings_.autosave) return;
  try {
    disk_->Remove(JournalPath(settings_.folder));
    disk_->Remove(AutosavePath(settings_.folder));
  } catch (const std::exception&) {
    // Left behind: the next start offers to go on with it, as after any end.
  }
}

SnapshotFileHeader ProgressKeeper::HeaderFor(const Snapshot& snapshot, uint64_t journal_key) const {
  return SnapshotFileHeader{settings_.identity, snapshot.location_words,
                            static_cast<int64_t>(std::time(nullptr)), journal_key,
                            settings_.game_files};
}

void ProgressKeeper::SetAsideEarlierAutosave() {
  const fs::path& folder = settings_.folder;
  const std::optional<std::string> bytes = disk_->Read(AutosavePath(folder));
  if (bytes) {
    // Kept whole, its journal folded in, so that it can be loaded as any kept game; a
    // file that cannot be read so is kept as it is, for whoever wants to look at it.
    std::string kept = *bytes;
    try {
      const SnapshotFile file = DecodeSnapshotFile(*bytes);
      ChunkList chunks = ChunksOf(file);
      if (const std::optional<std::string> journal = disk_->Read(JournalPath(folder))) {
        ReplayJournal(*journal, file.header.journal_key, chunks);
      }
      SnapshotFileHeader header = file.header;
      header.journal_key = 0;
      kept = EncodeSnapshotFile(Snapshot{chunks, header.location_words, 0, 0}, header);
    } catch (const SnapshotDamaged&) {
    }
    for (int n = kSetAsideAutosaves; n > 1; --n) {
      if (disk_->IsFile(SetAsidePath(folder, n - 1))) {
        disk_->Rename(SetAsidePath(folder, n - 1), SetAsidePath(folder, n));
      }
    }
    disk_->Replace(SetAsidePath(folder, 1), kept, false);
  }
  disk_->Remove(JournalPath(folder));
}

void ProgressKeeper::Compact(const Snapshot& current, bool sync, bool at_exit) {
  const fs::path& folder = settings_.folder;
  if (!kept_previous_) {
    // A run that started anew keeps the progress it is about to replace.
    SetAsideEarlierAutosave();
    kept_previous_ = true;
  }
  const uint64_t key = at_exit ? 0 : NewJournalKey();
  disk_->Replace(AutosavePath(folder), EncodeSnapshotFile(current, HeaderFor(current, key)), sync);
  on_disk_ = true;
  journal_key_ = key;
  written_chunks_ = current.chunks;
  if (at_exit) {
    // One file at rest: nothing of the journal is needed any more.
    disk_->Remove(JournalPath(folder));
    journal_bytes_ = 0;
  } else {
    const std::string header = EncodeJournalHeader(key);
    disk_->Replace(JournalPath(folder), header, sync);
    journal_bytes_ = header.size();
  }
  must_compact_ = false;
}

void ProgressKeeper::AppendToJournal(const Snapshot& current, bool sync) {
  const fs::path path = JournalPath(settings_.folder);
  const std::string record =
      EncodeJournalRecord(current.chunks, written_chunks_, static_cast<int64_t>(std::time(nullptr)),
                          current.location_words);
  try {
    disk_->Append(path, record);
    if (sync) disk_->Sync(path);
  } catch (...) {
    // Part of the record may have reached the file: nothing may follow it.
    must_compact_ = true;
    throw;
  }
  journal_bytes_ += record.size();
  written_chunks_ = current.chunks;
}

void ProgressKeeper::WriteAutosave(Game& game, bool at_exit) {
  game_ = &game;
  if (settings_.folder.empty() || !settings_.autosave) return;
  const Snapshot* current = ring_.Current();
  if (current == nullptr) return;
  const auto now = std::chrono::steady_clock::now();
  const bool sync = at_exit || now - last_sync_ >= settings_.sync_interval;
  const bool unchanged = current->chunks == written_chunks_;
  try {
    if (unchanged && (!at_exit || !on_disk_ || journal_bytes_ == 0)) {
      // The same state as on the disk (a turn that changed nothing), or still the state
      // a fresh game started at, which there is nothing to lose of yet.
      if (at_exit && sync_pending_) {
        disk_->Sync(journal_bytes_ > 0 ? JournalPath(settings_.folder)
                                       : AutosavePath(settings_.folder));
      }
      return;
    }
    const bool append = on_disk_ && !at_exit && !must_compact_ && journal_bytes_ > 0 &&
                        current->chunks.size() == written_chunks_.size() &&
                        journal_bytes_ < std::max(settings_.compact_bytes, current->size());
    if (append) {
      AppendToJournal(*current, sync);
    } else {
      Compact(*current, sync, at_exit);
    }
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
    const bool first = ring_.Current() == nullptr;
    ring_.Push(CaptureSnapshot(game, ring_.Current()));
    // The first prompt of a fresh game: nothing to lose yet, nothing written.
    if (first && !on_disk_) written_chunks_ = ring_.Current()->chunks;
    WriteAutosave(game, /*at_exit=*/false);
    line_to_retype_ = line_given_;
  } else {
    line_to_retype_.reset();
  }
  line_given_.reset();
  if (settings_.author) NoteChanges(game, /*tell=*/false);
  at_restored_prompt_ = false;
  for (const std::function<void()>& hook : prompt_hooks_) hook();
  const HelpMaker help = [this, &game] { return HelpSections(game); };
  for (;;) {
    std::optional<MetaLine> command;
    Text typed;
    // Only this line read takes Ctrl+Z, Ctrl+Y and F1; every other read gets its keys as
    // ever, F1 included, which a game's key read may want.
    const ReadLineResult line = LineInputUnlessClaimed(
        game.screen, game.frontend, game.history,
        [&](const Text& raw) {
          typed = raw;
          if (settings_.commands) command = ParseMetaLine(raw, settings_.author);
          return command.has_value();
        },
        /*undo_keys=*/settings_.commands, &help);
    if (!line.claimed) {
      line_given_ = TypedLine{typed, line.text};
      return line.text;
    }
    if (command->command == MetaCommand::kAgain) {
      if (std::optional<Text> again = TypeAgain(game)) return *again;
    }
    const bool moved = command->command != MetaCommand::kAgain && Perform(game, *command);
    // Back to the prompt as it stood (or as undo, redo or a restore left it): the
    // command's own line is no part of the game's screen.
    RestoreSnapshot(game, *ring_.Current());
    ring_.CurrentRestored();
    if (moved) {
      game.screen.TellTakenBack();
      line_to_retype_.reset();
      if (settings_.author) {
        NoteChanges(game, command->command == MetaCommand::kGoTo ||
                              command->command == MetaCommand::kSet ||
                              command->command == MetaCommand::kMove);
      }
    }
  }
}

std::optional<Text> ProgressKeeper::TypeAgain(Game& game) {
  if (!line_to_retype_ || ring_.undo_steps() == 0) {
    Tell(Tr("There is no line to type again: the last turn was no line of the game's."));
    return std::nullopt;
  }
  const TypedLine again = *line_to_retype_;
  ring_.Undo();
  RestoreSnapshot(game, *ring_.Current());
  ring_.CurrentRestored();
  game.screen.TellTakenBack();
  WriteAutosave(game, false);
  // What the turn played again changes is counted from here, not from before the undo.
  shown_facts_ = FactsOf(game.world);
  // Echoed after the prompt as the line editor would have left it.
  game.screen.Put(again.typed);
  game.screen.NewLine();
  game.frontend.LineDone(again.typed);
  line_given_ = again;
  return again.line;
}

void ProgressKeeper::NoteChanges(Game& game, bool tell) {
  WorldFacts facts = FactsOf(game.world);
  if (shown_facts_) {
    last_changes_ = ChangesBetween(*shown_facts_, facts);
    for (const auto& hook : change_hooks_) hook(last_changes_);
    if (tell) {
      for (const std::string& line : DescribeChanges(last_changes_)) Tell(line);
    }
  }
  shown_facts_ = std::move(facts);
}

bool ProgressKeeper::PerformAuthorChange(Game& game, const MetaLine& line) {
  // From the prompt as it stood: the command's own line is no part of the game's screen.
  RestoreSnapshot(game, *ring_.Current());
  ring_.CurrentRestored();
  std::optional<std::string> refused;
  try {
    switch (line.command) {
      case MetaCommand::kGoTo:
        refused = GoToPlace(game, line.name);
        if (!refused && settings_.show_place) settings_.show_place(game);
        break;
      case MetaCommand::kSet:
        refused = SetRegisterOrMask(game, line.name);
        break;
      default:
        refused = MoveObject(game, line.name);
        break;
    }
  } catch (const RunTimeError& e) {
    // An index outside its table, a number too large for its cell: the game's own
    // error, but only the command fails. The prompt's snapshot puts back anything done.
    refused = ErrorText(e.code());
  }
  if (refused) {
    Tell(*refused);
    return false;
  }
  // A turn of its own, so that /deshacer takes it back.
  ring_.Push(CaptureSnapshot(game, ring_.Current()));
  WriteAutosave(game, false);
  return true;
}

bool ProgressKeeper::Perform(Game& game, const MetaLine& line) {
  switch (line.command) {
    case MetaCommand::kUndo: {
      const bool undone = ring_.Undo();
      Tell(undone ? Tr("Turn taken back.") : Tr("There is nothing to undo."));
      WriteAutosave(game, false);
      return undone;
    }
    case MetaCommand::kRedo: {
      const bool redone = ring_.Redo();
      Tell(redone ? Tr("Turn played again.") : Tr("There is nothing to redo."));
      WriteAutosave(game, false);
      return redone;
    }
    case MetaCommand::kSave:
    case MetaCommand::kRestore:
    case MetaCommand::kDelete:
      if (!IsSnapshotName(line.name)) {
        Tell(Tr("A name is needed: 1 to 32 letters, digits, \"-\" or \"_\"."));
      } else if (settings_.folder.empty()) {
        Tell(Tr("No folder for Candil's files: games cannot be kept."));
      } else if (line.command == MetaCommand::kSave &&
                 NamedSnapshotPath(settings_.folder, line.name).parent_path() == settings_.folder) {
        Tell(Fill(Tr("{} is the name of an autosave set aside: choose another."),
                  {Shown(line.name)}));
      } else if (line.command == MetaCommand::kSave) {
        Save(game, line);
      } else if (line.command == MetaCommand::kDelete) {
        Delete(line);
      } else {
        return Restore(game, line);
      }
      return false;
    case MetaCommand::kSaves:
      ListSaves(game);
      return false;
    case MetaCommand::kHelp:
      Help(game);
      return false;
    case MetaCommand::kGoTo:
    case MetaCommand::kSet:
    case MetaCommand::kMove:
      return PerformAuthorChange(game, line);
    case MetaCommand::kState:
      for (const std::string& text : DescribeChanges(last_changes_)) Tell(text);
      return false;
    case MetaCommand::kAgain:
      return false;  // the line read plays it: it gives a line to the game
  }
  return false;
}

void ProgressKeeper::Save(Game& game, const MetaLine& line) {
  const std::string name = Shown(line.name);
  const fs::path path = NamedSnapshotPath(settings_.folder, line.name);
  if (disk_->IsFile(path)) {
    // A name typed again by mistake would lose the game kept under it; with nobody to
    // ask, the kept game stays.
    const bool replace =
        game.frontend.Interactive() &&
        game.frontend.Confirm(game.screen,
                              Fill(Tr("A game is kept as {} already. Replace it?"), {name}));
    if (!replace) {
      Tell(Fill(Tr("The game kept as {} stays as it was; /borrar {} removes it."), {name, name}));
      return;
    }
  }
  try {
    const Snapshot& current = *ring_.Current();
    disk_->Replace(path, EncodeSnapshotFile(current, HeaderFor(current, 0)), true);
    Tell(Fill(Tr("Game kept as {}."), {name}));
  } catch (const std::exception& e) {
    Tell(Fill(Tr("The game cannot be kept as {} ({})."), {name, WhyNot(e)}));
  }
}

void ProgressKeeper::Delete(const MetaLine& line) {
  const std::string name = Shown(line.name);
  const fs::path path = NamedSnapshotPath(settings_.folder, line.name);
  if (!disk_->IsFile(path)) {
    Tell(Fill(Tr("No game is kept as {}."), {name}));
    return;
  }
  try {
    disk_->Remove(path);
    Tell(Fill(Tr("The game kept as {} is removed."), {name}));
  } catch (const std::exception& e) {
    Tell(Fill(Tr("The game kept as {} cannot be removed ({})."), {name, WhyNot(e)}));
  }
}

bool ProgressKeeper::Restore(Game& game, const MetaLine& line) {
  const fs::path path = NamedSnapshotPath(settings_.folder, line.name);
  if (!disk_->IsFile(path)) {
    Tell(Fill(Tr("No game is kept as {}."), {Shown(line.name)}));
    return false;
  }
  std::optional<SnapshotFile> file =
      ReadSnapshotFile(game, path, Tr("The game cannot be restored: {}"));
  if (!file) return false;
  try {
    RestoreSnapshot(game, file->state);
  } catch (const SnapshotDamaged& e) {
    Tell(Fill(Tr("The game cannot be restored: {}"), {e.what()}));
    return false;
  }
  // A turn of its own, so that /deshacer goes back to before it.
  ring_.Push(CaptureSnapshot(game, ring_.Current()));
  WriteAutosave(game, false);
  Tell(Fill(Tr("Back to the game kept as {}."), {Shown(line.name)}));
  return true;
}

void ProgressKeeper::ListSaves(Game&) {
  // The kept games by name, then the autosaves a fresh start set aside, newest first.
  std::vector<std::pair<std::string, fs::path>> listed;
  if (!settings_.folder.empty()) {
    const fs::path folder = settings_.folder / kNamedFolder;
    for (const std::string& name : disk_->List(folder)) {
      const fs::path path = folder / name;
      if (path.extension() == kNamedSuffix) listed.emplace_back(path.stem().string(), path);
    }
    for (int n = 1; n <= kSetAsideAutosaves; ++n) {
      const fs::path path = SetAsidePath(settings_.folder, n);
      if (disk_->IsFile(path)) listed.emplace_back(SetAsideName(n), path);
    }
  }
  if (listed.empty()) {
    Tell(Tr("No games are kept yet; /guardar NAME keeps one."));
    return;
  }
  for (const auto& [name, path] : listed) {
    std::string about;
    try {
      const std::optional<std::string> bytes = disk_->Read(path);
      if (!bytes) throw SnapshotDamaged(Tr("The snapshot cannot be read."));
      const SnapshotFile file = DecodeSnapshotFile(*bytes);
      about = LocalTime(file.header.taken_at) + "  " + file.header.location_words;
      if (!SameGameIdentity(file.header.identity, settings_.identity))
        about += "  " + Tr("(another game)");
    } catch (const SnapshotDamaged& e) {
      about = e.what();
    }
    if (path.parent_path() == settings_.folder) about += "  " + Tr("(an autosave set aside)");
    Tell(name + "  " + about);
  }
}

std::vector<HelpSection> ProgressKeeper::HelpSections(Game& game) const {
  std::vector<HelpSection> sections =
      PromptKeysHelp(settings_.commands && game.frontend.capabilities().undo_keys);
  if (settings_.commands) sections.push_back(MetaCommandsHelp(settings_.author));
  return sections;
}

void ProgressKeeper::Help(Game& game) {
  // Where lines are edited on a screen, the same page as F1; a stream of lines (plain
  // mode, a screen reader's way) gets the commands as lines of text, and so does a front
  // end that tells screen readers what is written (the page, --speech): a page drawn
  // over the screen would be lost on them.
  const Capabilities can = game.frontend.capabilities();
  if (can.whole_lines == nullptr && can.scrollback && !can.speech) {
    ShowHelpPage(game.frontend, game.screen, HelpSections(game));
    return;
  }
  const HelpSection commands = MetaCommandsHelp(settings_.author);
  Tell(commands.heading);
  for (const HelpEntry& entry : commands.entries) Tell(entry.keys + ": " + entry.what);
}

}  // namespace candil
