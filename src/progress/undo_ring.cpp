/*
 * Keeps the snapshots as two stacks: Undo moves the newest from past_ to future_, Redo moves it
 * back, and Push empties future_.
 */
#include "progress/undo_ring.h"

#include <utility>

namespace candil {

void UndoRing::Push(Snapshot snapshot) {
  future_.clear();
  past_.push_back(std::move(snapshot));
  // The prompt now and `depth_` turns before it.
  while (past_.size() > depth_ + 1) past_.pop_front();
}

const Snapshot* UndoRing::Undo() {
  // The last one left is the current prompt itself, so it stays.
  if (past_.size() < 2) return nullptr;
  future_.push_back(std::move(past_.back()));
  past_.pop_back();
  return &past_.back();
}

const Snapshot* UndoRing::Redo() {
  if (future_.empty()) return nullptr;
  past_.push_back(std::move(future_.back()));
  future_.pop_back();
  return &past_.back();
}

// Both stacks go into one call, since they can share chunks.
std::size_t UndoRing::MemoryBytes() const {
  std::vector<const ChunkList*> lists;
  for (const Snapshot& s : past_) lists.push_back(&s.chunks);
  for (const Snapshot& s : future_) lists.push_back(&s.chunks);
  return DistinctChunkBytes(lists);
}

}  // namespace candil
