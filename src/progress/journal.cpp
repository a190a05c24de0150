/*
 * Encodes and replays a journal of chunk changes that follows one snapshot. EncodeJournalHeader
 * ties the file to a key, EncodeJournalRecord writes the chunks that differ from the last written
 * list, and ReplayJournal puts them back into the snapshot's chunk list. Records build on one
 * another, so replay goes in file order and stops at the first one it cannot accept.
 */
#include "progress/journal.h"

#include <vector>

#include "progress/snapshot_file.h"

namespace candil {

namespace {

// The length is given because the last byte is a NUL, which a view built from the bare literal
// would leave out.
constexpr std::string_view kMagic("CANDIL JOURNAL\x1A\x00", 16);
constexpr uint32_t kJournalVersion = 1;
// 16 bytes of magic, 4 of version, 8 of key and 4 of CRC.
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kMaxLocationWords = 4096;

void PutU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

// A record's body read whole, or nothing: it is applied only when all of it is sound.
struct Change {
  uint32_t place;
  std::string_view bytes;
};

}  // namespace

std::string EncodeJournalHeader(uint64_t key) {
  ChunkWriter out(nullptr);
  out.Bytes(kMagic);
  out.U32(kJournalVersion);
  out.I64(static_cast<int64_t>(key));
  std::string header = JoinChunks(out.Finish());
  PutU32(header, Crc32(header));
  return header;
}

std::string EncodeJournalRecord(const ChunkList& now, const ChunkList& written, int64_t taken_at,
                                std::string_view location_words) {
  std::vector<uint32_t> changed;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    // Compares pointers, not bytes: `now` must come from a ChunkWriter given `written` as its
    // previous list, or equal chunks are recorded again.
    if (i < written.size() && now[i] == written[i]) continue;
    changed.push_back(static_cast<uint32_t>(i));
    bytes += now[i]->size() + 8;
  }
  std::string record;
  record.reserve(bytes + location_words.size() + 32);
  PutU32(record, 0);  // the body's length, once known
  ChunkWriter fields(nullptr);
  fields.I64(taken_at);
  fields.Str(location_words);
  fields.U32(static_cast<uint32_t>(now.size()));
  fields.U32(static_cast<uint32_t>(changed.size()));
  record += JoinChunks(fields.Finish());
  for (uint32_t place : changed) {
    PutU32(record, place);
    PutU32(record, static_cast<uint32_t>(now[place]->size()));
    record += *now[place];
  }
  // Fills in the length reserved at the front, low byte first: a body of 300 bytes (0x12C) gives
  // 2C 01 00 00. Neither the length nor the CRC counts itself.
  const std::size_t body = record.size() - 4;
  for (int shift = 0, i = 0; shift < 32; shift += 8, ++i) {
    record[static_cast<std::size_t>(i)] = static_cast<char>(body >> shift);
  }
  PutU32(record, Crc32(std::string_view(record).substr(4)));
  return record;
}

JournalReplay ReplayJournal(std::string_view journal, uint64_t key, ChunkList& chunks) {
  JournalReplay replay;
  if (journal.size() < kHeaderSize || journal.substr(0, kMagic.size()) != kMagic) return replay;
  try {
    ByteReader header(journal.substr(kMagic.size(), kHeaderSize - kMagic.size()));
    const uint32_t version = header.U32();
    const auto header_key = static_cast<uint64_t>(header.I64());
    if (header.U32() != Crc32(journal.substr(0, kHeaderSize - 4)) || version != kJournalVersion ||
        header_key != key) {
      return replay;
    }
  } catch (const SnapshotDamaged&) {
    return replay;
  }
  replay.follows = true;
  replay.sound_end = kHeaderSize;
  std::vector<Change> changes;
  // 8 is the length and CRC around an empty body. `at` never passes the end, so the subtractions
  // here cannot wrap.
  for (std::size_t at = kHeaderSize; journal.size() - at >= 8;) {
    try {
      ByteReader length_field(journal.substr(at, 4));
      const uint32_t length = length_field.U32();
      if (length > journal.size() - at - 8) break;  // torn: the rest never reached the disk
      const std::string_view body = journal.substr(at + 4, length);
      ByteReader crc_field(journal.substr(at + 4 + length, 4));
      if (crc_field.U32() != Crc32(body)) break;
      ByteReader in(body);
      const int64_t taken_at = in.I64();
      std::string words = in.Str(kMaxLocationWords);
      if (in.U32() != chunks.size()) break;  // of a world of another shape
      const uint32_t count = in.U32();
      changes.clear();
      // `count` needs no limit of its own: each pass reads at least 8 bytes, so too large a count
      // runs out of body and throws.
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t place = in.U32();
        const uint32_t size = in.U32();
        if (place >= chunks.size()) throw SnapshotDamaged("");
        changes.push_back({place, in.Bytes(size)});
      }
      if (!in.AtEnd()) break;
      // Chunks are replaced only once the whole body has been read, so a rejected record leaves
      // the state of the record before it. The views point into `journal`; the bytes are copied
      // here.
      for (const Change& change : changes) {
        chunks[change.place] = std::make_shared<const std::string>(change.bytes);
      }
      ++replay.records;
      replay.taken_at = taken_at;
      replay.location_words = std::move(words);
      at += 8 + length;
      // Moves only past an applied record, so everything beyond it is the tail that replay did not
      // accept.
      replay.sound_end = at;
    } catch (const SnapshotDamaged&) {
      break;
    }
  }
  return replay;
}

}  // namespace candil
