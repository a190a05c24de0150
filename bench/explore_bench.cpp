// The bundled adventure playing itself, as `candil --explore` runs it: the headline is the
// explored turns a second (each turn played from a snapshot, its state hashed), with the
// places reached and whether the ending was found in the time given. The goal: every one
// of its 15 places and its ending within 60 s, and explored turns within twice the time of
// a shipped turn (turn_bench's bundled adventure).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "authoring/explorer.h"
#include "core/game_folder.h"

namespace candil {
namespace {

void BM_ExploreBundledAdventure(benchmark::State& state) {
  const GameFolder game(std::filesystem::path(CANDIL_SOURCE_DIR) / "examples/candil");
  ExploreSettings settings;
  settings.seconds = static_cast<double>(state.range(0));
  ExploreReport report;
  for (auto _ : state) {
    report = ExploreGame(game, settings);
    benchmark::DoNotOptimize(report.states);
  }
  state.counters["turns_per_second"] = report.seconds > 0 ? report.turns / report.seconds : 0;
  state.counters["turn_us"] = report.turns > 0 ? 1e6 * report.seconds / report.turns : 0;
  state.counters["places"] = static_cast<double>(report.places.size());
  state.counters["all_places"] =
      static_cast<double>(report.places.size() + report.unreached_places.size());
  state.counters["endings"] = static_cast<double>(report.endings.size());
  state.counters["states"] = static_cast<double>(report.states);
}
BENCHMARK(BM_ExploreBundledAdventure)->Arg(10)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

// The same search to the number of states in which it reaches every place and both
// endings (the test's budget): how long the whole story takes, whatever the load.
void BM_ExploreBundledAdventureToItsEnd(benchmark::State& state) {
  const GameFolder game(std::filesystem::path(CANDIL_SOURCE_DIR) / "examples/candil");
  ExploreSettings settings;
  settings.seconds = 600;
  settings.states = state.range(0);
  ExploreReport report;
  for (auto _ : state) {
    report = ExploreGame(game, settings);
    benchmark::DoNotOptimize(report.states);
  }
  state.counters["seconds"] = report.seconds;
  state.counters["turns"] = static_cast<double>(report.turns);
  state.counters["places"] = static_cast<double>(report.places.size());
  state.counters["endings"] = static_cast<double>(report.endings.size());
}
BENCHMARK(BM_ExploreBundledAdventureToItsEnd)->Arg(4000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace candil

BENCHMARK_MAIN();
