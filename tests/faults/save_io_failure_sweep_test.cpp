// Every file call of loading and playing a small game that saves twice fails in its turn
// with EIO, one run each - the game's own save (partida.i, written beside the game and
// renamed over the old one), the autosave, a kept game: every run ends with the old
// runtime's report or plays on, and partida.i is always one of the saves whole (or not
// there yet), never a torn one, with no half-written file left beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/screen.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/game_id.h"
#include "core/whole_file.h"
#include "faults/failing_file_calls.h"
#include "progress/progress_keeper.h"
#include "progress/snapshot_file.h"
#include "script/game.h"
#include "session/progress_setup.h"
#include "session/session.h"
#include "support/scratch_folder.h"
#include "support/test_frontend.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = 0;
  std::string report;
};

class SaveIoFailureSweep : public ::testing::Test {
 protected:
  SaveIoFailureSweep() {
    const fs::path source = fs::path(CANDIL_SOURCE_DIR) / "tests/games/contador";
    fs::create_directories(game_);
    for (const char* name : {"base.i", "aventura.i"}) fs::copy_file(source / name, game_ / name);
  }

  // One run from a fresh start of `lines`, the `fail_at`-th file call failing (0: none),
  // with `saved_before` as partida.i (none: no partida.i). The calls counted go to `count`.
  Outcome Play(const std::vector<std::string>& lines, long fail_at, long* count = nullptr,
               const std::optional<std::string>& saved_before = std::nullopt) {
    std::error_code ec;
    fs::remove_all(candil_, ec);
    fs::remove(game_ / "partida.i", ec);
    if (saved_before) std::ofstream(game_ / "partida.i", std::ios::binary) << *saved_before;
    Outcome outcome;
    Screen screen;
    TestFrontend keys(screen);
    for (const std::string& line : lines) keys.TypeLine(line);
    FileTable files{GameFolder(game_)};
    std::unique_ptr<Clock> clock = MakeFixedClock(TimeOfDay{12, 0, 0, 0});
    Game game(screen, keys, files, *clock);
    GamePlace place;
    place.id = "contador-00000000";
    place.candil_files_folder = candil_;
    game.place = place;
    ProgressChoices choices;
    choices.transcript = false;
    testing::ArmFileCallFailure(fail_at);
    ProgressRun progress = SetUpProgress(choices, place, screen, keys, files);
    const SessionEnd end = PlaySession(game, progress.after_load);
    progress.Finish(end);
    const long counted = testing::DisarmFileCallFailure();
    if (count != nullptr) *count = counted;
    outcome.status = end.status;
    outcome.report = end.report;
    return outcome;
  }

  testing::ScratchFolder scratch_;
  const fs::path game_ = scratch_.path() / "juego";
  const fs::path candil_ = scratch_.path() / "candil";
};

TEST_F(SaveIoFailureSweep, EveryFailedCallEndsInTheReportOrPlaysOnAndPartidaIStaysWhole) {
  const std::vector<std::string> once = {"hola", "grabar"};
  ASSERT_EQ(Play(once, 0).status, 0);
  const std::optional<std::string> first = ReadWholeFile(game_ / "partida.i");
  // A walk east between the two: the second save is not the first.
  const std::vector<std::string> twice = {"hola", "grabar", "este", "grabar", "/guardar uno"};
  long total = 0;
  const Outcome clean = Play(twice, 0, &total);
  ASSERT_EQ(clean.status, 0) << clean.report;
  const std::optional<std::string> second = ReadWholeFile(game_ / "partida.i");
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(*first != *second);
  ASSERT_GT(total, 20);

  // Each run begins with the first save there, as a session before left it: whatever
  // fails, it is there after, or the second whole.
  std::set<std::string> partidas_seen;
  for (long n = 1; n <= total; ++n) {
    SCOPED_TRACE("file call " + std::to_string(n) + " of " + std::to_string(total));
    const Outcome outcome = Play(twice, n, nullptr, first);
    if (outcome.status != 0) {
      EXPECT_EQ(outcome.report.rfind(ErrorText(ErrorCode::kDeviceIOError), 0), 0u)
          << outcome.report;
    }
    const std::optional<std::string> partida = ReadWholeFile(game_ / "partida.i");
    ASSERT_TRUE(partida.has_value()) << "the saved game was lost";
    ASSERT_TRUE(*partida == *first || *partida == *second) << "a torn partida.i";
    partidas_seen.insert(*partida == *first ? "first" : "second");
    for (const fs::directory_entry& entry : fs::directory_iterator(game_)) {
      EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos)
          << "left beside the game: " << entry.path().filename();
    }
    for (const fs::path& snapshot : {AutosavePath(candil_), NamedSnapshotPath(candil_, "uno")}) {
      if (std::optional<std::string> bytes = ReadWholeFile(snapshot)) {
        ASSERT_NO_THROW(DecodeSnapshotFile(*bytes)) << snapshot;
      }
    }
  }
  // Some failure fell on the second save and left the first in place.
  EXPECT_TRUE(partidas_seen.count("first"));
  EXPECT_TRUE(partidas_seen.count("second"));
}

}  // namespace
}  // namespace candil
