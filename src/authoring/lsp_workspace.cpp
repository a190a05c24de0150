/*
 * Ties together the URIs an editor sends, the names the game uses and the text behind them. Names
 * meet by key, upper-cased parts with "/" between, so "sala/faro.i" and "SALA/FARO.I" are one
 * file. Open puts an editor's buffer under its key, Read prefers that buffer to the disk, and
 * Script and Base index what Read gives, keeping the index until the bytes differ. ScriptFiles
 * walks the includes over those indexes, and Overlay shows the checker the same mix of buffers and
 * disk files as a folder.
 */
#include "authoring/lsp_workspace.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "authoring/script_walk.h"
#include "core/errors.h"
#include "core/game_source.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

// The key of a name: its parts the DOS way, upper-cased, "/" between them.
std::optional<Text> KeyOf(const Text& name) {
  // A name that cannot be split has no key: Open then records nothing, and Read and Script give
  // null.
  try {
    Text key;
    for (const std::string& part : SplitDosName(name)) {
      if (!key.empty()) key += '/';
      key += UpperCase(part);
    }
    return key;
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

// Has to build the same key as KeyOf: the buffers are stored under that one and looked up in the
// overlay by this one.
std::string JoinKey(const DosPath& path) {
  std::string key;
  for (const std::string& part : path) {
    if (!key.empty()) key += '/';
    key += UpperCase(part);
  }
  return key;
}

// An editor's buffer as a file of the game. Its stamp is its own, never a file's on disk:
// the file table keeps what it read by stamp.
class BufferFile : public SourceFile {
 public:
  explicit BufferFile(std::shared_ptr<const GameText> text) : text_(std::move(text)) {
    // One counter for all buffers, so an edited text of the same size still gets a stamp of its
    // own. It is atomic, so buffers opened on different threads get different numbers too.
    static std::atomic<uint64_t> versions{0};
    stamp_.device = UINT64_MAX;
    stamp_.inode = ++versions;
    stamp_.size = static_cast<int64_t>(text_->bytes().size());
  }
  const FileStamp& stamp() const override { return stamp_; }
  std::string ReadAll() override { return text_->bytes(); }

 private:
  std::shared_ptr<const GameText> text_;
  FileStamp stamp_;
};

// The folder with the editor's buffers in place of the files they hold. The checker reads
// through it and writes nothing.
class BufferOverlay : public FolderTree {
 public:
  BufferOverlay(const fs::path& root, std::map<Text, std::shared_ptr<const GameText>> buffers)
      : FolderTree(root), buffers_(std::move(buffers)) {}
  // A buffer is served even when the disk has no file of that name.
  std::unique_ptr<SourceFile> Open(const DosPath& path) const override {
    if (auto it = buffers_.find(JoinKey(path)); it != buffers_.end()) {
      return std::make_unique<BufferFile>(it->second);
    }
    return FolderTree::Open(path);
  }

 private:
  // A copy of the map made when the overlay is: later edits do not reach it, and the shared texts
  // live as long as it does.
  std::map<Text, std::shared_ptr<const GameText>> buffers_;
};

// "/" passes so that a path keeps its separators. Bytes above 127 are in none of the ranges and
// get escaped.
bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<fs::path> PathOfUri(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (!std::string_view(uri).starts_with(kScheme)) return std::nullopt;
  std::string path;
  for (std::size_t i = kScheme.size(); i < uri.size(); ++i) {
    // "%20" becomes 2 * 16 + 0 = 32, a blank. A "%" without two hex digits after it is kept as it
    // stands.
    if (uri[i] == '%' && i + 2 < uri.size() && HexValue(uri[i + 1]) >= 0 &&
        HexValue(uri[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(uri[i + 1]) * 16 + HexValue(uri[i + 2]));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  // "file://host/path": only the local host's files are the game's.
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  // Folds ".." away before NameOf compares: "/juego/../otro" becomes "/otro" and does not pass for
  // a file in "/juego".
  return fs::path(path).lexically_normal();
}

std::string UriOfPath(const fs::path& path) {
  std::string uri = "file://";
  for (unsigned char c : path.generic_string()) {
    if (IsUnreserved(c)) {
      uri += static_cast<char>(c);
    } else {
      // Room for "%C3" and its closing zero. The byte is unsigned, so it prints as two digits and
      // not as a sign-extended number.
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      uri += escape;
    }
  }
  return uri;
}

// disk_ is built from root_, so root_ has to stay declared before it.
GameWorkspace::GameWorkspace(fs::path root) : root_(root.lexically_normal()), disk_(root_) {
  std::error_code error;
  real_root_ = fs::canonical(root_, error);
  // A folder that cannot be resolved keeps its given path; the second comparison in NameOf then
  // adds nothing.
  if (error) real_root_ = root_;
}

std::optional<Text> GameWorkspace::NameOf(const std::string& uri) const {
  const std::optional<fs::path> path = PathOfUri(uri);
  if (!path) return std::nullopt;
  auto inside = [](const fs::path& file, const fs::path& folder) -> std::optional<Text> {
    const fs::path relative = file.lexically_relative(folder);
    const std::string name = relative.generic_string();
    // The folder itself comes out as ".", a path outside it with ".." in front, and one that
    // cannot be related as empty.
    if (relative.empty() || name == "." || name.starts_with("..")) return std::nullopt;
    return name;
  };
  if (std::optional<Text> name = inside(*path, root_)) return name;
  // A client may name the folder by its real path when it was given through a link. The
  // client's own path is only compared, never looked up: it may lead anywhere.
  return inside(*path, real_root_);
}

std::string GameWorkspace::UriOf(const Text& name) const {
  const std::optional<Text> key = KeyOf(name);
  // An open document answers with the URI the editor gave, however it was spelled, so that the
  // editor does not take it for a second file.
  for (const auto& [uri, open_name] : open_uris_) {
    if (KeyOf(open_name) == key) return uri;
  }
  try {
    return UriOfPath(disk_.Resolve(name));
  } catch (const RunTimeError&) {
    // Without a place on disk the name is simply put beneath the root, and the URI may lead to no
    // file.
    return UriOfPath(root_ / name);
  }
}

// Called again for the same URI it replaces the text by a new GameText; whoever holds the old
// pointer keeps the old text.
void GameWorkspace::Open(const std::string& uri, const Text& name, std::string_view editor_text) {
  const std::optional<Text> key = KeyOf(name);
  if (!key) return;
  open_uris_[uri] = name;
  buffers_[*key] = std::make_shared<const GameText>(GameText::FromEditorText(editor_text));
}

void GameWorkspace::Close(const std::string& uri) {
  auto it = open_uris_.find(uri);
  if (it == open_uris_.end()) return;
  // Goes before the entry is erased, since the key is made from the name in it. From then on Read
  // finds the disk's text.
  if (const std::optional<Text> key = KeyOf(it->second)) buffers_.erase(*key);
  open_uris_.erase(it);
}

std::shared_ptr<const GameText> GameWorkspace::Read(const Text& name) const {
  const std::optional<Text> key = KeyOf(name);
  if (!key) return nullptr;
  if (auto it = buffers_.find(*key); it != buffers_.end()) return it->second;
  return ReadStored(name);
}

std::shared_ptr<const GameText> GameWorkspace::ReadStored(const Text& name) const {
  try {
    std::unique_ptr<SourceFile> file = disk_.OpenForReading(name);
    if (!file) return nullptr;
    return std::make_shared<const GameText>(GameText::FromGameBytes(file->ReadAll()));
  } catch (const RunTimeError&) {
    return nullptr;
  }
}

bool GameWorkspace::Exists(const Text& name) const { return Read(name) != nullptr; }

// The pointer stays good as long as the workspace, since map entries do not move and none is
// erased. What it points to is remade when a later call finds other bytes.
const ScriptIndex* GameWorkspace::Script(const Text& name) {
  const std::optional<Text> key = KeyOf(name);
  if (!key) return nullptr;
  std::shared_ptr<const GameText> text = Read(name);
  if (!text) return nullptr;
  Indexed& indexed = scripts_[*key];
  // Compared by content, not by pointer: each read from disk makes a new GameText, and equal bytes
  // need no new index.
  if (!indexed.text || indexed.text->bytes() != text->bytes()) {
    indexed.script = IndexScript(text->bytes());
  }
  indexed.text = std::move(text);
  return &indexed.script;
}

const BaseIndex* GameWorkspace::Base() {
  std::shared_ptr<const GameText> text = Read("base.i");
  if (!text) return nullptr;
  if (!base_text_ || base_text_->bytes() != text->bytes()) base_ = IndexBase(text->bytes());
  base_text_ = std::move(text);
  return &base_;
}

std::vector<Text> GameWorkspace::ScriptFiles() {
  std::vector<Text> names;
  std::vector<Text> keys;
  // False for a name already met in any spelling, which is what ends the walk when two scripts
  // include each other.
  auto add = [&](const Text& name) {
    const std::optional<Text> key = KeyOf(name);
    if (!key || std::find(keys.begin(), keys.end(), *key) != keys.end()) return false;
    keys.push_back(*key);
    names.push_back(name);
    return true;
  };
  // The walk of the includes, on the indexes: each file once, where CARGA first names it.
  std::vector<Text> pending = {"aventura.i"};
  // First in, first out: if aventura.i names A and B, and A names C, the order is aventura.i, A,
  // B, C. A file that cannot be read is left out.
  while (!pending.empty()) {
    // A copy, because the erase destroys the element.
    const Text name = pending.front();
    pending.erase(pending.begin());
    const ScriptIndex* index = Script(name);
    if (index == nullptr || !add(name)) continue;
    for (const ScriptItem& item : index->items) {
      if (item.parameter != nullptr && item.parameter->role == ItemRole::kScriptFile) {
        pending.push_back(item.value);
      }
    }
  }
  for (const auto& [uri, name] : open_uris_) {
    if (UpperCase(name) != "BASE.I") add(name);
  }
  return names;
}

GameFolder GameWorkspace::Overlay() const {
  return GameFolder(std::make_shared<const BufferOverlay>(root_, buffers_));
}

std::vector<Text> GameWorkspace::FilesEndingWith(const std::vector<std::string>& endings) const {
  std::vector<Text> names;
  std::error_code error;
  // Errors come back in `error` instead of being thrown; a root that cannot be opened gives an
  // empty list.
  fs::recursive_directory_iterator it(root_, fs::directory_options::none, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // Entries directly in the root have depth 0, so "a/b/c/d/f.gif" at depth 4 is still found, but
    // a folder at that depth is not entered.
    if (it.depth() > 3) it.disable_recursion_pending();
    // Links are left out: looking at what one leads to may look outside the folder.
    if (!fs::is_regular_file(it->symlink_status(error))) continue;
    const Text name = it->path().lexically_relative(root_).generic_string();
    const Text upper = UpperCase(name);
    for (const std::string& ending : endings) {
      if (upper.ends_with(ending)) {
        names.push_back(name);
        // One match is enough; a second ending that fits would list the file twice.
        break;
      }
    }
    // Stops the walk itself, so the sort orders only what was found by then.
    if (names.size() >= 2000) break;
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace candil
