#pragma once
// The snapshots of the last turns, for undo and redo. The newest is the prompt being
// played now; undo steps back to the one before and keeps the newer ones for redo,
// until a new turn is played. Consecutive snapshots share their unchanged chunks.

#include <cstddef>
#include <deque>
#include <vector>

#include "progress/snapshot.h"

namespace candil {

class UndoRing {
 public:
  // How many turns back undo reaches.
  explicit UndoRing(std::size_t depth = 100) : depth_(depth) {}

  // The snapshot of a new turn's prompt: what could be redone is dropped.
  void Push(Snapshot snapshot);
  // The prompt now, or nullptr before the first.
  const Snapshot* Current() const { return past_.empty() ? nullptr : &past_.back(); }
  // The game was put back into the current snapshot's state: it is that state as of now,
  // and the next snapshot takes what did not change since from it.
  void CurrentRestored() {
    if (!past_.empty()) past_.back().taken_at_change = ChangeClock::Now();
  }
  // The snapshot to go back to, or nullptr when there is none (nothing changes then).
  const Snapshot* Undo();
  const Snapshot* Redo();
  std::size_t undo_steps() const { return past_.empty() ? 0 : past_.size() - 1; }
  std::size_t redo_steps() const { return future_.size(); }
  // Bytes held, each shared chunk counted once.
  std::size_t MemoryBytes() const;

 private:
  std::size_t depth_;
  std::deque<Snapshot> past_;     // newest last
  std::vector<Snapshot> future_;  // next to redo last
};

}  // namespace candil
