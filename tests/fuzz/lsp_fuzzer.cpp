// candil --lsp over a packed game: the game's files on disk, aventura.i's bytes also as
// the editor's unsaved text (any bytes, UTF-8 or not), and the keys part as the places of
// the requests. Every request must be answered, by a result or an error, and the server
// must read nothing outside the folder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "authoring/lsp_server.h"
#include "authoring/lsp_workspace.h"
#include "fuzz_game.h"
#include "sandbox_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace candil;
  using namespace candil::fuzz;
  const PackedGame game = UnpackGame(AsText(data, size));
  const ScratchGame scratch(game);
  const SandboxWatch watch(scratch.folder());
  int answers = 0;
  LanguageServer server([&](const Json& message) {
    if (message.contains("id")) ++answers;
  });
  int id = 0;
  auto request = [&](const char* method, const Json& params) {
    const int before = answers;
    server.Handle({{"jsonrpc", "2.0"}, {"id", ++id}, {"method", method}, {"params", params}});
    if (answers != before + 1) __builtin_trap();  // a request left unanswered
  };
  auto notify = [&](const char* method, const Json& params) {
    server.Handle({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  };
  request("initialize", {{"rootUri", UriOfPath(scratch.folder())},
                         {"capabilities", {{"general", {{"positionEncodings", {"utf-8"}}}}}}});
  const std::string uri = UriOfPath(scratch.folder() / "aventura.i");
  std::string text;
  for (const auto& [name, bytes] : game.files) {
    if (name == "aventura.i") text = bytes;
  }
  notify(
      "textDocument/didOpen",
      {{"textDocument", {{"uri", uri}, {"languageId", "candil"}, {"version", 1}, {"text", text}}}});
  server.Idle();
  const Json document = {{"uri", uri}};
  request("textDocument/semanticTokens/full", {{"textDocument", document}});
  request("textDocument/documentSymbol", {{"textDocument", document}});
  request("workspace/symbol", {{"query", ""}});
  static const char* const kAtAPlace[] = {"textDocument/hover",         "textDocument/definition",
                                          "textDocument/references",    "textDocument/completion",
                                          "textDocument/prepareRename", "textDocument/rename"};
  for (std::size_t i = 0; i + 1 < game.keys.size() && i < 64; i += 2) {
    const Json position = {
        {"line", static_cast<uint8_t>(game.keys[i]) % 40},
        {"character", static_cast<int>(static_cast<uint8_t>(game.keys[i + 1])) - 8}};
    Json params = {{"textDocument", document}, {"position", position}, {"newName", "nuevo"}};
    request(kAtAPlace[(i / 2) % std::size(kAtAPlace)], params);
    request("textDocument/codeAction", {{"textDocument", document},
                                        {"range", {{"start", position}, {"end", position}}},
                                        {"context", {{"diagnostics", Json::array()}}}});
  }
  request("shutdown", nullptr);
  notify("exit", nullptr);
  return 0;
}
