// Whole turns: a few thousand typed lines replayed over three games - the bundled
// adventure, a world at the format's size limits (2730 objects, 16382 locations,
// 2730 x 4 nouns, 4095 x 4 verbs, about 10 MB of base.i) and a game whose 1 MB script
// every pass reads whole. Each reports the time of one turn (from the first line read
// to the end of the input, over the lines typed); the summary after the table gives
// the ratio of each to a turn of the bundled adventure. The goal: a turn in the
// largest world within 3 times a turn of the bundled one.
//
// Beside them, the start of the largest world (loading its base.i) against one read of
// its bytes with a scan over them, and the memory the program holds at the prompt.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/game_id.h"
#include "core/world_loader.h"
#include "limits_game.h"
#include "no_keys_frontend.h"
#include "script/game.h"
#include "session/progress_setup.h"
#include "session/session.h"

namespace candil {
namespace {

namespace fs = std::filesystem;
using Clock_ = std::chrono::steady_clock;

constexpr int kTurns = 3000;

// The processor time this thread has used (user and system), in seconds: on a machine
// shared with other work the wall clock also counts the waits for a processor, and the
// kernel's waits for its locks; this counts only the work itself.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Plain mode's input rules without its output: a line read takes the next line, a key
// read the first character of the next line (Enter for an empty one).
class ReplayedLines : public NoKeysFrontend, public LineSource {
 public:
  explicit ReplayedLines(const std::vector<std::string>& lines) : lines_(lines) {}

  Capabilities capabilities() override {
    Capabilities can;
    can.whole_lines = this;
    return can;
  }
  std::optional<Key> WaitKey(const Screen&, Awaited) override {
    const std::optional<std::string> line = Next();
    if (!line) return std::nullopt;
    return Key::Char(line->empty() ? keys::kEnter : static_cast<uint8_t>((*line)[0]));
  }
  std::optional<Key> PollKey(const Screen& screen) override {
    return WaitKey(screen, Awaited::kKey);
  }
  bool InputHasEnded() const override { return next_ >= lines_.size(); }
  std::optional<Text> NextWholeLine(const Screen&) override { return Next(); }

  // When the first line was asked for: the game had started by then.
  std::optional<Clock_::time_point> first_read() const { return first_read_; }
  // The thread's processor time then, in seconds.
  double first_read_cpu() const { return first_read_cpu_; }

 private:
  std::optional<std::string> Next() {
    if (!first_read_) {
      first_read_ = Clock_::now();
      first_read_cpu_ = ThreadCpuSeconds();
    }
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_++];
  }

  const std::vector<std::string>& lines_;
  std::size_t next_ = 0;
  std::optional<Clock_::time_point> first_read_;
  double first_read_cpu_ = 0;
};

// The generated world at the limits alone is 8 MB: every scratch folder goes when the
// program ends, or each run of the benchmark leaves its worlds behind in the temporary folder.
class ScratchFolders {
 public:
  ~ScratchFolders() {
    std::error_code ignored;
    for (const fs::path& folder : folders_) fs::remove_all(folder, ignored);
  }

  fs::path Make(const char* name) {
    std::string pattern =
        (fs::temp_directory_path() / ("candil-bench-" + std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folders_.emplace_back(pattern);
    return pattern;
  }

 private:
  std::vector<fs::path> folders_;
};

// Made before the first game that uses it, so it is destroyed after the last one.
fs::path MakeFolder(const char* name) {
  static ScratchFolders scratch;
  return scratch.Make(name);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> LimitsLines() {
  const std::vector<std::string> cycle = {"coger la " + ObjectName(500),
                                          "dejar la " + ObjectName(500),
                                          "examinar " + ObjectName(500),
                                          "coger " + ObjectName(2730),
                                          "abrir " + ObjectName(1000),
                                          "abrir " + ObjectName(2000),
                                          "mirar el cielo",
                                          "norte",
                                          "sur",
                                          "i",
                                          "ayuda",
                                          "nada de nada",
                                          "mirar",
                                          "salidas"};
  std::vector<std::string> lines;
  for (int i = 0; i < kTurns; ++i)
    lines.push_back(cycle[static_cast<std::size_t>(i) % cycle.size()]);
  return lines;
}

// --- The 1 MB script ------------------------------------------------------------------------

std::string SmallBase() {
  return "INICIO\r\n1,7\r\nNUMERO\r\n2,1\r\nLOCALIDADES\r\n\"Una sala.\"\r\n\"Otra sala.\"\r\n"
         "SALIDASN\r\n2,0\r\nSALIDASS\r\n0,1\r\nSALIDASE\r\n0,0\r\nSALIDASO\r\n0,0\r\n"
         "OBJETOS\r\n0,1,1,0,0,0\r\nNOBJETOS\r\nlibro\r\nDOBJETOS\r\n\"Un libro.\"\r\n" +
         CommonSections();
}

// Word tests that no line matches, in blocks with comment lines, up to 1 MB; the pass
// reads all of it and ends at the end of the script.
std::string LargeScript() {
  std::string s;
  s.reserve(1 << 20);
  int n = 0;
  while (s.size() < (1 << 20)) {
    s += "\xAD/ bloque " + std::to_string(n) + ": pruebas de palabras que nadie escribe\r\n";
    for (int i = 0; i < 8; ++i, ++n) {
      s += "PREGUNTA,PALABRA" + std::to_string(n) + ",L" + std::to_string(n) + "\r\n";
    }
  }
  return s;
}

std::vector<std::string> LargeScriptLines() {
  const std::vector<std::string> cycle = {"mirar", "norte", "sur", "coger libro", "i", "hola"};
  std::vector<std::string> lines;
  for (int i = 0; i < kTurns; ++i)
    lines.push_back(cycle[static_cast<std::size_t>(i) % cycle.size()]);
  return lines;
}

// --- The bundled adventure ----------------------------------------------------------------

std::vector<std::string> BundledLines() {
  // The name and the three key waits of the opening, then walks and verbs over and over.
  std::vector<std::string> lines = {"Marta", "", "", ""};
  const std::vector<std::string> cycle = {"salidas",
                                          "n",
                                          "n",
                                          "coger el candil",
                                          "examinar candil",
                                          "dejar candil",
                                          "e",
                                          "o",
                                          "s",
                                          "s",
                                          "mirar",
                                          "i",
                                          "ayuda",
                                          "e",
                                          "o"};
  for (int i = 0; static_cast<int>(lines.size()) < kTurns; ++i) {
    lines.push_back(cycle[static_cast<std::size_t>(i) % cycle.size()]);
  }
  return lines;
}

struct BenchGame {
  fs::path folder;
  std::vector<std::string> lines;
};

const BenchGame& Limits() {
  static const BenchGame game = [] {
    BenchGame g{MakeFolder("limits"), LimitsLines()};
    WriteFile(g.folder / "base.i", LimitsBase());
    WriteFile(g.folder / "aventura.i", LimitsScript());
    return g;
  }();
  return game;
}

const BenchGame& LargeScriptGame() {
  static const BenchGame game = [] {
    BenchGame g{MakeFolder("script"), LargeScriptLines()};
    WriteFile(g.folder / "base.i", SmallBase());
    WriteFile(g.folder / "aventura.i", LargeScript());
    return g;
  }();
  return game;
}

const BenchGame& Bundled() {
  static const BenchGame game = [] {
    // A copy, so that a save or side file written by the game stays out of the tree.
    BenchGame g{MakeFolder("bundled"), BundledLines()};
    fs::copy(fs::path(CANDIL_SOURCE_DIR) / "examples" / "candil", g.folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return g;
  }();
  return game;
}

// Plays the game over its lines; the seconds from the first line read to the end, and
// in `cpu_seconds` the processor time of the same span.
// `shipped`: with the progress keeper as players run it (undo, the autosave's journal,
// the transcript of the day, in a player's folder of its own), else the engine alone.
double PlayTurns(const BenchGame& bench_game, bool shipped, bool* ok, double* cpu_seconds) {
  Screen screen;
  ReplayedLines frontend(bench_game.lines);
  FileTable files{GameFolder(bench_game.folder)};
  std::unique_ptr<Clock> clock = MakeFixedClock(TimeOfDay{12, 0, 0, 0});
  Game game(screen, frontend, files, *clock);
  SessionEnd end;
  if (shipped) {
    const fs::path player = MakeFolder("player");
    GamePlace place{"benchmark-00000000", player, player / "juego", player / "candil"};
    ProgressChoices choices;
    choices.fresh = true;
    ProgressRun progress = SetUpProgress(choices, place, screen, frontend, files);
    end = PlaySession(game, progress.after_load);
    progress.Finish(end);
  } else {
    end = PlaySession(game);
  }
  const auto finished = Clock_::now();
  *cpu_seconds = ThreadCpuSeconds() - frontend.first_read_cpu();
  *ok = end.status == 0 && !end.game_ended && frontend.first_read().has_value();
  if (!*ok) std::cerr << "the game stopped: " << end.report << "\n";
  return std::chrono::duration<double>(finished - *frontend.first_read()).count();
}

// A turn's wall time and processor time, by the name of its figure.
struct TurnCost {
  double seconds = 0;
  double cpu_seconds = 0;
};
std::map<std::string, TurnCost>& PerTurn() {
  static std::map<std::string, TurnCost> per_turn;
  return per_turn;
}

void RunTurns(benchmark::State& state, const BenchGame& bench_game, const char* name,
              bool shipped = false) {
  double total = 0, total_cpu = 0;
  for (auto _ : state) {
    bool ok = false;
    double cpu_seconds = 0;
    const double seconds = PlayTurns(bench_game, shipped, &ok, &cpu_seconds);
    if (!ok) {
      state.SkipWithError("the game did not play its lines to their end");
      return;
    }
    const double per_turn = seconds / static_cast<double>(bench_game.lines.size());
    state.SetIterationTime(per_turn);
    total += per_turn;
    total_cpu += cpu_seconds / static_cast<double>(bench_game.lines.size());
  }
  const double iterations = static_cast<double>(state.iterations());
  PerTurn()[name] = {total / iterations, total_cpu / iterations};
  state.counters["cpu_us_per_turn"] = total_cpu / iterations * 1e6;
  state.counters["turns"] = static_cast<double>(bench_game.lines.size());
}

// The heap in use, in megabytes.
double HeapMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
}

void BM_LoadWorldAtTheLimits(benchmark::State& state) {
  const BenchGame& bench_game = Limits();
  for (auto _ : state) {
    FileTable files{GameFolder(bench_game.folder)};
    WorldModel world;
    UnseenWorldSetup steps;
    files.Open(1, "base.i", FileMode::kInput);
    LoadWorld(world, files.Input(1), steps);
    files.Close(1);
    benchmark::DoNotOptimize(world.object_count);
  }
}
BENCHMARK(BM_LoadWorldAtTheLimits)->Unit(benchmark::kMillisecond);

// The reference for loading and for a pass: read the file whole and look at every
// byte once.
void ReadAndScan(benchmark::State& state, const fs::path& path) {
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(fs::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::size_t breaks = 0;
    for (char c : bytes) breaks += c == '\r' || c == ',' || c == '"';
    benchmark::DoNotOptimize(breaks);
  }
}

void BM_ReadAndScanWorldAtTheLimits(benchmark::State& state) {
  ReadAndScan(state, Limits().folder / "base.i");
}
BENCHMARK(BM_ReadAndScanWorldAtTheLimits)->Unit(benchmark::kMillisecond);

void BM_ReadAndScanOneMegabyteScript(benchmark::State& state) {
  ReadAndScan(state, LargeScriptGame().folder / "aventura.i");
}
BENCHMARK(BM_ReadAndScanOneMegabyteScript)->Unit(benchmark::kMicrosecond);

// The heap that the largest world holds once it is loaded and the game waits at its
// first prompt.
void BM_MemoryAtThePromptWorldAtTheLimits(benchmark::State& state) {
  const BenchGame& bench_game = Limits();
  double megabytes = 0;
  for (auto _ : state) {
    Screen screen;
    const std::vector<std::string> no_lines;
    ReplayedLines frontend(no_lines);
    FileTable files{GameFolder(bench_game.folder)};
    std::unique_ptr<Clock> clock = MakeFixedClock(TimeOfDay{12, 0, 0, 0});
    Game game(screen, frontend, files, *clock);
    const double before = HeapMegabytes();
    PlaySession(game);
    megabytes = HeapMegabytes() - before;
  }
  state.counters["held_MB"] = megabytes;
}
BENCHMARK(BM_MemoryAtThePromptWorldAtTheLimits)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TurnBundledAdventure(benchmark::State& state) { RunTurns(state, Bundled(), "bundled"); }
BENCHMARK(BM_TurnBundledAdventure)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

void BM_TurnWorldAtTheLimits(benchmark::State& state) { RunTurns(state, Limits(), "limits"); }
BENCHMARK(BM_TurnWorldAtTheLimits)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

void BM_TurnOneMegabyteScript(benchmark::State& state) {
  RunTurns(state, LargeScriptGame(), "script");
}
// The same turns as players run them: the keeper on, as the program's defaults have it.
void BM_ShippedTurnBundledAdventure(benchmark::State& state) {
  RunTurns(state, Bundled(), "shipped bundled", true);
}
BENCHMARK(BM_ShippedTurnBundledAdventure)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);
void BM_ShippedTurnWorldAtTheLimits(benchmark::State& state) {
  RunTurns(state, Limits(), "shipped limits", true);
}
BENCHMARK(BM_ShippedTurnWorldAtTheLimits)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_TurnOneMegabyteScript)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace candil

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto& per_turn = candil::PerTurn();
  const auto bundled = per_turn.find("bundled");
  if (bundled == per_turn.end() || bundled->second.seconds <= 0) return 0;
  std::printf(
      "\nA turn, against a turn of the bundled adventure (%.1f us, %.1f us of processor):\n",
      bundled->second.seconds * 1e6, bundled->second.cpu_seconds * 1e6);
  for (const auto& [name, cost] : per_turn) {
    if (name == "bundled") continue;
    std::printf("  %-16s %8.1f us  %5.2fx   processor %8.1f us  %5.2fx\n", name.c_str(),
                cost.seconds * 1e6, cost.seconds / bundled->second.seconds, cost.cpu_seconds * 1e6,
                cost.cpu_seconds / bundled->second.cpu_seconds);
  }
  // The keeper's share: a shipped turn against the engine's turn of the same game.
  for (const auto& [shipped, engine] :
       {std::pair{"shipped bundled", "bundled"}, std::pair{"shipped limits", "limits"}}) {
    const auto a = per_turn.find(shipped), b = per_turn.find(engine);
    if (a == per_turn.end() || b == per_turn.end()) continue;
    std::printf("%s against the engine's turn: %.2fx, processor %.2fx\n", shipped,
                a->second.seconds / b->second.seconds,
                a->second.cpu_seconds / b->second.cpu_seconds);
  }
  return 0;
}
