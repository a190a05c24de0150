#pragma once
// The autosave's journal: what changed at each prompt since the autosave's snapshot was
// written, as records appended to one file. A record is the chunks of the state that
// changed (by their place in the state) with a checksum, so a crash at any byte of an
// append leaves every earlier record readable, and the torn one is dropped.
//
//   header  "CANDIL JOURNAL" 0x1A 0x00   16 bytes
//           format version               u32
//           key                          u64: the autosave snapshot it follows
//           CRC-32 of the 28 bytes before u32
//   record  body length                  u32
//           body                         when (i64), location words (u32 + bytes),
//                                        the state's chunk count (u32), the changed
//                                        chunks (u32 count, then u32 place, u32 length,
//                                        bytes each)
//           CRC-32 of the body           u32

#include <cstdint>
#include <string>
#include <string_view>

#include "progress/chunks.h"

namespace candil {

std::string EncodeJournalHeader(uint64_t key);

// The record that takes a state cut as `written` to one cut as `now` (the same count of
// chunks): the chunks of `now` that are not the very chunks of `written`.
std::string EncodeJournalRecord(const ChunkList& now, const ChunkList& written, int64_t taken_at,
                                std::string_view location_words);

struct JournalReplay {
  bool follows = false;       // the header is sound and holds the key asked for
  std::size_t records = 0;    // applied
  std::size_t sound_end = 0;  // bytes up to the end of the last sound record
  int64_t taken_at = 0;       // of the last record applied
  std::string location_words;
};

// Applies to `chunks` (the state of the snapshot with `key`, cut as it was taken) every
// sound record of `journal`, in order, up to the first that is torn, damaged or does
// not fit. A journal of another snapshot changes nothing.
JournalReplay ReplayJournal(std::string_view journal, uint64_t key, ChunkList& chunks);

}  // namespace candil
