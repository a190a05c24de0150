#pragma once
// Play's shortcut to the manifest of a game's files (game_fingerprint.h): hashing every
// picture of a large game at each start costs more than the rest of the start. The
// manifest is kept in a file of Candil's own for the game with the name, size and
// modification time of every file it lists and the names it found missing, and is
// taken from there only while each of those is still so (a missing name still missing):
// the files' bytes are then not read at all. Tools that vouch for a copy (--info,
// --verify, --preserve) never come here: a file changed with its time put back would
// fool this, and them.

#include <filesystem>
#include <string>

#include "core/game_fingerprint.h"
#include "core/game_source.h"
#include "core/world_model.h"

namespace candil {

// The cache's name in Candil's folder for the game. It is no progress: an export leaves
// it out, since another computer's files have other times and it would only be redone.
inline constexpr char kGameFilesCacheName[] = "game-files.cache";

// The manifest of the game in `source`, from `cache_file` when it still holds, else
// worked out by FingerprintGame and kept there (best effort: a cache that cannot be
// written is only a slower next start). A game with faults in its files is never kept.
std::string CachedGameManifest(const GameSource& source, const ScriptScanner& scanner,
                               const WorldModel* loaded_world,
                               const std::filesystem::path& cache_file);

}  // namespace candil
