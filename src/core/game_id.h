#pragma once
// Which game this is, and the player's own folder for it.
//
// A game that cannot be written where it sits (a .zip, an installed copy, a read-only
// disk) writes into the player's folder for it instead, and Candil keeps its own files
// for the game (snapshots, the autosave, transcripts) beside that, where the game's
// writes can never reach them. The id names that folder, so every part that needs the
// folder - the program, the progress files, the web page - must compute it the same way:
// through GameIdFrom, never by hand.
//
// The running program works out the id once, before the game's files are opened, and
// keeps it with the game: `Game::place` (script/game.h) holds the id and the three folders
// for whoever needs them during play.

#include <filesystem>
#include <string>
#include <string_view>

namespace candil {

// "<name>-<first 8 hex digits of the hash>": the name of the folder or the .zip
// (without ".zip"), lower-cased and reduced to ASCII letters, digits and '-' ("juego"
// when nothing is left), and the hash of base.i as lower-case hex digits. Renaming the
// folder or changing base.i gives another id, and so a fresh start.
std::string GameIdFrom(std::string_view source_name, std::string_view sha256_hex);

// The name GameIdFrom takes for a game folder or .zip given on the command line: the last
// part of its absolute path, so that "." is named by the folder it stands for.
std::string SourceNameOf(const std::filesystem::path& game_path);

// GameIdFrom with the SHA-256 of `base_bytes`. Defined in game_hash.cpp, a library of its
// own (candil_game_hash) that a build without a hashing library leaves out: the web page
// hashes with the browser's crypto and calls GameIdFrom itself.
std::string GameId(std::string_view source_name, std::string_view base_bytes);

// $XDG_DATA_HOME, else ~/.local/share (from $HOME or the user's entry), as the XDG rules
// ask: where Candil keeps the player's saved games and library. Throws
// std::runtime_error when there is no home folder at all.
std::filesystem::path DataHome();
// $XDG_CONFIG_HOME (~/.config), for the player's lasting preferences, and
// $XDG_STATE_HOME (~/.local/state), for what Candil remembers between runs (the window's
// place); with DataHome's rules.
std::filesystem::path ConfigHome();
std::filesystem::path StateHome();

// $XDG_DATA_HOME/candil/partidas/<id> ($HOME/.local/share/... when XDG_DATA_HOME is unset
// or not absolute, as the XDG rules ask). Throws std::invalid_argument for an id that
// GameIdFrom cannot have made, so that no caller can turn it into a path elsewhere.
std::filesystem::path PlayerFolder(std::string_view game_id);
// PlayerFolder/juego: takes every write of a game that cannot be written where it sits.
std::filesystem::path GameWritesFolder(std::string_view game_id);
// PlayerFolder/candil: Candil's own files for the game; the game never sees this folder.
std::filesystem::path CandilFilesFolder(std::string_view game_id);

// The id of the game being played and its folders, worked out once per run.
struct GamePlace {
  std::string id;  // empty until the game has been identified
  std::filesystem::path player_folder;
  std::filesystem::path writes_folder;
  std::filesystem::path candil_files_folder;
};
GamePlace PlaceOf(std::string_view game_id);

}  // namespace candil
