#include "core/stale_temporaries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_folder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

// A process number that no process holds now: a child's, once it is reaped.
pid_t GoneProcess() {
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// When this process began, as the cleaner reads it.
timespec StartOfThisProcess() {
  struct stat info {};
  ::stat(("/proc/" + std::to_string(::getpid())).c_str(), &info);
  return info.st_mtim;
}

TEST(StaleTemporariesTest, OnlyOldLeftoversOfProcessesThatAreGoneAreRemoved) {
  testing::ScratchFolder scratch;
  const fs::path& folder = scratch.path();
  const std::string gone = std::to_string(GoneProcess());
  const std::string self = std::to_string(::getpid());
  timespec before_start = StartOfThisProcess();
  before_start.tv_sec -= 2;
  const struct {
    std::string name;
    bool old;  // last written before this process began
    bool removed;
  } cases[] = {
      {".autosave.snapshot.new" + gone + "-0", true, true},
      {".partida.i.new" + gone + "-17", true, true},
      // Being written now, perhaps by a process begun after this one took the number.
      {".partida.i.new" + gone + "-3", false, false},
      // The writer still runs: process 1 began before the file was written.
      {".autosave.snapshot.new1-0", true, false},
      {".autosave.snapshot.new" + self + "-0", true, false},  // this process's own
      {"autosave.snapshot", true, false},
      {".partida.i.new" + gone, true, false},             // no counter
      {".new" + gone + "-0", true, false},                // no name before it
      {".partida.i.newx" + gone + "-0", true, false},     // not a number
      {".partida.i.new" + gone + "-0.bak", true, false},  // something after it
  };
  for (const auto& c : cases) {
    std::ofstream(folder / c.name) << "x";
    if (c.old) {
      const timespec times[2] = {before_start, before_start};
      ASSERT_EQ(::utimensat(AT_FDCWD, (folder / c.name).c_str(), times, 0), 0);
    }
  }
  // A link of the naming is never followed nor removed.
  const std::string link = ".snapshots.new" + gone + "-1";
  fs::create_symlink(folder / "autosave.snapshot", folder / link);

  int expected = 0;
  for (const auto& c : cases) expected += c.removed;
  EXPECT_EQ(RemoveStaleTemporaries(folder), expected);
  for (const auto& c : cases) {
    EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
  }
  EXPECT_TRUE(fs::is_symlink(folder / link));
  EXPECT_EQ(RemoveStaleTemporaries(folder / "nada"), 0);
}

}  // namespace
}  // namespace candil
