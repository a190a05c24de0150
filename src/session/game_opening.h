#pragma once
// Which game the command line names, and where what it writes goes: a folder is played
// in place when it can be written; a .zip, an installed game or a folder that cannot be
// written sends its writes to the player's own folder for it (core/game_id.h).

#include <filesystem>
#include <optional>
#include <string>

#include "core/files.h"
#include "core/game_folder.h"
#include "core/game_id.h"

namespace candil {

struct OpenedGame {
  GameFolder folder;
  GamePlace place;  // the id is empty when base.i could not be read
  // base.i as the id was worked out from: for the game's file table (FileTable::Hold),
  // so that the load does not read it a second time.
  ReadBytes base;
};

// nullopt with `error` set (in Candil's words) for an archive that cannot be played or
// has no player's folder to write into.
std::optional<OpenedGame> OpenGame(const std::filesystem::path& path, std::string* error);

// The id and folders of the game in `source` (the folder or archive at `path`), from the
// name of `path` and base.i as it is now. Empty (no id) when base.i cannot be read or the
// player has no home folder.
// `base`, when given, gets base.i's bytes as read.
GamePlace IdentifySource(const GameSource& source, const std::filesystem::path& path,
                         ReadBytes* base = nullptr);

// Whether the folder cannot take the game's writes: it lies under the installed data
// folder, or a probe file cannot be made in it. (A permission bit proves nothing to a
// player who is root: only the attempt tells.)
bool FolderIsReadOnly(const std::filesystem::path& folder);

}  // namespace candil
