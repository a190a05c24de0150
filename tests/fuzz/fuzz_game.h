#pragma once
// What the fuzz targets that play whole games share: a game packed into one input, the
// fresh folder each run plays in (with its symlink traps), and a front end that types
// the packed keys and ends a run that executes too long without reading one.
//
// A packed game is a sequence of parts, each beginning with a line "@@ NAME":
//
//   @@ base.i
//   ...the bytes of base.i...
//   @@ aventura.i
//   ...
//   @@ >
//   coge la llave
//
// The line end before the next "@@ " belongs to the header, so a part may end without
// one. NAME is a file of the game folder (letters, digits, "._-", one "/" for a folder);
// ">" holds the keys: each byte a key, LF is Enter, a zero byte and the next byte an
// extended key (its scan code; a scan code 0 is a moment without a key).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "support/test_frontend.h"

namespace candil::fuzz {

struct PackedGame {
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  std::string keys;
  bool Has(std::string_view name) const;
};

// Parts with names that are not allowed are dropped; a later part of a name wins.
PackedGame UnpackGame(std::string_view input);

// The trap names in every game folder, for seeds and dictionaries: a link to a file
// outside, a dangling link to a missing file outside, a link to the folder above.
inline constexpr const char* kLinkToOutsideFile = "fuera.txt";
inline constexpr const char* kDanglingLink = "perdido.txt";
inline constexpr const char* kLinkToFolderAbove = "arriba";

// A fresh folder for one run:
//   RUN/secreto.txt          a file outside the game folder
//   RUN/juego/               the game folder: the packed files and the three traps
//   RUN/juego/.xdg/{data,config,state}   XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME
// Made anew by each ScratchGame (the folder of the last run is removed first), removed
// when the process ends.
class ScratchGame {
 public:
  explicit ScratchGame(const PackedGame& game);
  ~ScratchGame();
  ScratchGame(const ScratchGame&) = delete;
  ScratchGame& operator=(const ScratchGame&) = delete;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path run_;
  std::filesystem::path folder_;
};

// The headless front end fed with the packed keys (no person there: CARGAx is refused,
// questions are answered no). The interpreter asks CloseRequested every 65,536 items;
// a run whose script goes on that long without reading a key, or runs many times that
// in all, is ended as if the window had been closed: endless loops of the script's own
// jumps are no fault.
class FuzzFrontend : public TestFrontend {
 public:
  FuzzFrontend(Screen& screen, std::string_view keys);
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override;
  std::optional<Key> PollKey(const Screen& screen) override;
  bool CloseRequested() override;

 private:
  int checks_without_key_ = 0;
  int checks_in_all_ = 0;
};

}  // namespace candil::fuzz

namespace candil {
class GameFolder;
struct Game;
}  // namespace candil

namespace candil::fuzz {

// The fuzzer's bytes as a text.
inline std::string_view AsText(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Plays the game in a fresh scratch folder to its end (the end of its keys at the
// latest), under the sandbox watch, with CARGAx refused.
void PlayPackedGame(const PackedGame& game);

// Plays the game of `folder` with `keys` typed, CARGAx refused. The caller watches.
void PlayGameIn(GameFolder folder, std::string_view keys);

// Loads the folder's base.i into `game` as the program does at its start; false after
// a run-time error (the system's own report of a broken file).
bool LoadWorldOf(Game& game);

}  // namespace candil::fuzz
