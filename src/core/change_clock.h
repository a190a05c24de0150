#pragma once
// A count of the changes made to a game's state. Every place that can change a part of
// the state a snapshot keeps (a block of a table's entries, a band of the screen's
// pixels, a block of the data area) marks that part with the count of its change, and
// a snapshot remembers the count it was taken at. A part whose mark is not above that
// count is the same as in the snapshot, so the next snapshot takes its bytes from the
// last one without looking at them: a turn then costs what it changed, not the size of
// the world.
//
// The trap: a write that does not mark its part is a change that undo and the autosave
// never see. Every way to a writable entry goes through one marking call (the mutable
// IndexedTable::at, Screen::pixels, MemoryWindow::Write), so keep it that way: hand out
// no mutable reference that does not mark. The other way round costs only time, but a
// lot of it: a read through a table that is not const marks its block as well, and a
// walk over every object then has the next snapshot copy and compare the whole table.
// Read through std::as_const where the world is held mutably.

#include <cstdint>

namespace candil {

class ChangeClock {
 public:
  // One count for the whole program: parts of different games (the tests hold several)
  // never compare their marks with each other's snapshots, so sharing it is harmless,
  // and a global count needs no wiring into every table.
  static uint64_t Tick() { return ++count_; }
  static uint64_t Now() { return count_; }

 private:
  static inline uint64_t count_ = 0;
};

}  // namespace candil
