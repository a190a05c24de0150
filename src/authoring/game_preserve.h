#pragma once
// candil --preserve GAME OUT: a preservation copy of a game in the new folder OUT - the
// game's files with their bytes untouched (their names in lower case, as the fingerprint
// names them: DOS never told the cases apart), and beside them
//
//   MANIFEST.sha256  the fingerprint's manifest, so that `sha256sum -c` checks the copy
//                    anywhere and the first 16 hex digits of its own SHA-256 are the
//                    game's identifier
//   ficha.json       the record: title, author, year, language, description, release
//                    notes, source, identifier and files (records/game_record.h)
//   ficha.txt        the archivist's own notes the record was filled from, when the game
//                    has them
//   portada.png      the cover: the first location's picture, or the one ficha.txt names
//   pruebas.txt      the walkthrough kept with the game, which --verify replays
//   extras/          manuals, maps and solutions kept beside the game, as they are
//
// None of these is part of the game's manifest. OUT is made first, for its owner alone,
// and opened to everyone only when the copy is whole; a failure removes it.

#include <filesystem>
#include <functional>
#include <iosfwd>

namespace candil {

// Exit status: 0; 1 when a file of the game cannot be read or the copy cannot be
// written; 2 when OUT is already there or GAME holds no game (said on `err`).
// `before_reading` is called with OUT once it is made, before anything of the game is read
// (where the process confines itself).
int PreserveGame(const std::filesystem::path& game, const std::filesystem::path& out_folder,
                 std::ostream& out, std::ostream& err,
                 const std::function<void(const std::filesystem::path&)>& before_reading = {});

}  // namespace candil
