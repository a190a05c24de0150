// The saved game, with its two promises checked in the run itself: a load that fails
// changes nothing of the game being played, and a game's own save loads back (saving
// again then writes the very same file). The input is a packed game: its base.i, and
// the partida.i to load.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "core/clock.h"
#include "core/files.h"
#include "fuzz_game.h"
#include "sandbox_watch.h"
#include "script/game.h"
#include "turn/saved_game.h"

namespace {

using namespace candil;

// What a saved game holds, compared bit for bit (a NaN equals itself).
std::vector<uint8_t> SavedPart(const WorldModel& world) {
  std::vector<uint8_t> bits;
  auto add = [&bits](const void* value, std::size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(value);
    bits.insert(bits.end(), bytes, bytes + size);
  };
  add(&world.CurrentLocation, sizeof world.CurrentLocation);
  for (int64_t i = 1; i <= world.object_count && world.ObjectTable.Contains(i); ++i) {
    add(world.ObjectTable.at(i).data(), sizeof(ObjectRow));
  }
  for (int64_t k = 1; world.GeneralIntTable.Contains(k); ++k) {
    add(&world.GeneralIntTable.at(k), sizeof(int16_t));
  }
  return bits;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the game printed last says why a load failed.
[[noreturn]] void BrokenPromise(const char* promise, const TestFrontend& frontend) {
  std::fprintf(stderr, "\nsaved game: %s; the screen ends:\n%s\n", promise,
               frontend.Output()
                   .substr(frontend.Output().size() > 200 ? frontend.Output().size() - 200 : 0)
                   .c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace candil::fuzz;
  const PackedGame packed = UnpackGame(AsText(data, size));
  if (!packed.Has("base.i")) return 0;
  const ScratchGame scratch(packed);
  Screen screen;
  FuzzFrontend frontend(screen, "");
  FileTable files{GameFolder(scratch.folder())};
  std::unique_ptr<Clock> clock = MakeFixedClock(TimeOfDay{12, 0, 0, 0});
  Game game(screen, frontend, files, *clock);
  const SandboxWatch watch(scratch.folder());
  if (!LoadWorldOf(game)) return 0;

  const std::vector<uint8_t> before = SavedPart(game.world);
  if (!LoadGame(game) && SavedPart(game.world) != before) {
    BrokenPromise("a load that failed changed the game", frontend);
  }
  // A save can fail too (a world without its object table): it says so, and then
  // there is nothing of its own to load back.
  const std::filesystem::path saved = scratch.folder() / kSavedGameName;
  std::filesystem::remove(saved);
  SaveGame(game);
  if (!std::filesystem::exists(saved)) return 0;
  const std::string first = ReadFile(saved);
  if (!LoadGame(game)) BrokenPromise("the game's own save did not load back", frontend);
  SaveGame(game);
  if (ReadFile(saved) != first)
    BrokenPromise("saving what was loaded wrote another file", frontend);
  return 0;
}
