#pragma once
// A snapshot as a file: the autosave and the named snapshots. Its own versioned binary
// format with a checksum, so that a damaged, cut short or foreign file is refused
// before anything of the game being played changes.
//
//   "CANDIL SNAPSHOT" and byte 0x1A   16 bytes
//   format version                    u32 (little-endian, as every number here)
//   the game's identity               u32 length + bytes
//   the location's first words        u32 length + UTF-8 bytes (for the list of snapshots)
//   when it was taken                 i64 seconds since 1970
//   the snapshot                      u32 length + bytes
//   CRC-32 of all the bytes before    u32

#include <cstdint>
#include <string>
#include <string_view>

#include "progress/snapshot.h"

namespace candil {

inline constexpr uint32_t kSnapshotFormatVersion = 1;

struct SnapshotFileHeader {
  std::string identity;  // which game (and which base.i) the snapshot belongs to
  std::string location_words;
  int64_t taken_at = 0;
};

// The checksum of the format (CRC-32, as zip and PNG have it).
uint32_t Crc32(std::string_view bytes);

std::string EncodeSnapshotFile(const Snapshot& snapshot, const SnapshotFileHeader& header);

struct SnapshotFile {
  SnapshotFileHeader header;
  std::string state;  // for RestoreSnapshot
};

// Throws SnapshotDamaged: not a snapshot, another format version, a wrong checksum, or
// cut short. The identity is only read here; the caller compares it.
SnapshotFile DecodeSnapshotFile(std::string_view bytes);

}  // namespace candil
