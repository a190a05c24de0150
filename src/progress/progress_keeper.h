#pragma once
// Keeps the player's progress around the old game, which goes on exactly as before:
// a snapshot at every prompt for undo and redo, the autosave written beside the game
// so that nothing but the turn being played is ever lost, the named snapshots, and
// Candil's own "/" commands that reach them. It is the turn loop's prompt line reader.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "core/files.h"
#include "progress/meta_commands.h"
#include "progress/snapshot_file.h"
#include "progress/undo_ring.h"
#include "script/game.h"

namespace candil {

struct ProgressSettings {
  // Candil's own files for this game (autosave, named snapshots); empty: none on disk.
  std::filesystem::path folder;
  std::string identity;  // GameIdentity of the game being played
  bool commands = true;  // the "/" commands (off with --no-meta)
  bool autosave = true;  // the autosave at every prompt
  std::size_t undo_depth = 100;
  // A snapshot above this many bytes is written at most every `large_interval`: a world
  // at the format's limits would otherwise cost more than a turn should.
  std::size_t large_snapshot = 4u << 20;
  std::chrono::milliseconds large_interval{5000};
  // How long an autosave may wait for the disk (fsync): what a power cut may lose.
  std::chrono::milliseconds sync_interval{3000};
};

// Which game, and which base.i of it, a snapshot belongs to: another base.i (another
// game, or the author's next version) has other tables, and its snapshots are refused.
std::string GameIdentity(const GameFolder& folder);

// Where the autosave and the named snapshots lie within `folder`.
std::filesystem::path AutosavePath(const std::filesystem::path& folder);
std::filesystem::path NamedSnapshotPath(const std::filesystem::path& folder,
                                        const std::string& name);

class ProgressKeeper : public PromptLineReader {
 public:
  explicit ProgressKeeper(ProgressSettings settings);
  // Flushes a pending autosave to the disk.
  ~ProgressKeeper() override;
  ProgressKeeper(const ProgressKeeper&) = delete;
  ProgressKeeper& operator=(const ProgressKeeper&) = delete;

  // Whether an autosave of an earlier run is there to go on from.
  bool HasAutosave() const;
  // Puts the autosave back into `game` (base.i loaded, no pass run yet). False, with a
  // notice, when it is refused; the game is then as it was and starts anew.
  bool Resume(Game& game);
  // The game ended by itself: there is nothing left to go on with.
  void GameEnded();

  Text ReadPromptLine(Game& game) override;

  const UndoRing& undo_ring() const { return ring_; }

 private:
  // Performs a "/" command; the caller then puts the ring's current prompt back.
  void Perform(Game& game, const MetaLine& line);
  void Restore(Game& game, const MetaLine& line);
  void Save(Game& game, const std::string& name);
  void ListSaves(Game& game);
  void Help(Game& game);
  // A state read from a file, checked to be this game's; nullopt after a notice.
  std::optional<SnapshotFile> ReadSnapshotFile(Game& game, const std::filesystem::path& path,
                                               const std::string& refused_pattern);
  std::string FileBytes(const Snapshot& snapshot) const;
  void WriteAutosave(Game& game, bool at_exit);
  void Tell(const std::string& message);

  ProgressSettings settings_;
  UndoRing ring_;
  // The line read must go on at the prompt a command put back, without a new snapshot.
  bool at_restored_prompt_ = false;
  Game* game_ = nullptr;      // the game being played, for the last write at exit
  ChunkList written_chunks_;  // of the autosave on the disk
  bool game_ended_ = false;
  bool sync_pending_ = false;
  bool kept_previous_ = false;
  bool failing_ = false;
  std::chrono::steady_clock::time_point last_write_{};
  std::chrono::steady_clock::time_point last_sync_{};
};

}  // namespace candil
