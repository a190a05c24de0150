/*
 * Encodes small snapshots to bytes in memory and decodes them again, with no file on disk. A sound
 * encoding gives back the header and the chunks joined into one state; bytes that were altered,
 * cut or extended must raise SnapshotDamaged.
 */
#include "progress/snapshot_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace candil {
namespace {

TEST(SnapshotFileTest, TheHeaderAndTheStateComeBack) {
  // The explicit length keeps the zero byte in the second chunk, where a plain literal would end.
  // The state read back is then 3 + 3 = 6 bytes.
  const Snapshot snapshot{{std::make_shared<const std::string>("uno"),
                           std::make_shared<const std::string>(std::string("d\0s", 3))},
                          "Camino"};
  const std::string bytes = EncodeSnapshotFile(snapshot, {"base.i 12 34", "Camino", 1700000000});
  const SnapshotFile file = DecodeSnapshotFile(bytes);
  EXPECT_EQ(file.header.identity, "base.i 12 34");
  EXPECT_EQ(file.header.location_words, "Camino");
  EXPECT_EQ(file.header.taken_at, 1700000000);
  EXPECT_EQ(file.state, std::string("unod\0s", 6));
}

TEST(SnapshotFileTest, ADamagedFileIsRefused) {
  const Snapshot snapshot{{std::make_shared<const std::string>(std::string(300, 'x'))}, ""};
  const std::string good = EncodeSnapshotFile(snapshot, {"id", "", 0});
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  std::string version = good;
  // Byte 16 is the first one after the 16 bytes of magic.
  version[16] = 2;
  std::string magic = good;
  magic[0] = 'X';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"only the magic", good.substr(0, 16)},
      {"cut short", good.substr(0, good.size() - 10)},
      {"a byte changed", flipped},
      {"another format version", version},
      {"not a snapshot", magic},
      {"a byte too many", good + "\n"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(DecodeSnapshotFile(c.bytes), SnapshotDamaged) << c.name;
  }
}

}  // namespace
}  // namespace candil
