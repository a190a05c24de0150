// How soon an author typing in an editor sees the findings: one change of aventura.i's
// buffer, then everything the server does before it has published the diagnostics (the
// whole check of the game over the unsaved text, the places in the editor's columns).
// The bundled adventure must stay within 50 ms, a 1 MB script within 500 ms. Beside it,
// the parts that explain the figure: the checker alone, and the script's index that
// highlighting, jumps and hovers read.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "authoring/lsp_diagnostics.h"
#include "authoring/lsp_script_index.h"
#include "authoring/lsp_server.h"
#include "authoring/lsp_workspace.h"
#include "console/cp437.h"
#include "core/whole_file.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

// A script of 1 MB as an author writes one: answers to the player's words, each a test
// that jumps to its label, a text and the end of the turn, with comment lines between.
std::string LargeScript() {
  std::string script = "SALTA, inicio\r\n";
  for (int i = 0; script.size() < (std::size_t{1} << 20); ++i) {
    const std::string n = std::to_string(i);
    script += "\xAD/ respuesta " + n + ": lo que se contesta a la orden n\xA3mero " + n + "\r\n";
    script += "PREGUNTA, \"ORDEN" + n + "\", r" + n + "\r\n";
    script += "SI=, \"PILA.N1\", 3, -0.2, r" + n + "\r\n";
    script += ".r" + n + ".\r\nE, \"Contestas a la orden " + n + ".\"\r\nFINALIZA\r\n";
  }
  return script + ".inicio.\r\nFINALIZAx\r\n";
}

// A copy of the bundled adventure whose aventura.i the editor has open, with `script`
// in its place when one is given.
class EditedGame {
 public:
  explicit EditedGame(const std::string& script = {}) : server_([](const Json&) {}) {
    std::string pattern = (fs::temp_directory_path() / "candil-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = fs::path(pattern) / "juego";
    fs::copy(fs::path(CANDIL_SOURCE_DIR) / "examples/candil", root_, fs::copy_options::recursive);
    if (!script.empty()) std::ofstream(root_ / "aventura.i", std::ios::binary) << script;
    text_ = Cp437ToUtf8(ReadWholeFile(root_ / "aventura.i").value(), true);
    server_.Handle({{"jsonrpc", "2.0"},
                    {"id", 1},
                    {"method", "initialize"},
                    {"params", {{"rootUri", UriOfPath(root_)}, {"capabilities", Json::object()}}}});
    Send("textDocument/didOpen",
         {{"textDocument",
           {{"uri", Uri()}, {"languageId", "candil-script"}, {"version", 1}, {"text", text_}}}});
    server_.Idle();
  }
  ~EditedGame() {
    std::error_code error;
    fs::remove_all(root_.parent_path(), error);
  }

  // One keystroke: a letter added at the end of the first line, or taken away again.
  void Type() {
    const std::size_t end = text_.find('\n');
    if (typed_) {
      text_.erase(end - 1, 1);
    } else {
      text_.insert(end, " ");
    }
    typed_ = !typed_;
    Send("textDocument/didChange", {{"textDocument", {{"uri", Uri()}, {"version", ++version_}}},
                                    {"contentChanges", {{{"text", text_}}}}});
  }
  void Publish() { server_.Idle(); }
  const fs::path& root() const { return root_; }

 private:
  std::string Uri() const { return UriOfPath(root_ / "aventura.i"); }
  void Send(const char* method, const Json& params) {
    server_.Handle({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }

  fs::path root_;
  std::string text_;
  LanguageServer server_;
  bool typed_ = false;
  int version_ = 1;
};

void BM_DiagnosticsAfterAChange_Bundled(benchmark::State& state) {
  EditedGame game;
  for (auto _ : state) {
    game.Type();
    game.Publish();
  }
}
BENCHMARK(BM_DiagnosticsAfterAChange_Bundled)->Unit(benchmark::kMillisecond);

void BM_DiagnosticsAfterAChange_1MBScript(benchmark::State& state) {
  EditedGame game(LargeScript());
  for (auto _ : state) {
    game.Type();
    game.Publish();
  }
}
BENCHMARK(BM_DiagnosticsAfterAChange_1MBScript)->Unit(benchmark::kMillisecond);

void BM_CheckerAlone_1MBScript(benchmark::State& state) {
  EditedGame game(LargeScript());
  GameWorkspace workspace(game.root());
  for (auto _ : state) benchmark::DoNotOptimize(CheckForEditor(workspace));
}
BENCHMARK(BM_CheckerAlone_1MBScript)->Unit(benchmark::kMillisecond);

void BM_ScriptIndex_1MBScript(benchmark::State& state) {
  const std::string script = LargeScript();
  for (auto _ : state) benchmark::DoNotOptimize(IndexScript(script));
}
BENCHMARK(BM_ScriptIndex_1MBScript)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace candil

BENCHMARK_MAIN();
