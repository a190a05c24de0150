#pragma once
// candil --lsp: the language server for a game folder. Messages come in one by one;
// the diagnostics wait until no message does, so that typing fast checks once.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "authoring/lsp_diagnostics.h"
#include "authoring/lsp_protocol.h"

namespace candil {

class LanguageServer {
 public:
  using Send = std::function<void(const Json&)>;
  explicit LanguageServer(Send send);
  ~LanguageServer();

  // One message from the editor: a request is answered through `send` before this
  // returns, with its result or an error.
  void Handle(const Json& message);
  // No message waits: the diagnostics that changes asked for are published.
  void Idle();

  // Called with the game folder the editor names, before anything of it is read (where
  // the process confines itself to reading it).
  void WhenRooted(std::function<void(const std::filesystem::path&)> rooted) {
    rooted_ = std::move(rooted);
  }

  bool exited() const { return exited_; }
  // 0 after shutdown then exit, 1 for an exit without shutdown (as the protocol asks).
  int exit_status() const { return shutdown_ ? 0 : 1; }

 private:
  Json Request(const std::string& method, const Json& params);
  void Notification(const std::string& method, const Json& params);
  Json Initialize(const Json& params);
  Json CodeActions(const Json& params);
  void ShowMessage(int type, const std::string& message);
  void PublishDiagnostics();

  Send send_;
  std::function<void(const std::filesystem::path&)> rooted_;
  std::unique_ptr<GameWorkspace> workspace_;
  std::unique_ptr<LspSession> session_;
  bool shutdown_ = false;
  bool exited_ = false;
  bool diagnostics_due_ = false;
  std::map<std::string, std::vector<EditorFinding>> findings_;  // by URI, as published
};

// Serves the editor on `in` and `out` (standard input and output) until it says exit or
// closes its end. Returns the exit status.
// `rooted` as for LanguageServer::WhenRooted.
int RunLanguageServer(int in, int out,
                      std::function<void(const std::filesystem::path&)> rooted = {});

}  // namespace candil
