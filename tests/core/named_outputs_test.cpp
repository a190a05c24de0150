#include "core/named_outputs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/scratch_folder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a confined process can count on: the file opened before is the one written, under
// whatever name it has now, emptied first; a name opened by another spelling is the same.
TEST(NamedOutputsTest, TheFileOpenedBeforeIsWrittenWholeThroughItsDescriptor) {
  testing::ScratchFolder scratch;
  const fs::path named = scratch.path() / "mapa.svg";
  std::ofstream(named) << "an older and longer content";
  ASSERT_TRUE(OpenNamedOutput(named));
  EXPECT_EQ(Read(named), "an older and longer content");  // untouched until written

  // Moved away meanwhile: the bytes follow the file, not the name.
  fs::rename(named, scratch.path() / "moved.svg");
  ASSERT_TRUE(WriteNamedOutput(named, "new"));
  EXPECT_EQ(Read(scratch.path() / "moved.svg"), "new");
  EXPECT_FALSE(fs::exists(named));

  // Written again, through "./"-style spelling of the same name: replaced whole.
  ASSERT_TRUE(WriteNamedOutput(scratch.path() / "." / "mapa.svg", "x"));
  EXPECT_EQ(Read(scratch.path() / "moved.svg"), "x");
  CloseNamedOutputs();

  // A name never opened before is written by its name.
  ASSERT_TRUE(WriteNamedOutput(scratch.path() / "otro.txt", "by name"));
  EXPECT_EQ(Read(scratch.path() / "otro.txt"), "by name");
}

TEST(NamedOutputsTest, AFifoWithNoReaderIsRefusedAtOnceNotWaitedOn) {
  testing::ScratchFolder scratch;
  const fs::path fifo = scratch.path() / "salida";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(OpenNamedOutput(fifo));
  EXPECT_FALSE(OpenNamedOutput(scratch.path() / "no" / "folder.png"));
  CloseNamedOutputs();
}

}  // namespace
}  // namespace candil
