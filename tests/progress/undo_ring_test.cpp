#include "progress/undo_ring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace candil {
namespace {

Snapshot Turn(const std::string& tag) {
  return Snapshot{{std::make_shared<const std::string>(tag)}, tag};
}

std::string Tag(const Snapshot* s) { return s == nullptr ? "none" : s->location_words; }

TEST(UndoRingTest, UndoRedoAndANewTurnThatDropsTheRedo) {
  UndoRing ring(2);
  EXPECT_EQ(Tag(ring.Undo()), "none");
  ring.Push(Turn("a"));
  EXPECT_EQ(Tag(ring.Undo()), "none");  // the first prompt has nothing before it
  ring.Push(Turn("b"));
  ring.Push(Turn("c"));
  ring.Push(Turn("d"));  // "a" falls out: two turns back at most
  EXPECT_EQ(Tag(ring.Undo()), "c");
  EXPECT_EQ(Tag(ring.Undo()), "b");
  EXPECT_EQ(Tag(ring.Undo()), "none");
  EXPECT_EQ(Tag(ring.Current()), "b");
  EXPECT_EQ(Tag(ring.Redo()), "c");
  ring.Push(Turn("e"));
  EXPECT_EQ(Tag(ring.Redo()), "none");
  EXPECT_EQ(Tag(ring.Undo()), "c");
}

}  // namespace
}  // namespace candil
