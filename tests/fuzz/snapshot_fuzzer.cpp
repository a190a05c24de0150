// The snapshot, with its promises checked in the run itself: a snapshot that is refused
// changes nothing of the game being played; one that is taken back gives, taken again,
// the very same bytes; and the game it leaves goes on at its prompt without a fault of
// Candil's (the game's own run-time errors are no fault). The input is a packed game:
// its base.i, the snapshot file (autosave.snapshot: its format, checksum and all) and
// the keys to play on with.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/screen.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/files.h"
#include "fuzz_game.h"
#include "progress/snapshot.h"
#include "progress/snapshot_file.h"
#include "sandbox_watch.h"
#include "script/game.h"
#include "turn/turn_loop.h"

namespace {

using namespace candil;

[[noreturn]] void BrokenPromise(const char* promise) {
  std::fprintf(stderr, "\nsnapshot: %s\n", promise);
  std::abort();
}

std::string Taken(Game& game) { return JoinChunks(CaptureSnapshot(game).chunks); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace candil::fuzz;
  const PackedGame packed = UnpackGame(AsText(data, size));
  if (!packed.Has("base.i")) return 0;
  std::string file_bytes;
  for (const auto& [name, bytes] : packed.files) {
    if (name == "autosave.snapshot") file_bytes = bytes;
  }
  const ScratchGame scratch(packed);
  Screen screen;
  FuzzFrontend frontend(screen, packed.keys);
  FileTable files{GameFolder(scratch.folder())};
  std::unique_ptr<Clock> clock = MakeFixedClock(TimeOfDay{12, 0, 0, 0});
  Game game(screen, frontend, files, *clock);
  const SandboxWatch watch(scratch.folder());
  if (!LoadWorldOf(game)) return 0;

  std::string state;
  try {
    state = DecodeSnapshotFile(file_bytes).state;
  } catch (const SnapshotDamaged&) {
    state = file_bytes;  // the state's own reader gets the bytes as they are
  }
  const std::string before = Taken(game);
  try {
    RestoreSnapshot(game, state);
  } catch (const SnapshotDamaged&) {
    if (Taken(game) != before) BrokenPromise("a refused snapshot changed the game");
    return 0;
  }
  const std::string taken = Taken(game);
  RestoreSnapshot(game, taken);
  if (Taken(game) != taken) BrokenPromise("taking back what was taken gave other bytes");
  try {
    PlayGame(game, /*resume_at_prompt=*/true);
  } catch (const RunTimeError&) {
  } catch (const PictureRefused&) {
  } catch (const InputEnded&) {
  }
  files.CloseAll();
  return 0;
}
