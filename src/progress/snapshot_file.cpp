/*
 * Turns a snapshot and its header into one self-checking run of bytes, and back again. Encoding
 * lays the fields down in a fixed order, then the state's chunks end to end, then a CRC-32 of
 * everything before it. Full decoding checks magic, version and checksum before it parses a field;
 * the header-only path skips the checksum but shares VersionOf and ReadHeader, so both agree on
 * the layout. ChunksOf relies on the sizes DecodeSnapshotFile has compared with the state.
 */
#include "progress/snapshot_file.h"

#include <algorithm>

#include "core/own_messages.h"

namespace candil {

namespace {

constexpr std::string_view kMagic("CANDIL SNAPSHOT\x1A", 16);
constexpr std::size_t kMaxHeaderText = 4096;
// A manifest names every file of a game; a game of 20,000 files stays well under it.
constexpr std::size_t kMaxManifest = 8u << 20;

[[noreturn]] void Damaged() { throw SnapshotDamaged(Tr("The snapshot is damaged.")); }

}  // namespace

std::string EncodeSnapshotFile(const Snapshot& snapshot, const SnapshotFileHeader& header) {
  ChunkWriter out(nullptr);
  out.Bytes(kMagic);
  out.U32(kSnapshotFormatVersion);
  out.Str(header.identity);
  out.Str(header.location_words);
  out.I64(header.taken_at);
  out.I64(static_cast<int64_t>(header.journal_key));
  out.Str(header.game_files);
  out.U32(static_cast<uint32_t>(snapshot.chunks.size()));
  for (const Chunk& chunk : snapshot.chunks) out.U32(static_cast<uint32_t>(chunk->size()));
  // Only the state's length goes through the writer. The chunks are appended behind the finished
  // parts, so that length and bytes read back as one block.
  out.U32(static_cast<uint32_t>(snapshot.size()));
  ChunkList parts = out.Finish();
  for (const Chunk& chunk : snapshot.chunks) parts.push_back(chunk);
  std::string bytes = JoinChunks(parts);
  const uint32_t crc = Crc32(bytes);
  // Lowest byte first, as U32 reads it: 0x11223344 is stored as 44 33 22 11.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(crc >> shift));
  return bytes;
}

namespace {

// The format's version, after the magic.
uint32_t VersionOf(std::string_view bytes) {
  if (bytes.size() < kMagic.size() + 4 || bytes.substr(0, kMagic.size()) != kMagic) {
    throw SnapshotDamaged(Tr("The file is not a snapshot."));
  }
  ByteReader in(bytes.substr(kMagic.size()));
  const uint32_t version = in.U32();
  if (version != 1 && version != kSnapshotFormatVersion) {
    throw SnapshotDamaged(Tr("The snapshot was written by another version of Candil."));
  }
  return version;
}

void ReadHeader(ByteReader& fields, uint32_t version, SnapshotFileHeader& header) {
  header.identity = fields.Str(kMaxHeaderText);
  header.location_words = fields.Str(kMaxHeaderText);
  header.taken_at = fields.I64();
  if (version >= 2) {
    header.journal_key = static_cast<uint64_t>(fields.I64());
    header.game_files = fields.Str(kMaxManifest);
  }
}

}  // namespace

SnapshotFileHeader DecodeSnapshotHeader(std::string_view bytes) {
  const uint32_t version = VersionOf(bytes);
  ByteReader fields(bytes.substr(kMagic.size() + 4));
  SnapshotFileHeader header;
  ReadHeader(fields, version, header);
  return header;
}

SnapshotFile DecodeSnapshotFile(std::string_view bytes) {
  const uint32_t version = VersionOf(bytes);
  // Version and checksum need four bytes each after the magic. A file of 20 bytes passes
  // VersionOf, but its last four bytes would be the version itself.
  if (bytes.size() < kMagic.size() + 8) Damaged();
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  ByteReader check(bytes.substr(bytes.size() - 4));
  if (check.U32() != Crc32(body)) Damaged();

  ByteReader fields(body.substr(kMagic.size() + 4));
  SnapshotFile file;
  ReadHeader(fields, version, file.header);
  if (version >= 2) {
    const uint32_t count = fields.U32();
    // Each size takes four bytes, so a body of 400 bytes can hold 100 at most. Checked before the
    // resize, which would otherwise reserve whatever the count says.
    if (count > body.size() / 4) Damaged();
    file.chunk_sizes.resize(count);
    for (uint32_t& size : file.chunk_sizes) size = fields.U32();
  }
  const uint32_t length = fields.U32();
  file.state = std::string(fields.Bytes(length));
  if (!fields.AtEnd()) Damaged();
  // Summed in 64 bits, since 32-bit sizes could wrap round to the right total.
  uint64_t cut = 0;
  for (uint32_t size : file.chunk_sizes) cut += size;
  if (!file.chunk_sizes.empty() && cut != file.state.size()) Damaged();
  return file;
}

// Sizes 3 and 5 cut an 8-byte state into bytes 0-2 and 3-7. With no sizes the whole state becomes
// one chunk, even when it is empty.
ChunkList ChunksOf(const SnapshotFile& file) {
  ChunkList chunks;
  if (file.chunk_sizes.empty()) {
    chunks.push_back(std::make_shared<const std::string>(file.state));
    return chunks;
  }
  std::size_t at = 0;
  for (uint32_t size : file.chunk_sizes) {
    chunks.push_back(std::make_shared<const std::string>(file.state.substr(at, size)));
    at += size;
  }
  return chunks;
}

}  // namespace candil
