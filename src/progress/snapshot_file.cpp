/*
 * Turns a snapshot into one checksummed byte string and back, touching neither the disk nor a
 * game. Encoding joins header fields and chunks, then appends a CRC of everything before it.
 * Decoding tests magic, version and checksum in that order, then reads the fields.
 */
#include "progress/snapshot_file.h"

#include <algorithm>

#include "core/own_messages.h"

namespace candil {

namespace {

constexpr std::string_view kMagic("CANDIL SNAPSHOT\x1A", 16);
constexpr std::size_t kMaxHeaderText = 4096;

}  // namespace

std::string EncodeSnapshotFile(const Snapshot& snapshot, const SnapshotFileHeader& header) {
  ChunkWriter out(nullptr);
  out.Bytes(kMagic);
  out.U32(kSnapshotFormatVersion);
  out.Str(header.identity);
  out.Str(header.location_words);
  out.I64(header.taken_at);
  // Written by hand, as the chunks are appended after it just as they are.
  out.U32(static_cast<uint32_t>(snapshot.size()));
  ChunkList parts = out.Finish();
  for (const Chunk& chunk : snapshot.chunks) parts.push_back(chunk);
  std::string bytes = JoinChunks(parts);
  const uint32_t crc = Crc32(bytes);
  // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(crc >> shift));
  return bytes;
}

SnapshotFile DecodeSnapshotFile(std::string_view bytes) {
  if (bytes.size() < kMagic.size() + 4 || bytes.substr(0, kMagic.size()) != kMagic) {
    throw SnapshotDamaged(Tr("The file is not a snapshot."));
  }
  ByteReader in(bytes.substr(kMagic.size()));
  // Tested before the checksum, so that another format version gets its own message.
  if (in.U32() != kSnapshotFormatVersion) {
    throw SnapshotDamaged(Tr("The snapshot was written by another version of Candil."));
  }
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  ByteReader check(bytes.substr(bytes.size() - 4));
  if (check.U32() != Crc32(body)) throw SnapshotDamaged(Tr("The snapshot is damaged."));

  ByteReader fields(body.substr(kMagic.size() + 4));
  SnapshotFile file;
  file.header.identity = fields.Str(kMaxHeaderText);
  file.header.location_words = fields.Str(kMaxHeaderText);
  file.header.taken_at = fields.I64();
  const uint32_t length = fields.U32();
  file.state = std::string(fields.Bytes(length));
  // Bytes left over mean the stored lengths disagree with the file's size.
  if (!fields.AtEnd()) throw SnapshotDamaged(Tr("The snapshot is damaged."));
  return file;
}

}  // namespace candil
