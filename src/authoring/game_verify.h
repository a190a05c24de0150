#pragma once
// candil --verify GAME: whether a copy of a game is still whole and still playable.
// Every file is checked against a manifest - the copy's own MANIFEST.sha256 (what
// --preserve writes), else the known release that shares the most files with it - and
// each one missing or changed is named; then the walkthrough kept with the game
// (pruebas.txt) is replayed, and it must play the game to its end.

#include <filesystem>
#include <iosfwd>

namespace candil {

// Exit status: 0 when every file is as listed and the walkthrough (if there is one)
// reaches the end; 1 for a difference or a walkthrough that does not; 2 when there is
// no game or nothing to check it against (said on `err`).
int VerifyGame(const std::filesystem::path& path, std::ostream& out, std::ostream& err);

}  // namespace candil
