// What keeping the player's progress costs a turn: the snapshot at the prompt (taking
// from the one before every part that did not change) and the autosave's journal record,
// for the bundled adventure and for a world at the format's size limits. The counters
// give the bytes of one snapshot, of a hundred turns of undo and written per turn.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "console/frontend.h"
#include "console/screen.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/world_loader.h"
#include "no_keys_frontend.h"
#include "progress/journal.h"
#include "progress/progress_disk.h"
#include "progress/snapshot.h"
#include "progress/snapshot_file.h"
#include "progress/undo_ring.h"
#include "script/game.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

class Fixture {
 public:
  explicit Fixture(const fs::path& game_dir)
      : folder_(MakeFolder()),
        files_(GameFolder(game_dir)),
        clock_(MakeFixedClock(TimeOfDay{12, 0, 0, 0})),
        game_(screen_, frontend_, files_, *clock_) {}
  ~Fixture() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  Game& game() { return game_; }
  fs::path autosave() const { return folder_ / "autosave.journal"; }

 private:
  static fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "candil-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }
  fs::path folder_;
  Screen screen_;
  NoKeysFrontend frontend_;
  FileTable files_;
  std::unique_ptr<Clock> clock_;
  Game game_;
};

Fixture& Bundled() {
  static Fixture* fixture = [] {
    auto* f = new Fixture(fs::path(CANDIL_SOURCE_DIR) / "examples" / "candil");
    f->game().files.Open(1, "base.i", FileMode::kInput);
    UnseenWorldSetup setup;
    LoadWorld(f->game().world, f->game().files.Input(1), setup);
    f->game().files.CloseAll();
    return f;
  }();
  return *fixture;
}

// Every table at its largest (as the loader allows it: 64 KB an array), every text long.
Fixture& Largest() {
  static Fixture* fixture = [] {
    auto* f = new Fixture(fs::temp_directory_path());
    WorldModel& w = f->game().world;
    constexpr int64_t kLocations = 16382, kObjects = 2730;
    w.location_count = kLocations;
    w.object_count = kObjects;
    w.counts_read = true;
    w.LocationTable.Create(1, kLocations + 2, Text(200, 'l'));
    for (auto& exits : w.ExitTables) exits.Create(1, kLocations, 1);
    w.ObjectTable.Create(1, kObjects, ObjectRow{1, 1, 1, 0, 0, 0});
    w.ObjectNames.Create(1, kObjects, Text(20, 'n'));
    w.ObjectDescriptions.Create(1, kObjects, Text(200, 'd'));
    w.NounTable.Create(1, 2730, VocabularyRow{"NOMBRE", "NOMBRE", "NOMBRE", "NOMBRE"});
    w.VerbTable.Create(1, 4095, VocabularyRow{"VERB", "VERB", "VERB", "VERB"});
    w.GeneralIntTable.Create(1, 32768, 7);
    w.GeneralTextTable.Create(1, 16384, Text(64, 't'));
    w.MaskTable.Create(1, 5461, MaskRow{"MASCARA", "12", "0"});
    return f;
  }();
  return *fixture;
}

// One turn's changes: a few integers, an object's place, the counter, a line of text.
void PlayATurn(Game& game, int turn) {
  WorldModel& w = game.world;
  w.GeneralIntTable.at(1 + turn % 100) = static_cast<int16_t>(turn);
  w.ObjectTable.at(1)[1] = static_cast<Number>(1 + turn % 3);
  w.ActionCounter = static_cast<Number>(turn);
  game.input.Set("coger la llave");
  game.screen.Put("Cogido.");
  game.screen.NewLine();
}

// The autosave as the keeper writes it at a prompt: the turn's record appended to the
// journal (the compaction now and then, once the journal outgrows the snapshot, is
// left out: a few turns in a thousand pay it).
void Autosave(benchmark::State& state, Fixture& fixture, bool write) {
  Game& game = fixture.game();
  UndoRing ring(100);
  ring.Push(CaptureSnapshot(game));
  std::unique_ptr<ProgressDisk> disk = MakeHostDisk();
  ChunkList written = ring.Current()->chunks;
  double bytes_written = 0;
  int turn = 0;
  for (auto _ : state) {
    PlayATurn(game, ++turn);
    ring.Push(CaptureSnapshot(game, ring.Current()));
    if (write) {
      const std::string record =
          EncodeJournalRecord(ring.Current()->chunks, written, 0, ring.Current()->location_words);
      disk->Append(fixture.autosave(), record);
      written = ring.Current()->chunks;
      bytes_written += static_cast<double>(record.size());
    }
  }
  if (write) state.counters["bytes_written_per_turn"] = bytes_written / static_cast<double>(turn);
  for (int more = 0; more < 100; ++more) {
    PlayATurn(game, ++turn);
    ring.Push(CaptureSnapshot(game, ring.Current()));
  }
  state.counters["snapshot_bytes"] = static_cast<double>(ring.Current()->size());
  state.counters["undo_100_turns_bytes"] = static_cast<double>(ring.MemoryBytes());
}

void BM_BundledSnapshot(benchmark::State& state) { Autosave(state, Bundled(), false); }
void BM_BundledSnapshotAndAutosave(benchmark::State& state) { Autosave(state, Bundled(), true); }
void BM_LargestSnapshot(benchmark::State& state) { Autosave(state, Largest(), false); }
void BM_LargestSnapshotAndAutosave(benchmark::State& state) { Autosave(state, Largest(), true); }
BENCHMARK(BM_BundledSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BundledSnapshotAndAutosave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestSnapshotAndAutosave)->Unit(benchmark::kMicrosecond);

void BM_BundledRestore(benchmark::State& state) {
  Game& game = Bundled().game();
  const std::string bytes = JoinChunks(CaptureSnapshot(game).chunks);
  for (auto _ : state) RestoreSnapshot(game, bytes);
}
BENCHMARK(BM_BundledRestore)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace candil

BENCHMARK_MAIN();
