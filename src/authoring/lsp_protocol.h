#pragma once
// What the language server's requests share: the JSON of positions, ranges and places,
// and the error a request is answered with when it cannot be served.

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "authoring/lsp_targets.h"
#include "authoring/lsp_text.h"
#include "authoring/lsp_workspace.h"

namespace candil {

using Json = nlohmann::json;

// A request that cannot be served: answered with this code and message.
class LspError : public std::runtime_error {
 public:
  LspError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

  static constexpr int kParseError = -32700;
  static constexpr int kInvalidRequest = -32600;
  static constexpr int kMethodNotFound = -32601;
  static constexpr int kInvalidParams = -32602;
  static constexpr int kServerNotInitialized = -32002;
  static constexpr int kRequestFailed = -32803;

 private:
  int code_;
};

// The state a request reads: the folder, the editor's way of counting columns and what
// it can take.
struct LspSession {
  GameWorkspace& workspace;
  PositionEncoding encoding = PositionEncoding::kUtf16;
  bool snippets = false;
  // VS Code keeps a document's line ends apart from its text: the extension changes them
  // by its command candil.useCrLf.
  bool vscode = false;
};

// The document a request names: its game name and text. Throws LspError for a document
// outside the game folder or one that is not there.
struct LspDocument {
  std::string uri;
  Text name;
  std::shared_ptr<const GameText> text;
  bool is_base() const;
};
LspDocument DocumentOf(const LspSession& session, const Json& params);
// The byte the request's "position" names in it. Throws LspError for a position that is
// not in the document.
std::size_t OffsetOf(const LspSession& session, const LspDocument& document, const Json& params);

Json PositionJson(const LspPosition& position);
Json RangeJson(const LspRange& range);
Json RangeJson(const LspSession& session, const GameText& text, std::size_t begin, std::size_t end);
// A place as a Location; nullopt when its file cannot be read.
std::optional<Json> LocationJson(const LspSession& session, const FilePlace& place);

}  // namespace candil
