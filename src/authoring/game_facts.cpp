/*
 * Builds one GameFacts from a folder or a .zip: it opens the source, insists on a readable base.i,
 * then adds the player's folders, title, world, fingerprint and release. The order matters, since
 * Read and Folder go through the source, Folder also needs the place, the fingerprint takes the
 * world, and the release is looked up by the fingerprint's id. A world that does not load is no
 * failure: its error is kept and the rest goes on.
 */
#include "authoring/game_facts.h"

#include <system_error>

#include "archive/zip_game.h"
#include "authoring/world_reading.h"
#include "console/cp437.h"
#include "core/errors.h"
#include "core/folder_tree.h"
#include "core/own_messages.h"
#include "script/script_references.h"
#include "session/game_opening.h"

namespace candil {

namespace fs = std::filesystem;

GameFolder GameFacts::Folder() const {
  // Nothing reads through it but the tools, which write nothing: the player's writes
  // folder stands there only because a game folder needs one.
  return GameFolder(source, path, place.writes_folder.empty() ? path : place.writes_folder);
}

std::optional<std::string> GameFacts::Read(const Text& name) const {
  try {
    if (std::unique_ptr<SourceFile> file = source->Open(SplitDosName(name))) {
      return file->ReadAll();
    }
  } catch (const RunTimeError&) {
    // Not there as a file the game could read.
  }
  return std::nullopt;
}

std::optional<GameFacts> ReadGameFacts(const fs::path& path, std::string* error) {
  GameFacts facts;
  facts.path = path;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    facts.source = std::make_shared<const FolderTree>(path);
  } else if (LooksLikeArchive(path) && fs::exists(path, ec)) {
    try {
      facts.source = OpenZipGame(path);
    } catch (const ArchiveRefused& refused) {
      *error = path.string() + ": " + refused.what();
      return std::nullopt;
    }
  } else {
    *error = Fill(Tr("{}: not a folder"), {path.string()});
    return std::nullopt;
  }
  if (!facts.Read("base.i")) {
    *error = Fill(Tr("There is no game in {}: base.i is missing"), {path.string()});
    return std::nullopt;
  }
  facts.place = IdentifySource(*facts.source, path);

  // "juegos/aventura/" ends in an empty filename even when normalised, so its parent gives the
  // name "aventura".
  fs::path named = path.lexically_normal();
  if (!named.has_filename()) named = named.parent_path();
  facts.title = LooksLikeArchive(named) ? named.stem().string() : named.filename().string();
  WorldModel world;
  try {
    ReadWorldForTool(facts.Folder(), world);
    // Moved in only once the reading has returned, so a world that failed halfway leaves `world`
    // empty.
    facts.world = std::move(world);
    const Text title = ShownTitle(facts.world->TitleLine);
    if (!title.empty()) facts.title = Cp437ToUtf8(title, false);
  } catch (const RunTimeError& e) {
    facts.world_error = e.what();
  }
  // A null world is passed when base.i did not load, so a damaged game still gets a fingerprint.
  facts.fingerprint =
      FingerprintGame(*facts.source, ScriptTableScanner(), facts.world ? &*facts.world : nullptr);
  facts.known = LoadKnownReleases();
  if (const KnownRelease* release = facts.known.Find(facts.fingerprint.id)) {
    facts.release = *release;
  }
  return facts;
}

}  // namespace candil
