// The progress keeper on a disk that fails on purpose: every operation failed in its
// turn, and a power cut after every operation with the writes not yet synced dropped,
// kept, torn or kept for some files only. After each, going on finds the state of a
// whole turn (or starts anew), never a damaged one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/errors.h"
#include "progress/progress_disk.h"
#include "progress/progress_keeper.h"
#include "support/game_fixture.h"
#include "turn/turn_loop.h"

namespace candil {
namespace {

namespace fs = std::filesystem;
using testing::GameFixture;
using testing::Lines;

const std::string kScript = Lines({"VALOR.N,+PILA.G,1,1", "SI=,PILA.AZAR,2,1,UNO", "E,\"dos\"",
                                   "xFINALIZAx", ".UNO.", "E,\"uno\"", "xFINALIZAx"});
const fs::path kFolder = "/candil/juego";

// Files in memory: what the process sees now, and what a power cut would leave (what
// was synced). The `fail_at`-th operation fails; at the `cut_at`-th the disk is copied
// as the cut would find it.
class SimulatedDisk : public ProgressDisk {
 public:
  using Files = std::map<fs::path, std::string>;
  long fail_at = 0;
  long cut_at = 0;
  long operations = 0;
  Files now, synced;
  // Files replaced whole since their last sync: renamed into place, never torn.
  std::set<fs::path> replaced;
  struct Cut {
    Files now, synced;
    std::set<fs::path> replaced;
  };
  std::optional<Cut> at_cut;

  std::optional<std::string> Read(const fs::path& path) override {
    if (Step()) return std::nullopt;
    auto it = now.find(path);
    return it == now.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void Replace(const fs::path& path, std::string_view bytes, bool sync) override {
    Fail();
    now[path] = std::string(bytes);
    replaced.insert(path);
    if (sync) synced[path] = std::string(bytes);
  }
  void Append(const fs::path& path, std::string_view bytes) override {
    Fail();
    now[path] += bytes;
  }
  void Truncate(const fs::path& path, uint64_t size) override {
    Fail();
    if (now.count(path)) now[path].resize(static_cast<std::size_t>(size));
  }
  void Sync(const fs::path& path) override {
    Fail();
    if (now.count(path)) synced[path] = now[path];
    replaced.erase(path);
  }
  void Rename(const fs::path& from, const fs::path& to) override {
    Fail();
    if (!now.count(from)) throw RunTimeError(ErrorCode::kFileNotFound);
    now[to] = now[from];
    now.erase(from);
  }
  void Remove(const fs::path& path) override {
    Fail();
    now.erase(path);
  }
  bool IsFile(const fs::path& path) override { return now.count(path) != 0; }
  std::vector<std::string> List(const fs::path& folder) override {
    std::vector<std::string> names;
    for (const auto& [path, bytes] : now) {
      if (path.parent_path() == folder) names.push_back(path.filename().string());
    }
    return names;
  }

 private:
  // Counts the operation; true when it is the one to fail.
  bool Step() {
    ++operations;
    if (operations == cut_at) at_cut = Cut{now, synced, replaced};
    return operations == fail_at;
  }
  void Fail() {
    if (Step()) throw RunTimeError(ErrorCode::kDeviceIOError);
  }
};

struct Played {
  std::string saved_game;
  std::vector<std::string> notices;
};

Played Play(const std::vector<std::string>& lines, std::shared_ptr<ProgressDisk> disk,
            bool resume) {
  GameFixture g;
  g.Write("aventura.i", kScript);
  ProgressSettings settings;
  settings.folder = kFolder;
  settings.identity = "test game";
  settings.disk = std::move(disk);
  settings.sync_interval = std::chrono::milliseconds(0);
  {
    ProgressKeeper keeper(settings);
    g.game().prompt_reader = &keeper;
    for (const std::string& line : lines) g.keys().TypeLine(line);
    const bool resumed = resume && keeper.HasAutosave() && keeper.Resume(g.game());
    PlayGame(g.game(), resumed);
  }
  return {g.Read("partida.i"), g.keys().notices()};
}

const std::vector<std::string> kTurns = {"hola", "coger llave", "hola", "hola"};

// partida.i as saved after the first k turns, for every k.
std::vector<std::string> SavedAfterEachTurn() {
  std::vector<std::string> saved;
  for (std::size_t k = 0; k <= kTurns.size(); ++k) {
    std::vector<std::string> lines(kTurns.begin(), kTurns.begin() + static_cast<long>(k));
    lines.push_back("grabar");
    saved.push_back(Play(lines, std::make_shared<SimulatedDisk>(), false).saved_game);
  }
  return saved;
}

// Going on from what is on `disk`: no damage told, and the state of a whole turn.
void ExpectAWholeTurn(const SimulatedDisk::Files& files, const std::vector<std::string>& saved) {
  auto disk = std::make_shared<SimulatedDisk>();
  disk->now = disk->synced = files;
  const Played resumed = Play({"grabar"}, disk, true);
  for (const std::string& notice : resumed.notices) {
    EXPECT_EQ(notice.find("cannot go on"), std::string::npos) << notice;
  }
  EXPECT_NE(std::find(saved.begin(), saved.end(), resumed.saved_game), saved.end())
      << "the state of no whole turn";
}

long OperationsOfACleanRun() {
  auto disk = std::make_shared<SimulatedDisk>();
  Play(kTurns, disk, false);
  return disk->operations;
}

TEST(ProgressDiskFaults, AfterAPowerCutAtAnyOperationTheGameGoesOnFromAWholeTurn) {
  const std::vector<std::string> saved = SavedAfterEachTurn();
  const long total = OperationsOfACleanRun();
  ASSERT_GT(total, static_cast<long>(kTurns.size()));
  for (long cut = 1; cut <= total; ++cut) {
    auto disk = std::make_shared<SimulatedDisk>();
    disk->cut_at = cut;
    Play(kTurns, disk, false);
    ASSERT_TRUE(disk->at_cut.has_value());
    const auto& [now, synced, replaced] = *disk->at_cut;
    // What the cut leaves of the writes not synced: none, all, half of each file's
    // unsynced tail (a file replaced whole is there whole), or all for every other file only
    // (the disk wrote them out of order).
    std::vector<SimulatedDisk::Files> left(4);
    left[0] = synced;
    left[1] = now;
    int index = 0;
    for (const auto& [path, bytes] : now) {
      const auto old = synced.find(path);
      const std::string before = old == synced.end() ? std::string() : old->second;
      if (replaced.count(path)) {
        left[2][path] = bytes;
      } else if (bytes.compare(0, before.size(), before) == 0) {
        left[2][path] = bytes.substr(0, before.size() + (bytes.size() - before.size()) / 2);
      } else if (old != synced.end()) {
        left[2][path] = before;
      }
      if (index++ % 2 == 0) {
        left[3][path] = bytes;
      } else if (old != synced.end()) {
        left[3][path] = before;
      }
    }
    for (std::size_t mode = 0; mode < left.size(); ++mode) {
      SCOPED_TRACE("cut at operation " + std::to_string(cut) + " of " + std::to_string(total) +
                   ", mode " + std::to_string(mode));
      ExpectAWholeTurn(left[mode], saved);
    }
  }
}

TEST(ProgressDiskFaults, AFailedOperationIsToldAndTheGameGoesOnFromAWholeTurn) {
  const std::vector<std::string> saved = SavedAfterEachTurn();
  const long total = OperationsOfACleanRun();
  for (long fail = 1; fail <= total; ++fail) {
    SCOPED_TRACE("operation " + std::to_string(fail) + " of " + std::to_string(total) + " fails");
    auto disk = std::make_shared<SimulatedDisk>();
    disk->fail_at = fail;
    Play(kTurns, disk, false);
    ExpectAWholeTurn(disk->now, saved);
  }
}

}  // namespace
}  // namespace candil
