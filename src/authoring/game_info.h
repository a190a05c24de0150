#pragma once
// candil --info GAME: what a game is and what it holds, for players and archives - its
// title, fingerprint and release, its files with their sizes and checksums, its world's
// counts, its pictures, whether it runs command lines, and what Candil keeps for it.
// --info --json says the same as one JSON object, for the tools of archives.

#include <filesystem>
#include <iosfwd>

namespace candil {

// Exit status: 0, or 2 when `path` holds no game (said on `err`).
int ShowGameInfo(const std::filesystem::path& path, bool json, std::ostream& out,
                 std::ostream& err);

}  // namespace candil
