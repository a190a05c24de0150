#include "authoring/remembered_source.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/folder_tree.h"
#include "support/scratch_folder.h"

namespace candil {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each name is read from the folder once, whatever its case; what it held then (or
// that it was not there) is what every later open gets, as the stamps say.
TEST(RememberedSourceTest, AFileIsReadOnceAndServedAsItWas) {
  const testing::ScratchFolder scratch;
  WriteFile(scratch.path() / "aventura.i", "uno");
  const FolderTree folder(scratch.path());
  const RememberedSource remembered(folder);

  const std::unique_ptr<SourceFile> first = remembered.Open({"aventura.i"});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ReadAll(), "uno");
  EXPECT_EQ(remembered.Open({"falta.i"}), nullptr);

  WriteFile(scratch.path() / "aventura.i", "dos, más largo");
  WriteFile(scratch.path() / "falta.i", "ya está");
  const std::unique_ptr<SourceFile> again = remembered.Open({"AVENTURA.I"});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ReadAll(), "uno");
  EXPECT_EQ(again->stamp(), first->stamp());
  EXPECT_EQ(remembered.Open({"falta.i"}), nullptr);
}

}  // namespace
}  // namespace candil
