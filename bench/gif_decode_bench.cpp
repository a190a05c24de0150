// The GIF loader against giflib's DGifSlurp, on the picture fixtures, both from bytes
// in memory. Candil writes straight into the screen model, as the old loader wrote
// into video memory; giflib decodes into its own raster. The ratio of the two times
// closes the run.

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console/screen.h"
#include "core/whole_file.h"
#include "pictures/gif_decoder.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
  std::string name;
  std::string bytes;
};

// Each fixture is named by its file's stem. The final sort fixes the order in which benchmarks are
// registered, since a directory iterator promises none.
std::vector<Fixture> LoadFixtures() {
  std::vector<Fixture> fixtures;
  for (const auto& entry : fs::directory_iterator(CANDIL_FIXTURES_DIR)) {
    if (entry.path().extension() != ".gif") continue;
    std::string bytes = candil::ReadWholeFile(entry.path()).value();
    // Two fixtures share one file with different last rows; decode each file once.
    bool seen = std::any_of(fixtures.begin(), fixtures.end(),
                            [&](const Fixture& f) { return f.bytes == bytes; });
    if (!seen) fixtures.push_back({entry.path().stem().string(), std::move(bytes)});
  }
  std::sort(fixtures.begin(), fixtures.end(),
            [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
  return fixtures;
}

// The screen is built once, outside the timed loop, so only decoding is measured; the last
// argument is the bottom row, which lets the picture fill the full height.
void CandilDecode(benchmark::State& state, const std::string* bytes) {
  candil::Screen screen;
  for (auto _ : state) {
    candil::DecodeGif(*bytes, screen, candil::Screen::kHeight - 1);
    benchmark::DoNotOptimize(screen.pixels().data());
    benchmark::ClobberMemory();
  }
  // Counts pixels written at one byte each, not compressed input; GiflibSlurp uses the same
  // figure, so the two rates compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * candil::Screen::kPixels);
}

// A read cursor over bytes it does not own; pos never passes the size, so the subtraction in
// ReadFromMemory cannot wrap.
struct MemoryInput {
  const std::string* bytes;
  std::size_t pos;
};

// Giflib's input callback. Near the end it returns a short count: with 10 bytes, pos 8 and a
// request for 4, it copies 2, and the next call returns 0.
int ReadFromMemory(GifFileType* gif, GifByteType* to, int count) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(count), in->bytes->size() - in->pos);
  std::memcpy(to, in->bytes->data() + in->pos, n);
  in->pos += n;
  return static_cast<int>(n);
}

void GiflibSlurp(benchmark::State& state, const std::string* bytes) {
  for (auto _ : state) {
    // A fresh cursor each time, because decoding uses the input up.
    MemoryInput input{bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, ReadFromMemory, &error);
    // A failed open leaves no handle to close, while a failed slurp does, hence the null test
    // before closing.
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
      state.SkipWithError("giflib could not decode the fixture");
      if (gif != nullptr) DGifCloseFile(gif, &error);
      break;
    }
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
    DGifCloseFile(gif, &error);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * candil::Screen::kPixels);
}

// The console report as usual, then one line per fixture: giflib's time over Candil's
// (above 1: Candil is faster).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      const auto slash = name.find('/');
      if (slash == std::string::npos) continue;
      // "candil/sala" is stored as times_["sala"]["candil"], which brings both decoders' times for
      // a fixture together. A repeated run overwrites the earlier time.
      times_[name.substr(slash + 1)][name.substr(0, slash)] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    double product = 1;
    int count = 0;
    std::printf("\ngiflib DGifSlurp time / Candil DecodeGif time (above 1: Candil faster)\n");
    for (const auto& [fixture, by_decoder] : times_) {
      auto candil = by_decoder.find("candil");
      auto giflib = by_decoder.find("giflib");
      // A filtered run or a giflib error can leave a fixture with one time only, so it gets no
      // ratio.
      if (candil == by_decoder.end() || giflib == by_decoder.end()) continue;
      const double ratio = giflib->second / candil->second;
      std::printf("  %-24s %6.2f\n", fixture.c_str(), ratio);
      product *= ratio;
      ++count;
    }
    // Ratios 2 and 8 give a product of 16 and a mean of 4; with no pairs the division by count is
    // skipped.
    if (count > 0) std::printf("  %-24s %6.2f\n", "geometric mean", std::pow(product, 1.0 / count));
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // The registered benchmarks keep pointers into these strings, so the vector must stay unchanged
  // until the runs end.
  static const std::vector<Fixture> fixtures = LoadFixtures();
  for (const Fixture& f : fixtures) {
    // The prefixes before the slash must match the keys that RatioReporter::Finalize looks up.
    benchmark::RegisterBenchmark(("candil/" + f.name).c_str(), CandilDecode, &f.bytes);
    benchmark::RegisterBenchmark(("giflib/" + f.name).c_str(), GiflibSlurp, &f.bytes);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
