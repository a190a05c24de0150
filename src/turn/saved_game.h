#pragma once
// The saved game partida.i (one number per line: CurrentLocation, ObjectTable object by
// object, GeneralIntTable entries 1..16381, byte for byte the old format, so saved
// games move between this program and the old one).

#include <string>

#include "core/world_model.h"
#include "script/game.h"

namespace candil {

inline constexpr const char* kSavedGameName = "partida.i";
// The saved game always holds this many GeneralIntTable entries, whatever its size.
inline constexpr int64_t kSavedIntegers = 16381;

// Writes the whole file beside the old one and puts it in place only when complete, so
// a failing save never loses the previous saved game. A failure prints the error's
// text on its own line and returns false: the turn then goes to the prompt entry, as
// after a failed load, so the script's own success text is not shown.
bool SaveGame(Game& game);

// Reads and checks the whole file before changing anything, so a bad or missing saved
// game leaves the game being played as it was. Returns false after printing the
// error's text on its own line (the turn then goes to the prompt entry).
bool LoadGame(Game& game);

// What keeps `bytes` from loading as a saved game of the game whose world is `world`, in
// the player's words, or empty when they would load. Read as LoadGame reads them, and
// nothing but line ends may follow: a saved game of another game (or a photo) holds
// another count of numbers. Changes nothing, so that a file offered as partida.i can be
// refused before it takes the saved game's place.
std::string SavedGameFault(const WorldModel& world, const std::string& bytes);

}  // namespace candil
