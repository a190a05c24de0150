#pragma once
// A snapshot as a file: the autosave and the kept games. Its own versioned binary
// format with a checksum, so that a damaged, cut short or foreign file is refused
// before anything of the game being played changes.
//
//   "CANDIL SNAPSHOT" and byte 0x1A   16 bytes
//   format version                    u32 (little-endian, as every number here)
//   the game's identity               u32 length + bytes
//   the location's first words        u32 length + UTF-8 bytes (for the list of snapshots)
//   when it was taken                 i64 seconds since 1970
//   the journal key                   u64: the autosave's journal follows this file only
//                                     when its header holds the same key (0: none)
//   the game's files                  u32 length + the manifest of the files it was taken with
//   the chunks                        u32 count, then each chunk's u32 length
//   the snapshot                      u32 length + bytes
//   CRC-32 of all the bytes before    u32
//
// Version 1 files (without the key, the manifest and the chunks) are still read: the
// state's bytes are the same, only the file around them grew.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progress/snapshot.h"

namespace candil {

inline constexpr uint32_t kSnapshotFormatVersion = 2;

struct SnapshotFileHeader {
  std::string identity;  // which game (and which base.i) the snapshot belongs to
  std::string location_words;
  int64_t taken_at = 0;
  uint64_t journal_key = 0;
  std::string game_files;  // manifest of the game's files; empty when not known
};

// The checksum of the format (CRC-32, as zip and PNG have it).
uint32_t Crc32(std::string_view bytes);

std::string EncodeSnapshotFile(const Snapshot& snapshot, const SnapshotFileHeader& header);

struct SnapshotFile {
  SnapshotFileHeader header;
  std::string state;                  // for RestoreSnapshot
  std::vector<uint32_t> chunk_sizes;  // how the state was cut; empty for version 1
};

// Throws SnapshotDamaged: not a snapshot, an unknown format version, a wrong checksum,
// or cut short. The identity is only read here; the caller compares it.
SnapshotFile DecodeSnapshotFile(std::string_view bytes);
// The header alone, its checksum unchecked and the state not copied: what a snapshot
// says of itself, for a question asked before the whole is read. Throws SnapshotDamaged
// for what has no such header.
SnapshotFileHeader DecodeSnapshotHeader(std::string_view bytes);

// The state of `file` cut into its chunks again (one chunk for a version 1 file).
ChunkList ChunksOf(const SnapshotFile& file);

}  // namespace candil
