// The start of the program players run: the installed binary itself (the build's
// candil), started with its default settings on a game and ended by its input at the
// first prompt, as a player who opens a game and looks at it. Each figure is the wall
// time from the start of the process to its end, with the peak resident memory the
// kernel counted for it. Beside them, what explains them: the engine's own start (the
// game's id and the load, in this process, without the progress keeper) and one read
// of the game's files with a scan over every byte, the floor any start stands on.
//
// The goals: a start at the limits within 3 times the read and scan, at most 40 MB at
// its peak, and going on from the autosave no dearer than a fresh start.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "console/screen.h"
#include "core/clock.h"
#include "core/files.h"
#include "limits_game.h"
#include "no_keys_frontend.h"
#include "script/game.h"
#include "session/game_opening.h"
#include "session/session.h"

extern char** environ;

namespace candil {
namespace {

namespace fs = std::filesystem;
using Clock_ = std::chrono::steady_clock;

fs::path Scratch() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "candil-bench-start-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

struct Cleanup {
  ~Cleanup() {
    std::error_code ignored;
    fs::remove_all(Scratch(), ignored);
  }
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const fs::path& LimitsGame() {
  static const fs::path game = [] {
    const fs::path folder = Scratch() / "limits";
    fs::create_directories(folder);
    WriteFile(folder / "base.i", LimitsBase());
    WriteFile(folder / "aventura.i", LimitsScript());
    return folder;
  }();
  return game;
}

const fs::path& BundledGame() {
  static const fs::path game = [] {
    const fs::path folder = Scratch() / "bundled";
    fs::copy(fs::path(CANDIL_SOURCE_DIR) / "examples" / "candil", folder,
             fs::copy_options::recursive);
    return folder;
  }();
  return game;
}

struct Started {
  double seconds = 0;
  double peak_megabytes = 0;
  bool ok = false;
};

// candil with `arguments`, its input the text `input`, its player's folders under
// `home`, no display and no terminal: what a player's default settings make of that.
Started RunCandil(const std::vector<std::string>& arguments, const std::string& input,
                  const fs::path& home) {
  const fs::path input_file = home / "input.txt";
  fs::create_directories(home);
  WriteFile(input_file, input);
  std::vector<std::string> environment = {"XDG_DATA_HOME=" + (home / "data").string(),
                                          "XDG_CONFIG_HOME=" + (home / "config").string(),
                                          "XDG_STATE_HOME=" + (home / "state").string(),
                                          "HOME=" + home.string(),
                                          "LC_ALL=C.UTF-8",
                                          "LANGUAGE=",
                                          "PATH=/usr/bin:/bin"};
  // Another build's binary may be measured against this one's (before and after).
  const char* other = std::getenv("CANDIL_BENCH_BINARY");
  std::vector<std::string> argv_text = {other != nullptr ? other : CANDIL_BINARY};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv, envp;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Started started;
  const auto begin = Clock_::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return started;
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  started.seconds = std::chrono::duration<double>(Clock_::now() - begin).count();
  posix_spawn_file_actions_destroy(&actions);
  started.peak_megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  started.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return started;
}

std::map<std::string, double>& Figures() {
  static std::map<std::string, double> figures;
  return figures;
}

// `prepare` runs before each start, untimed, on the start's home.
void Measure(benchmark::State& state, const char* name, const fs::path& game,
             const std::vector<std::string>& arguments, const std::string& input,
             void (*prepare)(const fs::path& home, const fs::path& game)) {
  double total = 0, peak = 0;
  int n = 0;
  for (auto _ : state) {
    const fs::path home = Scratch() / (std::string("home-") + name);
    if (prepare) prepare(home, game);
    std::vector<std::string> all = arguments;
    all.push_back(game.string());
    const Started started = RunCandil(all, input, home);
    if (!started.ok) {
      state.SkipWithError("candil did not end well");
      return;
    }
    state.SetIterationTime(started.seconds);
    total += started.seconds;
    peak = std::max(peak, started.peak_megabytes);
    ++n;
  }
  state.counters["peak_RSS_MB"] = peak;
  Figures()[name] = total / n;
}

// A player's second start onwards: the game's files already looked at once.
void SecondStart(const fs::path& home, const fs::path& game) {
  static std::map<fs::path, bool> warmed;
  if (warmed[home]) return;
  RunCandil({game.string()}, "", home);
  warmed[home] = true;
}

void FirstStart(const fs::path& home, const fs::path&) {
  std::error_code ignored;
  fs::remove_all(home, ignored);
}

// An autosave to go on from: a few turns played and the program ended by its input.
void WithAutosave(const fs::path& home, const fs::path& game) {
  std::error_code ignored;
  fs::remove_all(home, ignored);
  const bool bundled = game == BundledGame();
  RunCandil({"--fresh", game.string()},
            bundled ? "Marta\n\n\n\nn\nn\ncoger el candil\n" : "norte\nsur\ncoger cosabtz\n", home);
}

void BM_ShippedStart_Limits(benchmark::State& state) {
  Measure(state, "start limits", LimitsGame(), {}, "", SecondStart);
}
void BM_ShippedFirstStart_Limits(benchmark::State& state) {
  Measure(state, "first start limits", LimitsGame(), {}, "", FirstStart);
}
void BM_ShippedResume_Limits(benchmark::State& state) {
  Measure(state, "resume limits", LimitsGame(), {"--resume"}, "", WithAutosave);
}
void BM_ShippedStart_Bundled(benchmark::State& state) {
  Measure(state, "start bundled", BundledGame(), {}, "", SecondStart);
}
void BM_ShippedResume_Bundled(benchmark::State& state) {
  Measure(state, "resume bundled", BundledGame(), {"--resume"}, "", WithAutosave);
}

// The engine's start alone, in this process: the id, the load and the script to its
// first prompt, no progress keeper, no front end, no confinement.
void BM_EngineStart_Limits(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    std::optional<OpenedGame> opened = OpenGame(LimitsGame(), &error);
    Screen screen;
    NoKeysFrontend frontend;
    FileTable files{opened->folder};
    files.Hold(std::move(opened->base));
    std::unique_ptr<Clock> clock = MakeFixedClock(TimeOfDay{12, 0, 0, 0});
    Game game(screen, frontend, files, *clock);
    PlaySession(game);
    benchmark::DoNotOptimize(game.world.object_count);
  }
}

// The floor: base.i and aventura.i read whole and every byte looked at once.
void BM_ReadAndScan_Limits(benchmark::State& state) {
  double total = 0;
  int n = 0;
  for (auto _ : state) {
    const auto begin = Clock_::now();
    std::size_t breaks = 0;
    for (const char* name : {"base.i", "aventura.i"}) {
      const fs::path path = LimitsGame() / name;
      std::ifstream in(path, std::ios::binary);
      std::string bytes(fs::file_size(path), '\0');
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      for (char c : bytes) breaks += c == '\r' || c == ',' || c == '"';
    }
    benchmark::DoNotOptimize(breaks);
    total += std::chrono::duration<double>(Clock_::now() - begin).count();
    ++n;
  }
  Figures()["read and scan limits"] = total / n;
}

BENCHMARK(BM_ShippedStart_Limits)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedFirstStart_Limits)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedResume_Limits)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedStart_Bundled)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedResume_Bundled)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineStart_Limits)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndScan_Limits)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace candil

int main(int argc, char** argv) {
  const candil::Cleanup cleanup;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto& figures = candil::Figures();
  const auto floor = figures.find("read and scan limits");
  if (floor == figures.end() || floor->second <= 0) return 0;
  std::printf("\nA start, against one read and scan of the limits' files (%.1f ms):\n",
              floor->second * 1e3);
  for (const auto& [name, seconds] : figures) {
    if (name == floor->first) continue;
    std::printf("  %-20s %8.1f ms  %5.2fx\n", name.c_str(), seconds * 1e3, seconds / floor->second);
  }
  return 0;
}
