#pragma once
// A folder without a game: said in plain words before any front end opens, instead of
// the old runtime's file error about base.i.

#include <filesystem>
#include <iosfwd>

namespace candil {

// Whether `game_dir` holds a game to play: anything named base.i, found as the game's own
// names are (in any case). One that cannot be read is still a game, whose loader says why.
bool HoldsGame(const std::filesystem::path& game_dir);

// Says on `out` that `game_dir` holds no game, with the usage line; the exit status, 2.
int ReportNoGame(const std::filesystem::path& game_dir, std::ostream& out);

}  // namespace candil
