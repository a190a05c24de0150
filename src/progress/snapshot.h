#pragma once
// A snapshot: everything the interpreter needs to go on as if nothing had happened -
// the whole world model, every register (texts, masks and their count, the counters,
// the random seed, the memory window), the script reader and the argument slots, the
// player's last line, the screen, and the numbered files open with their positions.
// Taken at the prompt's line read, it is what undo, the named snapshots and the
// autosave keep. Files the game wrote are not part of it: they are never rolled back.

#include <string>
#include <string_view>

#include "progress/chunks.h"
#include "script/game.h"

namespace candil {

struct Snapshot {
  ChunkList chunks;
  std::string location_words;  // LocationWords when it was taken
  // The change count (core/change_clock.h) at which the game was in this state, and the
  // shape of its world's tables: what the next snapshot takes unchanged chunks by.
  uint64_t taken_at_change = 0;
  uint64_t layout = 0;
  std::size_t size() const;  // bytes, all chunks
};

// Takes the state of `game`. Chunks equal to those of `previous` (a snapshot of the same
// game) are shared with it, and the parts that did not change since it was taken are
// not even looked at: a turn costs what it changed.
Snapshot CaptureSnapshot(const Game& game, const Snapshot* previous = nullptr);

// Puts the state of `bytes` (a snapshot's chunks joined) back into `game`, whose world
// must have been loaded from the same base.i. Everything is read and checked before
// anything changes: a snapshot that is damaged or was taken of a world of another shape
// throws SnapshotDamaged and leaves the game as it was. A numbered file that can no
// longer be opened stays closed (the game meets the old runtime's error when it uses it).
void RestoreSnapshot(Game& game, std::string_view bytes);
inline void RestoreSnapshot(Game& game, const Snapshot& snapshot) {
  RestoreSnapshot(game, JoinChunks(snapshot.chunks));
}

// The first words of the current location's text, in UTF-8: what the list of named
// snapshots shows beside each name.
std::string LocationWords(const Game& game);

}  // namespace candil
