// A game packed in a .zip, opened and played as the command line does: the archive is
// the input (its entries' names and sizes included), the player's own folder for its
// writes lies in the scratch folder, and the watch looks on.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "fuzz_game.h"
#include "sandbox_watch.h"
#include "session/game_opening.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace candil::fuzz;
  const ScratchGame scratch(PackedGame{});
  const std::filesystem::path archive = scratch.folder() / "juego.zip";
  std::ofstream(archive, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const SandboxWatch watch(scratch.folder());
  std::string refused;
  std::optional<candil::OpenedGame> opened = candil::OpenGame(archive, &refused);
  if (opened) PlayGameIn(std::move(opened->folder), "mira\ngrabar\ncargar\n");
  return 0;
}
