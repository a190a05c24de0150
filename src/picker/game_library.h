#pragma once
// The games a player keeps: the bundled ones beside the installed binary, those in the
// player's own library folder and in the folders given with --library. Each is a
// folder or a .zip holding base.i, listed with its title and the picture of its first
// location. Looking never writes anything, into a game or the player's folders.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/game_id.h"
#include "core/text.h"

namespace candil {

// The first location's picture as the picker shows it: the upper part of the screen
// (where location pictures are drawn), reduced to this size, 8-bit RGB row by row.
inline constexpr int kThumbnailWidth = 64;
inline constexpr int kThumbnailHeight = 20;

struct LibraryGame {
  std::filesystem::path source;    // the game's folder
  Text title;                      // TITULO with its padding taken out; else the folder's name
  Text source_name;                // the folder's or the .zip's own name ("cueva", "cueva.zip")
  bool autosave_waiting = false;   // a run left off, to be gone on with
  std::vector<uint8_t> thumbnail;  // kThumbnailWidth * kThumbnailHeight * 3 bytes, or empty
  // From the game's record (ficha.json, as a preservation copy keeps it), when it has
  // one: its title stands for the title line, and its cover (portada.png) for the
  // first location's picture.
  Text author;
  Text year;
  // The release: the record's, else the known release with the game's fingerprint
  // (records/known_releases.h); empty and `release_unknown` when there is neither.
  Text release;
  bool release_unknown = false;
  // The files kept beside the game in its extras/ folder (manuals, maps, solutions)
  // that a viewer may open (game_extras.h), by name; only a game folder has them.
  std::vector<std::filesystem::path> extras;
};

// "Ana, 1992, first release": what the record says of who made the game, when and
// which release it is, or "unknown release" (candil --info says how to report one).
Text Byline(const LibraryGame& game);

// The folder of the bundled games, found from the running binary's own place, or the
// source tree's examples/ for a binary run from its build tree; empty when there is none.
std::filesystem::path BundledLibraryFolder();

// $XDG_DATA_HOME/candil/juegos, by default ~/.local/share/candil/juegos; empty when the
// player has no home folder.
std::filesystem::path PlayerLibraryFolder();

// The folders to look in, in the order their games are listed: the bundled one, the
// player's, then `extra` (--library) as given.
std::vector<std::filesystem::path> LibraryFolders(const std::vector<std::string>& extra);

// Every game in `folders`: a folder that holds base.i itself, and each folder or .zip
// inside one that does, in name order within each folder. A game reached twice is
// listed once; an archive the game could not be played from is not listed.
std::vector<LibraryGame> FindGames(const std::vector<std::filesystem::path>& folders);

// The folder to play for a GAME_DIR as given: a file manager names a game by its
// base.i (in any case), which stands for the folder that holds it.
std::filesystem::path GameFolderNamed(const std::filesystem::path& given);

// What the picker shows of the game at `path`; nullopt when it holds none. A base.i the
// loader refuses gives the folder's name and no picture; a picture it refuses, no picture.
std::optional<LibraryGame> DescribeGame(const std::filesystem::path& path);

}  // namespace candil
