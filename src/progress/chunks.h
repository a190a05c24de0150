#pragma once
// The bytes of a snapshot, kept as a list of chunks cut at fixed places (so many table
// entries, so many screen rows), so that a snapshot taken one turn later can share
// every chunk that did not change: a hundred turns of undo then cost what the turns
// changed, not a hundred copies of the world.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace candil {

using Chunk = std::shared_ptr<const std::string>;
using ChunkList = std::vector<Chunk>;

// All chunks joined: the snapshot's bytes in one piece.
std::string JoinChunks(const ChunkList& chunks);

// Bytes held by the chunks of `lists`, each shared chunk counted once.
std::size_t DistinctChunkBytes(const std::vector<const ChunkList*>& lists);

// Writes little-endian values into the current chunk; Cut ends it. A chunk equal to the
// one at the same place in `previous` is not kept twice: the old one is taken. A part of
// the state marked as last changed at or before `unchanged_since` (core/change_clock.h),
// the change count `previous` was taken at, is not even written: Reuse takes the chunk
// at its place from `previous`.
class ChunkWriter {
 public:
  explicit ChunkWriter(const ChunkList* previous, uint64_t unchanged_since = 0)
      : previous_(previous), unchanged_since_(unchanged_since) {}

  void U8(uint8_t value) { current_.push_back(static_cast<char>(value)); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void I64(int64_t value);
  void F32(float value);  // the bits, so that every value comes back exactly
  void Bool(bool value) { U8(value ? 1 : 0); }
  void Bytes(std::string_view bytes);  // raw, no length
  void Str(std::string_view text);     // U32 length, then the bytes

  void Cut();
  ChunkList Finish();

  // Whether the next chunk, whose part last changed at `changed_at`, can be taken from
  // `previous` as it is (the current chunk must be empty); if so, Reuse takes it.
  bool Unchanged(uint64_t changed_at) const {
    return previous_ != nullptr && changed_at <= unchanged_since_ && current_.empty() &&
           chunks_.size() < previous_->size();
  }
  void Reuse() { chunks_.push_back((*previous_)[chunks_.size()]); }

 private:
  const ChunkList* previous_;
  uint64_t unchanged_since_;
  std::string current_;
  ChunkList chunks_;
};

// Reads what a ChunkWriter wrote, from the joined bytes. Every read past the end, and
// every length beyond what is left, throws SnapshotDamaged: the reader never trusts
// what it reads.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int64_t I64();
  float F32();
  bool Bool();
  std::string_view Bytes(std::size_t count);
  std::string Str(std::size_t max_length);
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// A snapshot that cannot be taken back: damaged, cut short, of another game or of
// another version. `what()` says which, in the player's language.
struct SnapshotDamaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace candil
