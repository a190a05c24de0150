/*
 * Turns a state into a list of byte chunks and reads the joined bytes back. Put calls gather in
 * one buffer until Cut closes it as a chunk; a chunk whose bytes match the one at the same place
 * in the previous list is shared with it rather than stored again. That sharing depends on both
 * lists being cut at the same places. ByteReader takes the values back in the order they were
 * written and throws SnapshotDamaged when the bytes run out.
 */
#include "progress/chunks.h"

#include <cstring>
#include <unordered_set>

#include "core/own_messages.h"

namespace candil {

std::string JoinChunks(const ChunkList& chunks) {
  std::size_t size = 0;
  for (const Chunk& chunk : chunks) size += chunk->size();
  std::string bytes;
  bytes.reserve(size);
  for (const Chunk& chunk : chunks) bytes += *chunk;
  return bytes;
}

std::size_t DistinctChunkBytes(const std::vector<const ChunkList*>& lists) {
  std::unordered_set<const std::string*> seen;
  std::size_t bytes = 0;
  for (const ChunkList* list : lists) {
    for (const Chunk& chunk : *list) {
      // Keyed by address, not content: a 100-byte chunk held by two lists adds 100 plus one string
      // object once, and a pointer for each list.
      if (seen.insert(chunk.get()).second) bytes += chunk->size() + sizeof(std::string);
    }
    bytes += list->size() * sizeof(Chunk);
  }
  return bytes;
}

void ChunkWriter::U16(uint16_t value) {
  U8(static_cast<uint8_t>(value));
  U8(static_cast<uint8_t>(value >> 8));
}

void ChunkWriter::U32(uint32_t value) {
  U16(static_cast<uint16_t>(value));
  U16(static_cast<uint16_t>(value >> 16));
}

void ChunkWriter::I64(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  U32(static_cast<uint32_t>(bits));
  U32(static_cast<uint32_t>(bits >> 32));
}

// memcpy, not std::bit_cast: the WebAssembly build's C++ library lacks the latter.
void ChunkWriter::F32(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  U32(bits);
}

void ChunkWriter::Bytes(std::string_view bytes) { current_.append(bytes); }

void ChunkWriter::Str(std::string_view text) {
  U32(static_cast<uint32_t>(text.size()));
  Bytes(text);
}

void ChunkWriter::Cut() {
  const std::size_t place = chunks_.size();
  // Sharing the old pointer matters beyond memory: EncodeJournalRecord compares pointers to tell
  // which chunks changed. An empty buffer still makes a chunk, so later places do not shift.
  if (previous_ != nullptr && place < previous_->size() && *(*previous_)[place] == current_) {
    chunks_.push_back((*previous_)[place]);
  } else {
    // A copy of its own size: the writer's buffer, grown for the largest chunk, stays
    // for the next one, and no chunk kept for a hundred turns carries its slack.
    chunks_.push_back(std::make_shared<const std::string>(current_));
  }
  current_.clear();
}

ChunkList ChunkWriter::Finish() {
  // Bytes left after the last Cut become a final chunk; with none left, no empty chunk is added.
  if (!current_.empty()) Cut();
  return std::move(chunks_);
}

namespace {
[[noreturn]] void CutShort() { throw SnapshotDamaged(Tr("The snapshot is cut short.")); }
}  // namespace

uint8_t ByteReader::U8() {
  if (pos_ >= bytes_.size()) CutShort();
  return static_cast<uint8_t>(bytes_[pos_++]);
}

uint16_t ByteReader::U16() {
  // The low byte needs its own statement: C++ does not fix which operand of | is evaluated first,
  // and both reads move pos_.
  const uint16_t low = U8();
  return static_cast<uint16_t>(low | (U8() << 8));
}

uint32_t ByteReader::U32() {
  const uint32_t low = U16();
  return low | (static_cast<uint32_t>(U16()) << 16);
}

int64_t ByteReader::I64() {
  const uint64_t low = U32();
  return static_cast<int64_t>(low | (static_cast<uint64_t>(U32()) << 32));
}

float ByteReader::F32() {
  const uint32_t bits = U32();
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool ByteReader::Bool() {
  const uint8_t value = U8();
  if (value > 1) throw SnapshotDamaged(Tr("The snapshot is damaged."));
  return value == 1;
}

std::string_view ByteReader::Bytes(std::size_t count) {
  // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + count could.
  if (count > bytes_.size() - pos_) CutShort();
  std::string_view out = bytes_.substr(pos_, count);
  pos_ += count;
  return out;
}

std::string ByteReader::Str(std::size_t max_length) {
  const uint32_t length = U32();
  if (length > max_length) throw SnapshotDamaged(Tr("The snapshot is damaged."));
  return std::string(Bytes(length));
}

}  // namespace candil
