// The disk of a run while another plays the game: it reads what the disk holds and
// keeps its own writes in memory, and the disk is left byte for byte as it was.

#include "progress/memory_over_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/errors.h"
#include "support/scratch_folder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

// One line for each entry, with the bytes of each regular file, so a file added, removed, renamed
// or changed alters the text. The iterator's order is unspecified; the comparison counts on an
// untouched folder being walked the same way twice.
std::string Listing(const fs::path& folder) {
  std::string listing;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    listing += entry.path().string();
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      listing += "=" + std::string(std::istreambuf_iterator<char>(in), {});
    }
    listing += "\n";
  }
  return listing;
}

TEST(MemoryOverDiskTest, ReadsTheDiskAndWritesNothingToIt) {
  testing::ScratchFolder scratch;
  const fs::path folder = scratch.path() / "candil";
  std::shared_ptr<ProgressDisk> host = MakeHostDisk();
  host->Replace(folder / "autosave.snapshot", "del otro", true);
  host->Replace(folder / "snapshots" / "uno.snapshot", "uno", true);
  // Taken after the host's own writes and before the first operation on the memory disk.
  const std::string before = Listing(scratch.path());

  std::unique_ptr<ProgressDisk> disk = MakeMemoryOverDisk(host);
  EXPECT_EQ(disk->Read(folder / "autosave.snapshot"), "del otro");
  disk->Replace(folder / "snapshots" / "dos.snapshot", "dos", true);
  disk->Append(folder / "autosave.journal", "ab");
  disk->Append(folder / "autosave.journal", "cd");
  // "ab" and "cd" make "abcd", cut to 3 bytes: "abc". The journal never exists on the host.
  disk->Truncate(folder / "autosave.journal", 3);
  disk->Sync(folder / "autosave.journal");
  // The source is only on the host, so its bytes must move to the new name in memory and the old
  // name must be hidden.
  disk->Rename(folder / "snapshots" / "uno.snapshot", folder / "snapshots" / "tres.snapshot");
  disk->Remove(folder / "autosave.snapshot");

  EXPECT_EQ(disk->Read(folder / "autosave.journal"), "abc");
  EXPECT_EQ(disk->Read(folder / "snapshots" / "tres.snapshot"), "uno");
  // A removed file must read as absent, though the host still has it.
  EXPECT_EQ(disk->Read(folder / "autosave.snapshot"), std::nullopt);
  EXPECT_FALSE(disk->IsFile(folder / "autosave.snapshot"));
  EXPECT_TRUE(disk->IsFile(folder / "snapshots" / "dos.snapshot"));
  // Merges both sides: "uno.snapshot" from the host is gone from the list, the two names kept in
  // memory are in it.
  EXPECT_EQ(disk->List(folder / "snapshots"),
            (std::vector<std::string>{"dos.snapshot", "tres.snapshot"}));
  EXPECT_THROW(disk->Rename(folder / "nada", folder / "algo"), RunTimeError);
  EXPECT_EQ(Listing(scratch.path()), before);
}

}  // namespace
}  // namespace candil
