/*
 * Checks that a journal of changed chunks, replayed over the snapshot it belongs to, gives back
 * the state after its last sound record. PlayThreeTurns builds such a journal along with the size
 * and the expected state after each record. The tests then cut it, damage it or pair it with the
 * wrong snapshot, and replay it onto a fresh chunk list, which ReplayJournal changes in place.
 */
#include "progress/journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace candil {
namespace {

ChunkList Chunks(const std::vector<std::string>& texts) {
  ChunkList chunks;
  for (const std::string& text : texts) chunks.push_back(std::make_shared<const std::string>(text));
  return chunks;
}

// Compares by content, since replayed chunks are other objects than the ones the journal was made
// from.
std::vector<std::string> Texts(const ChunkList& chunks) {
  std::vector<std::string> texts;
  for (const Chunk& chunk : chunks) texts.push_back(*chunk);
  return texts;
}

// Three turns after a snapshot of three chunks: each record holds only what its turn changed.
struct Played {
  std::string journal;
  std::vector<std::size_t> record_ends;          // the journal's size after each record
  std::vector<std::vector<std::string>> states;  // after each record
};

Played PlayThreeTurns(uint64_t key) {
  Played played;
  ChunkList written = Chunks({"state-0", "table", "screen-0"});
  played.journal = EncodeJournalHeader(key);
  // Each pair is a chunk's place and its new text: one of equal length, one that grows, and one
  // that becomes empty, which must still be recorded as a change.
  const std::vector<std::pair<std::size_t, std::string>> turns = {
      {0, "state-1"}, {2, "screen-1, longer"}, {0, ""}};
  for (const auto& [place, text] : turns) {
    // Copies the pointers, so the chunks that are not replaced stay the very same objects as in
    // written.
    ChunkList now = written;
    now[place] = std::make_shared<const std::string>(text);
    const std::string record = EncodeJournalRecord(now, written, 1700000000, "Camino");
    // For "state-1" the limit is 48 + 7 = 55 bytes, with the title "Camino" included.
    EXPECT_LT(record.size(), 48 + text.size()) << "a record holds the changed chunk alone";
    played.journal += record;
    played.record_ends.push_back(played.journal.size());
    played.states.push_back(Texts(now));
    // The next record is measured against this turn, not against the snapshot, so replay has to
    // apply the records in order.
    written = now;
  }
  return played;
}

TEST(JournalTest, ATornRecordIsDroppedAndEveryRecordBeforeItKept) {
  const Played played = PlayThreeTurns(42);
  // Cut at every byte, as a crash in the middle of an append leaves the file.
  for (std::size_t cut = 0; cut <= played.journal.size(); ++cut) {
    SCOPED_TRACE(cut);
    ChunkList chunks = Chunks({"state-0", "table", "screen-0"});
    const JournalReplay replay = ReplayJournal(played.journal.substr(0, cut), 42, chunks);
    // Counts the records that end at or before the cut: a cut exactly at record_ends[0] keeps one
    // record, a byte less keeps none.
    std::size_t complete = 0;
    while (complete < played.record_ends.size() && played.record_ends[complete] <= cut) ++complete;
    EXPECT_EQ(replay.records, complete);
    const std::vector<std::string> start = {"state-0", "table", "screen-0"};
    EXPECT_EQ(Texts(chunks), complete == 0 ? start : played.states[complete - 1]);
    // With no complete record only the count and the unchanged chunks are checked, not sound_end.
    if (complete > 0) {
      EXPECT_EQ(replay.sound_end, played.record_ends[complete - 1]);
    }
  }
}

TEST(JournalTest, AJournalOfAnotherSnapshotOrDamagedChangesNothing) {
  const Played played = PlayThreeTurns(42);
  std::string flipped = played.journal;
  // The first record ends before this byte, so it must still be replayed; replay stops at the
  // second.
  flipped[played.record_ends[0] + 10] ^= 0x01;  // inside the second record
  const struct {
    const char* name;
    std::string journal;
    uint64_t key;
    std::size_t records;
  } cases[] = {
      {"another snapshot's", played.journal, 43, 0},
      {"a damaged header", "X" + played.journal.substr(1), 42, 0},
      {"a damaged second record", flipped, 42, 1},
      {"of a state cut otherwise", played.journal, 42, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChunkList chunks = Chunks({"state-0", "table", "screen-0"});
    // Two chunks against a journal made for three: even the first record, which touches only chunk
    // 0, must not be applied.
    if (std::string(c.name) == "of a state cut otherwise") chunks.pop_back();
    const std::vector<std::string> before = Texts(chunks);
    const JournalReplay replay = ReplayJournal(c.journal, c.key, chunks);
    EXPECT_EQ(replay.records, c.records);
    if (c.records == 0) {
      EXPECT_EQ(Texts(chunks), before);
    }
  }
}

}  // namespace
}  // namespace candil
