// Every allocation of loading and playing a small game fails in its turn, one run each:
// every run ends with the old runtime's "Out of memory" report or plays on, and leaves
// the autosave and partida.i either as a whole earlier write or not there at all.
// The sanitizer build adds: no leak and no use after the failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <set>
#include <string>

#include "console/screen.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/game_id.h"
#include "core/whole_file.h"
#include "faults/failing_allocation.h"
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

class AllocationFailureSweep : public ::testing::Test {
 protected:
  AllocationFailureSweep() {
    const fs::path source = fs::path(CANDIL_SOURCE_DIR) / "tests/games/contador";
    fs::create_directories(game_);
    for (const char* name : {"base.i", "aventura.i"}) fs::copy_file(source / name, game_ / name);
  }

  // One run from a fresh start, the `fail_at`-th allocation failing (0: none). The
  // allocations counted go to `count`.
  Outcome Play(long fail_at, long* count = nullptr) {
    std::error_code ec;
    fs::remove_all(candil_, ec);
    fs::remove(game_ / "partida.i", ec);
    Outcome outcome;
    {
      Screen screen;
      TestFrontend keys(screen);
      for (const char* line : {"hola", "grabar", "/guardar uno"}) {
        keys.TypeLine(line);
      }
      FileTable files{GameFolder(game_)};
      std::unique_ptr<Clock> clock = MakeFixedClock(TimeOfDay{12, 0, 0, 0});
      Game game(screen, keys, files, *clock);
      GamePlace place;
      place.id = "contador-00000000";
      place.candil_files_folder = candil_;
      game.place = place;
      ProgressChoices choices;
      choices.transcript = false;
      testing::ArmAllocationFailure(fail_at);
      // As the program does: what the session does not catch, the program's end does.
      try {
        ProgressRun progress = SetUpProgress(choices, place, screen, keys, files);
        const SessionEnd end = PlaySession(game, progress.after_load);
        progress.Finish(end);
        outcome.status = end.status;
        outcome.report = end.report;
      } catch (const std::bad_alloc&) {
        outcome.status = 1;
        outcome.report = ErrorText(ErrorCode::kOutOfMemory);
      }
      const long counted = testing::DisarmAllocationFailure();
      if (count != nullptr) *count = counted;
    }
    return outcome;
  }

  testing::ScratchFolder scratch_;
  const fs::path game_ = scratch_.path() / "juego";
  const fs::path candil_ = scratch_.path() / "candil";
};

TEST_F(AllocationFailureSweep, EveryFailureEndsInTheReportOrPlaysOnAndNoFileIsDamaged) {
  long total = 0;
  const Outcome clean = Play(0, &total);
  ASSERT_EQ(clean.status, 0) << clean.report;
  const std::optional<std::string> saved = ReadWholeFile(game_ / "partida.i");
  ASSERT_TRUE(saved.has_value());
  ASSERT_GT(total, 100);

  int reports = 0;
  std::set<std::string> places;
  for (long n = 1; n <= total; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
    const Outcome outcome = Play(n);
    if (outcome.status != 0) {
      ASSERT_EQ(outcome.report.rfind("Out of memory", 0), 0u) << outcome.report;
      ++reports;
      places.insert(outcome.report.substr(0, outcome.report.find(" line ")));
    }
    // What was written is whole: the game's save as the clean run wrote it, and any
    // snapshot one that reads back.
    if (std::optional<std::string> partida = ReadWholeFile(game_ / "partida.i")) {
      ASSERT_EQ(*partida, *saved);
    }
    for (const fs::path& snapshot : {AutosavePath(candil_), NamedSnapshotPath(candil_, "uno")}) {
      if (std::optional<std::string> bytes = ReadWholeFile(snapshot)) {
        ASSERT_NO_THROW(DecodeSnapshotFile(*bytes)) << snapshot;
      }
    }
  }
  // Most failures end the run; a few fall where a failed step is only reported and
  // play goes on (an autosave that could not be written).
  EXPECT_GT(reports, 0);
  // The report names where the game stood, as any other run-time error does.
  EXPECT_TRUE(places.count("Out of memory in base.i")) << ::testing::PrintToString(places);
  EXPECT_TRUE(places.count("Out of memory in aventura.i")) << ::testing::PrintToString(places);
}

}  // namespace
}  // namespace candil
