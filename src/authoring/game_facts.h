#pragma once
// What the archive tools (--info, --verify, --preserve) read of a game: its files and
// their fingerprint, its world, and the release it is known as. Reading never writes
// anything, into the game or the player's folders, and is never cached: these tools
// are how a damaged copy is found.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/game_fingerprint.h"
#include "core/game_folder.h"
#include "core/game_id.h"
#include "core/world_model.h"
#include "records/known_releases.h"

namespace candil {

struct GameFacts {
  std::filesystem::path path;  // the folder or .zip as given
  std::shared_ptr<const GameSource> source;
  GamePlace place;  // the player's folders for it; no id when there is no home folder
  GameFingerprint fingerprint;
  std::optional<WorldModel> world;  // nullopt when base.i does not load
  std::string world_error;          // why not, with its place
  std::string title;                // UTF-8: the TITULO line, else the folder's name
  KnownReleases known;
  std::optional<KnownRelease> release;  // the known release with this fingerprint

  // The game read as it is played, with nothing written anywhere.
  GameFolder Folder() const;
  // The bytes of `name` in the game (matched the DOS way); nullopt when it is not there
  // or cannot be read.
  std::optional<std::string> Read(const Text& name) const;
};

// nullopt with `error` set (in Candil's words) for what holds no game: no such folder, a
// .zip that cannot be played, no base.i.
std::optional<GameFacts> ReadGameFacts(const std::filesystem::path& path, std::string* error);

}  // namespace candil
