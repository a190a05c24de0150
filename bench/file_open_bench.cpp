// What finding and opening a game's file costs: every script pass opens aventura.i again
// (unchanged, so the bytes come from the cache after one confined open), a name spelled
// in another case than on disk lists its folder, and the walk that stands in for openat2
// where the kernel lacks it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files.h"
#include "core/folder_tree.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

// A game folder of a few dozen files, as the bundled adventure has.
class GameOnDisk {
 public:
  GameOnDisk() {
    std::string pattern = (fs::temp_directory_path() / "candil-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    fs::create_directories(root_ / "Dibujos");
    std::ofstream(root_ / "aventura.i") << std::string(40000, 'x');
    std::ofstream(root_ / "Dibujos" / "Sala.pcx") << std::string(20000, 'p');
    for (int i = 1; i <= 40; ++i) std::ofstream(root_ / (std::to_string(i) + ".gif")) << "GIF87a";
  }
  ~GameOnDisk() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

void OpenAndClose(benchmark::State& state, const char* name, FileMode mode) {
  GameOnDisk game;
  FileTable files{GameFolder(game.root())};
  for (auto _ : state) {
    files.Open(1, name, mode);
    files.Close(1);
  }
}

void BM_ScriptReopenedUnchanged(benchmark::State& state) {
  OpenAndClose(state, "aventura.i", FileMode::kInput);
}
BENCHMARK(BM_ScriptReopenedUnchanged);

void BM_ScriptInAnotherCase(benchmark::State& state) {
  OpenAndClose(state, "AVENTURA.I", FileMode::kInput);
}
BENCHMARK(BM_ScriptInAnotherCase);

void BM_PictureInAFolder(benchmark::State& state) {
  OpenAndClose(state, "DIBUJOS\\SALA.PCX", FileMode::kBinary);
}
BENCHMARK(BM_PictureInAFolder);

void BM_ConfinedOpen(benchmark::State& state) {
  GameOnDisk game;
  const FolderTree tree(game.root(), false, static_cast<BeneathWay>(state.range(0)));
  const DosPath path = SplitDosName("Dibujos\\Sala.pcx");
  for (auto _ : state) benchmark::DoNotOptimize(tree.Open(path));
}
BENCHMARK(BM_ConfinedOpen)
    ->Arg(static_cast<int>(BeneathWay::kKernel))
    ->Arg(static_cast<int>(BeneathWay::kWalk))
    ->ArgName("way(1=kernel,2=walk)");

}  // namespace
}  // namespace candil

BENCHMARK_MAIN();
