#pragma once
// The game folder the language server serves: the files as an editor has them open
// (its unsaved text) or as they are on disk, each with its index. Every name is read
// beneath the folder, as the game reads it; nothing is ever written.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "authoring/lsp_script_index.h"
#include "authoring/lsp_text.h"
#include "authoring/lsp_world_index.h"
#include "core/folder_tree.h"
#include "core/game_folder.h"
#include "core/text.h"

namespace candil {

// A file of the game, by the name the game gives it ("aventura.i", "SALA/FARO.I").
struct GameFile {
  Text name;
  std::shared_ptr<const GameText> text;
};

class GameWorkspace {
 public:
  explicit GameWorkspace(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // The game name of a document's URI; nullopt for one outside the folder.
  std::optional<Text> NameOf(const std::string& uri) const;
  // The URI of a game name, as the folder spells it on disk.
  std::string UriOf(const Text& name) const;

  void Open(const std::string& uri, const Text& name, std::string_view editor_text);
  void Close(const std::string& uri);
  const std::map<std::string, Text>& open_documents() const { return open_uris_; }

  // The file as the editor has it, else as it is on disk; null when there is none (or
  // it is no regular file inside the folder).
  std::shared_ptr<const GameText> Read(const Text& name) const;
  // As it is on disk, whatever the editor holds.
  std::shared_ptr<const GameText> ReadStored(const Text& name) const;
  bool Exists(const Text& name) const;

  // The index of a script file or of base.i (remade when its text changed).
  const ScriptIndex* Script(const Text& name);
  const BaseIndex* Base();

  // aventura.i and every file it includes, in the order the walk meets them, with the
  // open script documents that no walk reaches.
  std::vector<Text> ScriptFiles();

  // The game as the checker reads it: the editor's buffers over the folder.
  GameFolder Overlay() const;
  // The folder as it is on disk.
  const GameFolder& Stored() const { return disk_; }

  // The files of the folder whose names end with one of `endings` (upper-cased), for
  // completion: its picture and script files.
  std::vector<Text> FilesEndingWith(const std::vector<std::string>& endings) const;

 private:
  struct Indexed {
    std::shared_ptr<const GameText> text;
    ScriptIndex script;
  };
  std::filesystem::path root_;
  std::filesystem::path real_root_;  // the root with its links resolved
  GameFolder disk_;
  std::map<std::string, Text> open_uris_;                    // uri -> game name
  std::map<Text, std::shared_ptr<const GameText>> buffers_;  // upper-cased name -> text
  std::map<Text, Indexed> scripts_;
  std::shared_ptr<const GameText> base_text_;
  BaseIndex base_;
};

// file:// URIs and the paths they name (percent-escapes undone and made).
std::optional<std::filesystem::path> PathOfUri(const std::string& uri);
std::string UriOfPath(const std::filesystem::path& path);

}  // namespace candil
