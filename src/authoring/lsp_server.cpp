/*
 * Answers an editor's JSON-RPC messages about a game folder. Handle splits them by the presence of
 * an id: requests go through Request and get one reply, with a result or an error, while
 * notifications go through Notification, which hands document changes to the workspace and marks
 * the diagnostics as due. Idle later runs the check and publishes it. The lists published last
 * stay in findings_, from which CodeActions takes its fixes without checking again. Initialize
 * must succeed first, since it creates the workspace and session that everything else but exit
 * needs.
 */
#include "authoring/lsp_server.h"

#include <filesystem>

#include "authoring/lsp_requests.h"
#include "candil_version.h"
#include "core/own_messages.h"

namespace candil {

namespace {

// The protocol's values for the type of a window/showMessage notification, used by ShowMessage;
// the severities of diagnostics are written out separately where they are built.
constexpr int kMessageError = 1;
constexpr int kMessageWarning = 2;
constexpr int kInternalError = -32603;

// The client's folder: its first workspace folder, else its root URI, else its root path.
std::optional<std::filesystem::path> RootOf(const Json& params) {
  // The first of the three that has the right type decides. A first workspace folder that turns
  // out to be no directory does not fall back to rootUri: Initialize refuses it instead. Null or
  // an empty list does fall through to the next.
  if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array() &&
      !params["workspaceFolders"].empty() && params["workspaceFolders"][0].is_object() &&
      params["workspaceFolders"][0].contains("uri") &&
      params["workspaceFolders"][0]["uri"].is_string()) {
    return PathOfUri(params["workspaceFolders"][0]["uri"].get<std::string>());
  }
  if (params.contains("rootUri") && params["rootUri"].is_string()) {
    return PathOfUri(params["rootUri"].get<std::string>());
  }
  if (params.contains("rootPath") && params["rootPath"].is_string()) {
    // Only the spelling is tidied, without looking at the disk: a/b/../c becomes a/c.
    return std::filesystem::path(params["rootPath"].get<std::string>()).lexically_normal();
  }
  return std::nullopt;
}

// Anything but an array, such as the null that At returns for a missing key, counts as offering
// nothing.
bool Offers(const Json& list, const char* value) {
  if (!list.is_array()) return false;
  for (const Json& item : list) {
    if (item.is_string() && item.get<std::string>() == value) return true;
  }
  return false;
}

// Follows a path of keys and gives null as soon as a step is missing or is no object, so callers
// test only the final type. The result refers into `object`, which must outlive it; the null is
// static so that it can be returned by reference too.
const Json& At(const Json& object, std::initializer_list<const char*> path) {
  static const Json kNull;
  const Json* at = &object;
  for (const char* key : path) {
    if (!at->is_object() || !at->contains(key)) return kNull;
    at = &(*at)[key];
  }
  return *at;
}

// Ranges that only touch count as meeting, so an empty range (a bare cursor) at either edge of a
// finding still gets its fix. On one line, 3 to 5 meets 5 to 9, but not 6 to 9. A position without
// its line or character throws, which Handle turns into an error reply.
bool RangesMeet(const Json& a, const Json& b) {
  auto before = [](const Json& p, const Json& q) {
    const int64_t p_line = p.at("line").get<int64_t>(), q_line = q.at("line").get<int64_t>();
    return p_line < q_line || (p_line == q_line &&
                               p.at("character").get<int64_t>() < q.at("character").get<int64_t>());
  };
  return !before(a.at("end"), b.at("start")) && !before(b.at("end"), a.at("start"));
}

}  // namespace

LanguageServer::LanguageServer(Send send) : send_(std::move(send)) {}
LanguageServer::~LanguageServer() = default;

void LanguageServer::Handle(const Json& message) {
  if (!message.is_object()) {
    // No id can be read from something that is not an object, so the error carries a null one.
    send_({{"jsonrpc", "2.0"},
           {"id", nullptr},
           {"error", {{"code", LspError::kInvalidRequest}, {"message", Tr("not a message")}}}});
    return;
  }
  // The key alone decides: a message with a null id is still treated as a request and answered.
  const bool request = message.contains("id");
  if (!message.contains("method") || !message["method"].is_string()) {
    // An answer to a request of ours (we make none), or junk.
    if (request && !message.contains("result") && !message.contains("error")) {
      send_({{"jsonrpc", "2.0"},
             {"id", message["id"]},
             {"error", {{"code", LspError::kInvalidRequest}, {"message", Tr("no method")}}}});
    }
    return;
  }
  const std::string method = message["method"].get<std::string>();
  // Missing params become an empty object, so the handlers can look up keys without a separate
  // case.
  const Json params = message.contains("params") ? message["params"] : Json::object();
  if (!request) {
    // A notification may not be answered, so a failure is shown to the user as a message instead.
    try {
      Notification(method, params);
    } catch (const std::exception& e) {
      ShowMessage(kMessageError, e.what());
    }
    return;
  }
  Json reply = {{"jsonrpc", "2.0"}, {"id", message["id"]}};
  try {
    // LspError is caught ahead of the general handler so that its own code reaches the client; any
    // other standard exception is reported as an internal error. Either way the reply below is
    // sent.
    reply["result"] = Request(method, params);
  } catch (const LspError& e) {
    reply["error"] = {{"code", e.code()}, {"message", e.what()}};
  } catch (const std::exception& e) {
    reply["error"] = {{"code", kInternalError}, {"message", e.what()}};
  }
  send_(reply);
}

// Returns the result or throws; Handle builds the reply from either. Initialize is tried before
// the session check because it is what creates the session, and a repeated one is refused there,
// even after shutdown.
Json LanguageServer::Request(const std::string& method, const Json& params) {
  if (method == "initialize") return Initialize(params);
  if (!session_) {
    throw LspError(LspError::kServerNotInitialized, Tr("the server is not initialized yet"));
  }
  if (shutdown_) throw LspError(LspError::kInvalidRequest, Tr("the server is shutting down"));
  if (method == "shutdown") {
    // From here on Request refuses further work and Notification drops everything but exit. The
    // flag also makes exit_status give 0.
    shutdown_ = true;
    return nullptr;
  }
  if (method == "textDocument/semanticTokens/full") return SemanticTokens(*session_, params);
  if (method == "textDocument/definition") return Definition(*session_, params);
  if (method == "textDocument/references") return References(*session_, params);
  if (method == "textDocument/prepareRename") return PrepareRename(*session_, params);
  if (method == "textDocument/rename") return Rename(*session_, params);
  if (method == "textDocument/hover") return Hover(*session_, params);
  if (method == "textDocument/completion") return Completion(*session_, params);
  if (method == "textDocument/documentSymbol") return DocumentSymbols(*session_, params);
  if (method == "workspace/symbol") return WorkspaceSymbols(*session_, params);
  if (method == "textDocument/codeAction") return CodeActions(params);
  throw LspError(LspError::kMethodNotFound, Fill(Tr("no method {}"), {method}));
}

Json LanguageServer::Initialize(const Json& params) {
  if (session_) throw LspError(LspError::kInvalidRequest, Tr("the server is initialized already"));
  const std::optional<std::filesystem::path> root = RootOf(params);
  // With an error code, is_directory returns false for a path it cannot examine rather than
  // throwing, so the client gets the message about the game folder. A refusal here leaves session_
  // empty, and the client may try again.
  std::error_code error;
  if (!root || !std::filesystem::is_directory(*root, error)) {
    throw LspError(LspError::kInvalidParams,
                   Tr("the editor names no game folder (a root folder holding base.i and "
                      "aventura.i)"));
  }
  if (rooted_) rooted_(*root);
  workspace_ = std::make_unique<GameWorkspace>(*root);
  // session_ doubles as the mark of being initialized, so it is set only once the workspace
  // exists; if the workspace throws, the server still counts as uninitialized.
  session_ = std::make_unique<LspSession>(LspSession{*workspace_});
  // Change 1 asks for the whole text at each change, the only form Notification accepts. A method
  // added to Request also needs its capability here, or clients will not call it.
  Json result = {
      {"capabilities",
       {{"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", true}}},
        {"hoverProvider", true},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"renameProvider", {{"prepareProvider", true}}},
        {"completionProvider", {{"triggerCharacters", {",", "\""}}}},
        {"documentSymbolProvider", true},
        {"workspaceSymbolProvider", true},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
        {"semanticTokensProvider", {{"legend", SemanticTokensLegend()}, {"full", true}}}}},
      {"serverInfo", {{"name", "candil"}, {"version", kCandilVersion}}}};
  // UTF-8 positions are used only if the client offers them, and the reply must then say so, in
  // the place that belongs to the way of asking. Otherwise no encoding is named, which the
  // protocol takes as UTF-16.
  const Json& capabilities = At(params, {"capabilities"});
  if (Offers(At(capabilities, {"general", "positionEncodings"}), "utf-8")) {
    session_->encoding = PositionEncoding::kUtf8;
    result["capabilities"]["positionEncoding"] = "utf-8";
  } else if (Offers(At(capabilities, {"offsetEncoding"}), "utf-8")) {
    // The older way some clients ask for it.
    session_->encoding = PositionEncoding::kUtf8;
    result["offsetEncoding"] = "utf-8";
  }
  const Json& snippets =
      At(capabilities, {"textDocument", "completion", "completionItem", "snippetSupport"});
  session_->snippets = snippets.is_boolean() && snippets.get<bool>();
  const Json& client = At(params, {"clientInfo", "name"});
  session_->vscode = client.is_string() && client.get<std::string>() == "Visual Studio Code";
  return result;
}

void LanguageServer::Notification(const std::string& method, const Json& params) {
  // Handled ahead of the check below, so that exit works before initialize and after shutdown
  // alike.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!session_ || shutdown_) return;
  if (method == "textDocument/didOpen" || method == "textDocument/didChange") {
    const Json& document = At(params, {"textDocument"});
    const Json& uri = At(document, {"uri"});
    if (!uri.is_string()) return;
    std::string text;
    if (method == "textDocument/didOpen") {
      const Json& content = At(document, {"text"});
      if (!content.is_string()) return;
      text = content.get<std::string>();
    } else {
      const Json& changes = At(params, {"contentChanges"});
      // Each entry would be a whole text, so the last one is the final state and the others can be
      // ignored. An entry with a range is a partial edit, which would replace the document by a
      // fragment if taken as its text.
      if (!changes.is_array() || changes.empty() || !changes.back().is_object() ||
          !changes.back().contains("text") || !changes.back()["text"].is_string() ||
          changes.back().contains("range")) {
        ShowMessage(kMessageError, Tr("the server takes a document's whole text at each change"));
        return;
      }
      text = changes.back()["text"].get<std::string>();
    }
    const std::optional<Text> name = workspace_->NameOf(uri.get<std::string>());
    if (!name) {
      // The warning is given at opening only; otherwise each keystroke in such a file would repeat
      // it.
      if (method == "textDocument/didOpen") {
        ShowMessage(kMessageWarning, Fill(Tr("{} is outside the game folder {}: it is not served"),
                                          {uri.get<std::string>(), workspace_->root().string()}));
      }
      return;
    }
    workspace_->Open(uri.get<std::string>(), *name, text);
    // Only marked here: several changes in a row lead to one check, at the next Idle.
    diagnostics_due_ = true;
  } else if (method == "textDocument/didClose") {
    const Json& uri = At(params, {"textDocument", "uri"});
    if (uri.is_string()) workspace_->Close(uri.get<std::string>());
    diagnostics_due_ = true;
  } else if (method == "textDocument/didSave" || method == "workspace/didChangeWatchedFiles") {
    // Files on disk may differ now. The params are not looked at, since the check covers the whole
    // workspace anyway.
    diagnostics_due_ = true;
  }
}

void LanguageServer::ShowMessage(int type, const std::string& message) {
  send_({{"jsonrpc", "2.0"},
         {"method", "window/showMessage"},
         {"params", {{"type", type}, {"message", message}}}});
}

void LanguageServer::Idle() {
  if (!diagnostics_due_ || !session_ || shutdown_) return;
  // Cleared before publishing, so a check that throws is not repeated until another notification
  // asks for it.
  diagnostics_due_ = false;
  PublishDiagnostics();
}

void LanguageServer::PublishDiagnostics() {
  std::map<std::string, std::vector<EditorFinding>> findings;
  // One file may be named in two spellings (CARGA "FARO.I" and "faro.i").
  for (auto& [file, list] : CheckForEditor(*workspace_)) {
    std::vector<EditorFinding>& into = findings[workspace_->UriOf(file)];
    into.insert(into.end(), std::make_move_iterator(list.begin()),
                std::make_move_iterator(list.end()));
  }
  // Every open document gets its list, an empty one too; so does every file that had
  // findings before and has none now.
  for (const auto& [uri, name] : workspace_->open_documents()) findings[uri];
  // Indexing adds an empty list where the URI has none and leaves existing findings alone.
  // Publishing that empty list is what makes the editor remove its old marks.
  for (const auto& [uri, list] : findings_) findings[uri];
  for (const auto& [uri, list] : findings) {
    Json diagnostics = Json::array();
    for (const EditorFinding& finding : list) {
      // The offsets belong to the text that was checked, so the range is worked out on the
      // finding's own text. Severity 1 is an error, 2 a warning.
      diagnostics.push_back(
          {{"range", RangeJson(*session_, *finding.text, finding.begin, finding.end)},
           {"severity", finding.error ? 1 : 2},
           {"source", "candil"},
           {"message", finding.message}});
    }
    send_({{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", {{"uri", uri}, {"diagnostics", std::move(diagnostics)}}}});
  }
  // Kept for the next round of clearing and for CodeActions, which thus offers fixes for just the
  // findings the editor was sent.
  findings_ = std::move(findings);
}

// Offers the fixes of the published findings that meet the requested range. A document with no
// published list gets an empty array, not an error.
Json LanguageServer::CodeActions(const Json& params) {
  const LspDocument document = DocumentOf(*session_, params);
  const Json& range = At(params, {"range"});
  Json actions = Json::array();
  auto it = findings_.find(document.uri);
  if (it == findings_.end()) return actions;
  for (const EditorFinding& finding : it->second) {
    if (finding.fix.empty()) continue;
    const std::shared_ptr<const GameText>& text = finding.text;
    const Json where = RangeJson(*session_, *text, finding.begin, finding.end);
    // A request without a full range is not narrowed: every fix of the document is offered.
    if (range.is_object() && range.contains("start") && range.contains("end") &&
        !RangesMeet(where, range)) {
      continue;
    }
    Json edits = Json::array();
    for (const EditorEdit& edit : finding.fix) {
      edits.push_back({{"range", RangeJson(*session_, *text, edit.begin, edit.end)},
                       {"newText", edit.new_text}});
    }
    Json action = {{"title", finding.fix_title},
                   {"kind", "quickfix"},
                   {"diagnostics",
                    {{{"range", where},
                      {"severity", finding.error ? 1 : 2},
                      {"source", "candil"},
                      {"message", finding.message}}}},
                   {"edit", {{"changes", {{workspace_->UriOf(finding.file), std::move(edits)}}}}}};
    // Clients run the command after applying the edit. It is a command of the editor's side, so
    // only a client that named itself as Visual Studio Code is given it; others get the edit
    // alone.
    if (finding.line_ends && session_->vscode) {
      action["command"] = {{"title", finding.fix_title},
                           {"command", "candil.useCrLf"},
                           {"arguments", {workspace_->UriOf(finding.file)}}};
    }
    actions.push_back(std::move(action));
  }
  return actions;
}

}  // namespace candil
