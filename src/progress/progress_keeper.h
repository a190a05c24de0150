#pragma once
// Keeps the player's progress around the old game, which goes on exactly as before:
// a snapshot at every prompt for undo and redo, the autosave written beside the game
// so that nothing but the turn being played is ever lost, the named snapshots, and
// Candil's own "/" commands that reach them. It is the turn loop's prompt line reader.
//
// The autosave is a whole snapshot and a journal after it: each prompt appends the
// chunks of the state that changed since the last, and now and then (when the journal
// outgrows the snapshot, and at a clean exit) the two are written again as one
// snapshot. A crash at any moment leaves the last complete record; the torn one after
// it is dropped when the game goes on.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "progress/author_console.h"
#include "progress/meta_commands.h"
#include "progress/progress_disk.h"
#include "progress/snapshot_file.h"
#include "progress/undo_ring.h"
#include "script/game.h"

namespace candil {

struct ProgressSettings {
  // Candil's own files for this game (autosave, named snapshots); empty: none on disk.
  std::filesystem::path folder;
  std::string identity;  // GameIdentity of the game being played
  bool commands = true;  // the "/" commands (off with --no-meta)
  bool author = false;   // the author's console's commands too (--author)
  // Shows the place the player is at now, as entering it does: /ir's last step. The
  // turn loop's own display lies above this library.
  std::function<void(Game&)> show_place;
  bool autosave = true;  // the autosave at every prompt
  std::size_t undo_depth = 100;
  // The journal is written again as one snapshot once it holds this many bytes and more
  // than the snapshot itself: going on reads both, so neither may grow without bound. A
  // turn that moves to another location's picture writes its 64 KB of pixels: below
  // a few MB, the compactions cost the bundled adventure more than its turns' records.
  std::size_t compact_bytes = 8u << 20;
  // How long an autosave may wait for the disk (fsync): what a power cut may lose.
  std::chrono::milliseconds sync_interval{3000};
  // The manifest of the game's files ("<sha256>  <name>" lines, core/game_fingerprint.h),
  // recorded in every snapshot so that going on with another release of the game can
  // say what changed; empty when not known.
  std::string game_files;
  // The disk the files are written to; the host's when none is given.
  std::shared_ptr<ProgressDisk> disk;
};

// Which game, and which base.i of it, a snapshot belongs to: another base.i (another
// game, or the author's next version) has other tables, and its snapshots are refused.
std::string GameIdentity(const FileTable& files);
// What a snapshot of the game `game_id` names in its header: the id, then GameIdentity;
// through `folder` alone for a caller that has no file table (the page).
std::string SnapshotIdentity(std::string_view game_id, const FileTable& files);
std::string SnapshotIdentity(std::string_view game_id, const GameFolder& folder);

// Whether two identities are of the same game, whatever the folder or archive it was
// played from is called.
bool SameGameIdentity(std::string_view a, std::string_view b);

// The names of the files that differ between two manifests of a game's files (changed,
// gone or new), sorted.
std::vector<std::string> ChangedGameFiles(std::string_view recorded, std::string_view current);

// Where the autosave, its journal and the named snapshots lie within `folder` (a kept
// game's `name` as typed, in code page 437). The autosaves set aside are reached by the
// names "anterior", "anterior-2", ...
std::filesystem::path NamedSnapshotPath(const std::filesystem::path& folder, const Text& name);
std::filesystem::path AutosavePath(const std::filesystem::path& folder);
std::filesystem::path JournalPath(const std::filesystem::path& folder);
// The autosaves a fresh start set aside, newest (1) first.
inline constexpr int kSetAsideAutosaves = 3;
std::filesystem::path SetAsidePath(const std::filesystem::path& folder, int newest_first);

class ProgressKeeper : public PromptLineReader {
 public:
  explicit ProgressKeeper(ProgressSettings settings);
  // Flushes a pending autosave to the disk.
  ~ProgressKeeper() override;
  ProgressKeeper(const ProgressKeeper&) = delete;
  ProgressKeeper& operator=(const ProgressKeeper&) = delete;

  // Whether an autosave of an earlier run is there to go on from.
  bool HasAutosave() const;
  // The game's files that changed since the autosave was taken (another release of the
  // game): what to tell the player before going on with it. Empty when none did, or
  // when either side does not know its files.
  std::vector<std::string> AutosaveGameFilesChanged() const;
  // The manifest of the game's files, once known: recorded with every snapshot.
  void set_game_files(std::string manifest) { settings_.game_files = std::move(manifest); }
  // Puts the autosave back into `game` (base.i loaded, no pass run yet). False, with a
  // notice, when it is refused; the game is then as it was and starts anew.
  bool Resume(Game& game);
  // The game ended by itself: there is nothing left to go on with.
  void GameEnded();

  Text ReadPromptLine(Game& game) override;
  // Called at every prompt once the autosave is written, before the line is read: what
  // else must be on its way to the disk by then (the transcripts).
  void AtEveryPrompt(std::function<void()> hook) { prompt_hooks_.push_back(std::move(hook)); }

  // With the author's console: called whenever the game stands at a prompt again, with
  // what changed since the prompt before (a turn, a console's change, undo or redo).
  void AfterEveryChange(std::function<void(const StateChanges&)> hook) {
    change_hooks_.push_back(std::move(hook));
  }

  const UndoRing& undo_ring() const { return ring_; }

 private:
  // Performs a "/" command; the caller then puts the ring's current prompt back. True
  // when the player is at another prompt now (undo, redo, a kept game loaded).
  bool Perform(Game& game, const MetaLine& line);
  bool Restore(Game& game, const MetaLine& line);
  void Save(Game& game, const MetaLine& line);
  void Delete(const MetaLine& line);
  void ListSaves(Game& game);
  void Help(Game& game);
  // The author's console's change, as a turn of its own; true when it was made.
  bool PerformAuthorChange(Game& game, const MetaLine& line);
  // /otravez: the last turn taken back, and its line to be played again (nullopt, after
  // a notice, when the last turn was no line of the game's).
  std::optional<Text> TypeAgain(Game& game);
  // The game stands at a prompt again: what changed since the last, for /estado and the
  // hooks. `tell`: also shown to the player (after a console's change).
  void NoteChanges(Game& game, bool tell);
  // What F1 and /ayuda show: the prompt's keys, and the commands while they are on.
  std::vector<HelpSection> HelpSections(Game& game) const;
  // A state read from a file, checked to be this game's; nullopt after a notice.
  std::optional<SnapshotFile> ReadSnapshotFile(Game& game, const std::filesystem::path& path,
                                               const std::string& refused_pattern);
  SnapshotFileHeader HeaderFor(const Snapshot& snapshot, uint64_t journal_key) const;
  void WriteAutosave(Game& game, bool at_exit);
  // The autosave as one snapshot again, with an empty journal after it.
  void Compact(const Snapshot& current, bool sync, bool at_exit);
  void AppendToJournal(const Snapshot& current, bool sync);
  // Moves the autosave of an earlier run out of the way of this run's, whole.
  void SetAsideEarlierAutosave();
  void Tell(const std::string& message);

  ProgressSettings settings_;
  std::shared_ptr<ProgressDisk> disk_;
  UndoRing ring_;
  // The line read must go on at the prompt a command put back, without a new snapshot.
  bool at_restored_prompt_ = false;
  Game* game_ = nullptr;  // the game being played, for the last write at exit
  // What the disk holds: the chunks of the state the autosave and its journal add up to
  // (or, before this run wrote anything, the state it started at, which there is no
  // need to keep), the key of the autosave, and the journal's bytes after it (0: none).
  ChunkList written_chunks_;
  bool on_disk_ = false;
  uint64_t journal_key_ = 0;
  std::size_t journal_bytes_ = 0;
  bool must_compact_ = false;  // the journal cannot take another record as it stands
  bool game_ended_ = false;
  bool sync_pending_ = false;
  bool kept_previous_ = false;
  bool failing_ = false;
  std::chrono::steady_clock::time_point last_sync_{};
  std::vector<std::function<void()>> prompt_hooks_;
  // The author's console: the facts at the last prompt, what changed to reach it, and
  // the line of the game's that led to the prompt now (what /otravez plays again).
  std::optional<WorldFacts> shown_facts_;
  StateChanges last_changes_;
  std::vector<std::function<void(const StateChanges&)>> change_hooks_;
  struct TypedLine {
    Text typed;  // as the player typed it, for the echo
    Text line;   // as the game was given it
  };
  std::optional<TypedLine> line_given_;  // the last line given to the game
  std::optional<TypedLine> line_to_retype_;
};

}  // namespace candil
