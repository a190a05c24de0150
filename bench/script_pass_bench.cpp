// One script pass over a 1 MB script that makes 500 jumps, found through the label
// index, beside the old way of finding each label: rereading the file from its top.
// The pass must stay within 1 ms and be at least 100 times faster than the rescan; traced,
// within a few times the untraced pass.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "console/frontend.h"
#include "console/screen.h"
#include "core/clock.h"
#include "core/field_reader.h"
#include "core/files.h"
#include "no_keys_frontend.h"
#include "script/game.h"
#include "script/interpreter.h"

namespace candil {
namespace {

constexpr int kJumps = 500;
constexpr std::size_t kScriptBytes = 1 << 20;

class JumpCounter : public Tracer {
 public:
  void Line(const std::string& line) override {
    if (line.find("jump to .") != std::string::npos) ++jumps;
  }
  int jumps = 0;
};

// "SALTA,L0" at the top, then 500 blocks in a scrambled order, each a label, the jump to
// the next label (the last one ends the pass) and comment lines up to 1 MB in all. The
// jumps go back and forth over the whole file.
std::string GenerateScript() {
  const std::string filler =
      "\xAD/ relleno sin \xA2rdenes: el int\x82rprete solo lo lee al buscar etiquetas\r\n";
  const std::size_t block_bytes = kScriptBytes / kJumps;
  std::string script = "SALTA,L0\r\n";
  for (int slot = 0; slot < kJumps; ++slot) {
    const int label = (slot * 263) % kJumps;  // 263 is prime to 500: every label once
    std::string block = ".L" + std::to_string(label) + ".\r\n";
    block += label + 1 < kJumps ? "SALTA,L" + std::to_string(label + 1) + "\r\n" : "FINALIZAx\r\n";
    while (block.size() + filler.size() <= block_bytes) block += filler;
    script += block;
  }
  return script;
}

class ScriptFixture {
 public:
  ScriptFixture()
      : folder_(MakeFolder()),
        files_(GameFolder(folder_)),
        clock_(MakeFixedClock(TimeOfDay{12, 0, 0, 0})),
        game_(screen_, frontend_, files_, *clock_) {}
  ~ScriptFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  Game& game() { return game_; }
  FileTable& files() { return files_; }

 private:
  static std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "candil-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::ofstream(std::filesystem::path(pattern) / "aventura.i", std::ios::binary)
        << GenerateScript();
    return pattern;
  }

  std::filesystem::path folder_;
  Screen screen_;
  NoKeysFrontend frontend_;
  FileTable files_;
  std::unique_ptr<Clock> clock_;
  Game game_;
};

ScriptFixture& Fixture() {
  static ScriptFixture fixture;
  return fixture;
}

// The old jump for the two commands this script uses: every SALTA rereads the file from
// its top, item by item, with the same field rules, until the label.
int RescanningPass(FileTable& files) {
  int jumps = 0;
  files.Open(1, "aventura.i", FileMode::kInput);
  for (;;) {
    InputBytes* in = &files.Input(1);
    if (FieldReader::AtEnd(*in)) break;
    const Text item = FieldReader::ReadText(*in);
    if (item == "FINALIZAx") break;
    if (item != "SALTA") continue;
    const Text target = "." + FieldReader::ReadText(*in) + ".";
    files.Close(1);
    files.Open(1, "aventura.i", FileMode::kInput);
    in = &files.Input(1);
    while (!FieldReader::AtEnd(*in) && FieldReader::ReadText(*in) != target) {
    }
    ++jumps;
  }
  files.CloseAll();
  return jumps;
}

void BM_ScriptPassWithLabelIndex(benchmark::State& state) {
  Game& game = Fixture().game();
  JumpCounter counter;
  game.tracer = &counter;
  if (RunScriptPass(game) != Next::kPromptEntry || counter.jumps != kJumps) {
    state.SkipWithError("the pass did not make its 500 jumps");
    return;
  }
  game.tracer = nullptr;
  for (auto _ : state) benchmark::DoNotOptimize(RunScriptPass(game));
  state.counters["jumps"] = kJumps;
}
BENCHMARK(BM_ScriptPassWithLabelIndex)->Unit(benchmark::kMicrosecond);

// The same pass written to --trace: every traced command names its line, which must
// not cost a count from the top of the file each time (seconds, for this script).
void BM_ScriptPassTraced(benchmark::State& state) {
  Game& game = Fixture().game();
  JumpCounter counter;
  game.tracer = &counter;
  for (auto _ : state) benchmark::DoNotOptimize(RunScriptPass(game));
  game.tracer = nullptr;
  state.counters["jumps"] = kJumps;
}
BENCHMARK(BM_ScriptPassTraced)->Unit(benchmark::kMicrosecond);

void BM_ScriptPassRescanning(benchmark::State& state) {
  FileTable& files = Fixture().files();
  if (RescanningPass(files) != kJumps) {
    state.SkipWithError("the rescanning pass did not make its 500 jumps");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(RescanningPass(files));
  state.counters["jumps"] = kJumps;
}
BENCHMARK(BM_ScriptPassRescanning)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace candil

BENCHMARK_MAIN();
