#include "progress/snapshot_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace candil {
namespace {

TEST(SnapshotFileTest, TheHeaderAndTheStateComeBack) {
  const Snapshot snapshot{{std::make_shared<const std::string>("uno"),
                           std::make_shared<const std::string>(std::string("d\0s", 3))},
                          "Camino"};
  const std::string bytes =
      EncodeSnapshotFile(snapshot, {"base.i 12 34", "Camino", 1700000000, 77, "abc  base.i\n"});
  const SnapshotFile file = DecodeSnapshotFile(bytes);
  EXPECT_EQ(file.header.identity, "base.i 12 34");
  EXPECT_EQ(file.header.location_words, "Camino");
  EXPECT_EQ(file.header.taken_at, 1700000000);
  EXPECT_EQ(file.header.journal_key, 77u);
  EXPECT_EQ(file.header.game_files, "abc  base.i\n");
  EXPECT_EQ(file.state, std::string("unod\0s", 6));
  // The header alone says the same, read before the whole file is checked.
  const SnapshotFileHeader header = DecodeSnapshotHeader(bytes);
  EXPECT_EQ(header.identity, "base.i 12 34");
  EXPECT_EQ(header.game_files, "abc  base.i\n");
  // Cut as it was taken, so that the journal's chunks fall into their places.
  const ChunkList chunks = ChunksOf(file);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(*chunks[1], std::string("d\0s", 3));
}

// The first format, before the journal: its state is read as it was written.
TEST(SnapshotFileTest, AFileOfTheFirstFormatIsStillRead) {
  std::string bytes("CANDIL SNAPSHOT\x1A", 16);
  auto u32 = [&](uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(v >> shift));
  };
  u32(1);
  u32(2);
  bytes += "id";
  u32(6);
  bytes += "Camino";
  u32(1700000000);
  u32(0);
  u32(5);
  bytes += "state";
  u32(Crc32(bytes));
  const SnapshotFile file = DecodeSnapshotFile(bytes);
  EXPECT_EQ(file.header.identity, "id");
  EXPECT_EQ(file.header.taken_at, 1700000000);
  EXPECT_EQ(file.state, "state");
  EXPECT_EQ(file.header.journal_key, 0u);
  EXPECT_EQ(JoinChunks(ChunksOf(file)), "state");
}

TEST(SnapshotFileTest, ADamagedFileIsRefused) {
  const Snapshot snapshot{{std::make_shared<const std::string>(std::string(300, 'x'))}, ""};
  const std::string good = EncodeSnapshotFile(snapshot, {"id", "", 0, 0, ""});
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  // Another version, with a sum that is right for it: refused for its version alone.
  std::string version = good.substr(0, good.size() - 4);
  version[16] = static_cast<char>(version[16] + 1);
  const uint32_t crc = Crc32(version);
  for (int shift = 0; shift < 32; shift += 8) version.push_back(static_cast<char>(crc >> shift));
  std::string magic = good;
  magic[0] = 'X';
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a snapshot"},
      {"only the magic", good.substr(0, 16), "not a snapshot"},
      {"cut short", good.substr(0, good.size() - 10), "damaged"},
      {"a byte changed", flipped, "damaged"},
      {"another format version", version, "another version"},
      {"not a snapshot", magic, "not a snapshot"},
      {"a byte too many", good + "\n", "damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodeSnapshotFile(c.bytes);
      ADD_FAILURE() << "taken";
    } catch (const SnapshotDamaged& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    // The header alone is refused, or read within the bytes there are, never past them.
    try {
      DecodeSnapshotHeader(c.bytes);
    } catch (const SnapshotDamaged&) {
    }
  }
  // A header cut inside its fields is refused, not read past its end.
  for (std::size_t length : {std::size_t{20}, std::size_t{22}, std::size_t{30}}) {
    EXPECT_THROW(DecodeSnapshotHeader(good.substr(0, length)), SnapshotDamaged) << length;
  }
}

}  // namespace
}  // namespace candil
