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
  }
}

}  // namespace
}  // namespace candil
