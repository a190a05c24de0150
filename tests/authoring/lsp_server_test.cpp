/*
 * Drives the language server in-process with JSON-RPC messages and checks the answers and
 * diagnostics it gives for a copy of the bundled adventure. What the server sends is appended to
 * sent_: Request picks its answer out by id, and Diagnostics lets the server go idle and takes the
 * newest publication for a file. Apart from the test of requests made too early, Initialize comes
 * first. Files are opened in the editor's form, UTF-8 with LF, while the disk copy keeps its own
 * bytes. Find works from the disk copy, so a test that edits the buffer must keep the place it
 * looks for at the same line and column.
 */
#include "authoring/lsp_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "authoring/lsp_workspace.h"
#include "console/cp437.h"
#include "core/whole_file.h"
#include "support/scratch_folder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// What an editor shows of a stored file it opened as DOS text in code page 437.
std::string AsEditorText(const std::string& bytes) {
  std::string lf;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Drops a CR only when LF follows, so "a\r\nb\rc" becomes "a\nb\rc"; the bound keeps a CR at
    // the very end from reading past the text.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    lf += bytes[i];
  }
  return Cp437ToUtf8(lf, true);
}

// The server with the bundled adventure copied into a folder of its own; what the server
// sends is kept for the test to look at.
class LanguageServerTest : public ::testing::Test {
 protected:
  LanguageServerTest() : server_([this](const Json& message) { sent_.push_back(message); }) {
    fs::copy(fs::path(CANDIL_SOURCE_DIR) / "examples/candil", game_.path() / "juego",
             fs::copy_options::recursive);
    root_ = game_.path() / "juego";
  }

  // Sends a request under a fresh id and searches only the messages sent since, passing over
  // notifications, which carry no id. The answer must have come by the time Handle returns. The
  // whole reply is returned, so callers choose "result" or "error"; without an answer the test is
  // marked failed and null comes back.
  Json Request(const std::string& method, const Json& params) {
    const std::size_t before = sent_.size();
    server_.Handle({{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}});
    for (std::size_t i = before; i < sent_.size(); ++i) {
      if (sent_[i].contains("id") && sent_[i]["id"] == id_) return sent_[i];
    }
    ADD_FAILURE() << method << " got no answer";
    return {};
  }
  void Notify(const std::string& method, const Json& params) {
    server_.Handle({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  // The ASSERT ends only this function, which is why it returns void; a test goes on after a
  // failed handshake, without "initialized" having been sent.
  void Initialize(Json capabilities = Json::object()) {
    const Json reply =
        Request("initialize", {{"rootUri", UriOfPath(root_)}, {"capabilities", capabilities}});
    ASSERT_TRUE(reply.contains("result")) << reply.dump();
    Notify("initialized", Json::object());
  }
  std::string Uri(const std::string& name) const { return UriOfPath(root_ / name); }
  void Open(const std::string& name, const std::string& text) {
    Notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", Uri(name)}, {"languageId", "candil"}, {"version", 1}, {"text", text}}}});
  }
  // A change without a range replaces the whole document, so `text` is the full new buffer. The
  // disk file is untouched, and a second change carries version 2 again.
  void Change(const std::string& name, const std::string& text) {
    Notify("textDocument/didChange", {{"textDocument", {{"uri", Uri(name)}, {"version", 2}}},
                                      {"contentChanges", {{{"text", text}}}}});
  }
  // Reads the disk each time, never the open buffer; a file that cannot be read gives an empty
  // text.
  std::string Stored(const std::string& name) const {
    return AsEditorText(ReadWholeFile(root_ / name).value_or(""));
  }
  // The diagnostics published last for `name`, once the server had nothing left to read.
  Json Diagnostics(const std::string& name) {
    server_.Idle();
    // Backwards, since a file's diagnostics are published anew after changes and only the newest
    // set counts. Answers have no method and fall to the empty default.
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
      if ((*it).value("method", "") == "textDocument/publishDiagnostics" &&
          (*it)["params"]["uri"] == Uri(name)) {
        return (*it)["params"]["diagnostics"];
      }
    }
    // Null means nothing was ever published for the file, which differs from the empty array of a
    // file without findings.
    return nullptr;
  }
  Json At(const std::string& name, int line, int character) const {
    return {{"textDocument", {{"uri", Uri(name)}}},
            {"position", {{"line", line}, {"character", character}}}};
  }
  // The line and column of the first `what` in the editor's text of `name`.
  std::pair<int, int> Find(const std::string& name, const std::string& what) const {
    const std::string text = Stored(name);
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    const std::string before = text.substr(0, at);
    const int line = static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t start = before.rfind('\n');
    return {line, static_cast<int>(start == std::string::npos ? at : at - start - 1)};
  }

  testing::ScratchFolder game_;
  fs::path root_;
  // Declared before server_, whose callback appends here, so it is built earlier and destroyed
  // later than the server.
  std::vector<Json> sent_;
  LanguageServer server_;
  int id_ = 0;
};

TEST_F(LanguageServerTest, TheBundledAdventureIsCleanUntilALineBreaks) {
  Initialize();
  Open("aventura.i", Stored("aventura.i"));
  // Compared with an empty array and not just tested for emptiness, so a server that published
  // nothing fails here.
  EXPECT_EQ(Diagnostics("aventura.i"), Json::array());
  std::string text = Stored("aventura.i");
  const auto [line, column] = Find("aventura.i", "SALTA, nadie");
  // Both texts are 12 characters long, so the position found in the stored file holds in the
  // changed buffer too.
  text.replace(text.find("SALTA, nadie"), 12, "SALTA, nadir");
  Change("aventura.i", text);
  const Json diagnostics = Diagnostics("aventura.i");
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
  EXPECT_EQ(diagnostics[0]["severity"], 1);
  EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], line);
  // "SALTA, " takes 7 characters: the finding starts at the label, not at the command.
  EXPECT_EQ(diagnostics[0]["range"]["start"]["character"], column + 7);
  EXPECT_NE(diagnostics[0]["message"].get<std::string>().find("nadir"), std::string::npos);
}

TEST_F(LanguageServerTest, LineEndsAreJudgedOnTheStoredFile) {
  Initialize();
  // The editor's buffer has LF alone, the stored file CR LF: nothing to say. Once the
  // stored file has LF alone, the buffer cannot hide it.
  Open("faro.i", Stored("faro.i"));
  EXPECT_EQ(Diagnostics("faro.i"), Json::array());
  std::string lf = ReadWholeFile(root_ / "faro.i").value_or("");
  lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
  WriteFile(root_ / "faro.i", lf);
  // The file was rewritten behind the server's back, and the buffer has not changed; the save
  // notice is what makes it look at the disk again.
  Notify("textDocument/didSave", {{"textDocument", {{"uri", Uri("faro.i")}}}});
  const Json diagnostics = Diagnostics("faro.i");
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
  const Json actions =
      Request("textDocument/codeAction", {{"textDocument", {{"uri", Uri("faro.i")}}},
                                          {"range", diagnostics[0]["range"]},
                                          {"context", {{"diagnostics", diagnostics}}}})["result"];
  ASSERT_EQ(actions.size(), 1u);
  const std::string fixed =
      actions[0]["edit"]["changes"][Uri("faro.i")][0]["newText"].get<std::string>();
  EXPECT_NE(fixed.find("\r\n"), std::string::npos);
}

TEST_F(LanguageServerTest, CodeActionsMendWhatTheCheckerCanMend) {
  Initialize();
  std::string text = Stored("aventura.i");
  // Two slips on one line, the command's last letter and the word's case, in the same 17
  // characters, so the line number from the stored file still fits.
  text.replace(text.find("PREGUNTA, \"AYUDA\""), 17, "PREGUNTa, \"ayuda\"");
  Open("aventura.i", text);
  const Json diagnostics = Diagnostics("aventura.i");
  ASSERT_FALSE(diagnostics.empty());
  const auto [line, column] = Find("aventura.i", "PREGUNTA, \"AYUDA\"");
  // The range takes in the start of the line and not one finding's exact place, so several actions
  // may come back; the test looks for the command's fix among them.
  const Json actions =
      Request("textDocument/codeAction", {{"textDocument", {{"uri", Uri("aventura.i")}}},
                                          {"range",
                                           {{"start", {{"line", line}, {"character", 0}}},
                                            {"end", {{"line", line}, {"character", 30}}}}},
                                          {"context", {{"diagnostics", diagnostics}}}})["result"];
  std::vector<std::string> new_texts;
  for (const Json& action : actions) {
    new_texts.push_back(action["edit"]["changes"][Uri("aventura.i")][0]["newText"]);
  }
  (void)column;
  EXPECT_NE(std::find(new_texts.begin(), new_texts.end(), "PREGUNTA"), new_texts.end())
      << actions.dump();
}

TEST_F(LanguageServerTest, ATakeWordGetsItsBlankBack) {
  Initialize();
  std::string text = Stored("base.i");
  // Without its quotes the item loses the blank at its end. The fix must bring back both, so it is
  // compared with the quoted form.
  text.replace(text.find("\"TOMAR \""), 8, "TOMAR");
  Open("base.i", text);
  const Json diagnostics = Diagnostics("base.i");
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
  const auto [line, column] = Find("base.i", "\"TOMAR \"");
  EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], line);
  EXPECT_EQ(diagnostics[0]["range"]["start"]["character"], column);
  const Json actions =
      Request("textDocument/codeAction", {{"textDocument", {{"uri", Uri("base.i")}}},
                                          {"range", diagnostics[0]["range"]},
                                          {"context", {{"diagnostics", diagnostics}}}})["result"];
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]["edit"]["changes"][Uri("base.i")][0]["newText"], "\"TOMAR \"");
}

TEST_F(LanguageServerTest, JumpsLabelsAndHovers) {
  Initialize();
  Open("aventura.i", Stored("aventura.i"));
  const auto [jump_line, jump_column] = Find("aventura.i", "SALTA, nadie");
  const auto [label_line, label_column] = Find("aventura.i", ".nadie.");
  // Column 7 is where the label begins after "SALTA, ", so 8 lies inside its name. Below, 2 lies
  // inside the name after the label's leading dot.
  const Json definition =
      Request("textDocument/definition", At("aventura.i", jump_line, jump_column + 8))["result"];
  ASSERT_EQ(definition.size(), 1u) << definition.dump();
  EXPECT_EQ(definition[0]["uri"], Uri("aventura.i"));
  EXPECT_EQ(definition[0]["range"]["start"]["line"], label_line);

  const Json hover =
      Request("textDocument/hover", At("aventura.i", jump_line, jump_column + 1))["result"];
  const std::string help = hover["contents"]["value"];
  EXPECT_NE(help.find("SALTA"), std::string::npos);
  EXPECT_NE(help.find("salta siempre"), std::string::npos);  // the manual's own words

  const Json references =
      Request("textDocument/references",
              {{"textDocument", {{"uri", Uri("aventura.i")}}},
               {"position", {{"line", label_line}, {"character", label_column + 2}}},
               {"context", {{"includeDeclaration", true}}}})["result"];
  EXPECT_GT(references.size(), 3u);

  Json rename = At("aventura.i", label_line, label_column + 2);
  rename["newName"] = "nadiemas";
  const Json edits = Request("textDocument/rename", rename)["result"]["changes"][Uri("aventura.i")];
  // One edit for each reference, the declaration included, and all of them in this file. The edits
  // are only returned, not applied, so the next request can use the same position.
  EXPECT_EQ(edits.size(), references.size());
  // A comma parts the items of a command, so this name would be read as two items; the server has
  // to refuse it.
  rename["newName"] = "con, coma";
  EXPECT_TRUE(Request("textDocument/rename", rename).contains("error"));

  const auto [include_line, include_column] = Find("aventura.i", "\"faro.i\"");
  const Json include = Request("textDocument/definition",
                               At("aventura.i", include_line, include_column + 2))["result"];
  ASSERT_EQ(include.size(), 1u);
  EXPECT_EQ(include[0]["uri"], Uri("faro.i"));
}

TEST_F(LanguageServerTest, HoversSayWhatNumbersAndNamesStandFor) {
  // In UTF-8 columns, as an editor may ask: the accents before an item move it.
  Initialize({{"general", {{"positionEncodings", {"utf-8", "utf-16"}}}}});
  Open("aventura.i", Stored("aventura.i"));
  // `into` counts from the first character of `what`: in "LOCALIDAD, 9," the number is at 11. An
  // empty hover becomes an empty string, so the searches below fail instead of throwing.
  auto hover = [&](const std::string& what, int into) {
    const auto [line, column] = Find("aventura.i", what);
    const Json reply = Request("textDocument/hover", At("aventura.i", line, column + into));
    return reply["result"].is_null() ? std::string()
                                     : reply["result"]["contents"]["value"].get<std::string>();
  };
  EXPECT_NE(hover("LOCALIDAD, 9,", 11).find("9: "), std::string::npos);  // its text in base.i
  EXPECT_NE(hover("PREGUNTAx, 2, 3,", 11).find("CANDIL, LAMPARA"), std::string::npos);
  EXPECT_NE(hover("\"PILA.G\"", 2).find("PILA.G"), std::string::npos);  // the manual's table
  EXPECT_NE(hover("\"+PUNTOS\"", 3).find("PUNTOS"), std::string::npos);
  // A tested word and the vocabulary's row that holds it.
  EXPECT_NE(hover("PREGUNTA.OB, \"ABRIR\"", 15).find("ABRIR, ABRE"), std::string::npos);
  const auto [line, column] = Find("aventura.i", "PREGUNTA.OB, \"ABRIR\"");
  const Json definition =
      Request("textDocument/definition", At("aventura.i", line, column + 15))["result"];
  ASSERT_FALSE(definition.empty());
  EXPECT_EQ(definition[0]["uri"], Uri("base.i"));
  // base.i was never opened here, so the server has to find the vocabulary's row in the game's
  // folder.
  EXPECT_EQ(definition[0]["range"]["start"]["line"], Find("base.i", "ABRIR, ABRE").first);
}

TEST_F(LanguageServerTest, AMaskIsRenamedAcrossTheGame) {
  Initialize();
  Open("aventura.i", Stored("aventura.i"));
  // The opening quote is at 8 and the name begins at 9, so column + 10 is inside PUNTOS.
  const auto [line, column] = Find("aventura.i", "ASIGNA, \"PUNTOS\"");
  Json params = At("aventura.i", line, column + 10);
  params["newName"] = "TANTOS";
  const Json changes = Request("textDocument/rename", params)["result"]["changes"];
  // Only aventura.i is open, yet the rename has to reach the file it loads as well.
  ASSERT_TRUE(changes.contains(Uri("faro.i"))) << changes.dump();
  // "+PUNTOS" keeps its sign: only the name is replaced.
  const auto [plus_line, plus_column] = Find("faro.i", "\"+PUNTOS\"");
  bool sign_kept = false;
  for (const Json& edit : changes[Uri("faro.i")]) {
    EXPECT_EQ(edit["newText"], "TANTOS");
    if (edit["range"]["start"]["line"] == plus_line) {
      // The quote and the sign come first, so an edit that starts 2 columns in leaves "+" alone.
      sign_kept = edit["range"]["start"]["character"] == plus_column + 2;
    }
  }
  EXPECT_TRUE(sign_kept);
  const Json definition =
      Request("textDocument/definition", At("faro.i", plus_line, plus_column + 3))["result"];
  ASSERT_EQ(definition.size(), 1u);
  EXPECT_EQ(definition[0]["uri"], Uri("aventura.i"));
  // The line found before the rename still holds, because the edits were not applied to either
  // file.
  EXPECT_EQ(definition[0]["range"]["start"]["line"], line);
}

TEST_F(LanguageServerTest, CompletionSymbolsAndTokens) {
  Initialize(
      {{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}});
  Open("aventura.i", Stored("aventura.i"));
  const Json completion = Request("textDocument/completion", At("aventura.i", 0, 0))["result"];
  std::vector<std::string> labels;
  for (const Json& item : completion["items"]) labels.push_back(item["label"]);
  // A label of this script must be offered alongside the names of the language itself.
  for (const char* wanted : {"nadie", "PREGUNTA", "PILA.T1", "SI="}) {
    EXPECT_NE(std::find(labels.begin(), labels.end(), wanted), labels.end()) << wanted;
  }
  const Json symbols = Request("textDocument/documentSymbol",
                               {{"textDocument", {{"uri", Uri("aventura.i")}}}})["result"];
  EXPECT_GT(symbols.size(), 10u);
  const Json base_symbols = Request("textDocument/documentSymbol",
                                    {{"textDocument", {{"uri", Uri("base.i")}}}})["result"];
  std::vector<std::string> sections;
  for (const Json& symbol : base_symbols) sections.push_back(symbol["name"]);
  EXPECT_NE(std::find(sections.begin(), sections.end(), "VOCABULARIO"), sections.end());
  // The line end in the search text picks the place where the word closes a line, as a section's
  // heading does.
  const auto [section, column] = Find("base.i", "VOCABULARIO\n");
  const std::string section_help = Request(
      "textDocument/hover", At("base.i", section, column + 2))["result"]["contents"]["value"];
  EXPECT_NE(section_help.find("palabras para el guion"), std::string::npos) << section_help;
  const Json workspace = Request("workspace/symbol", {{"query", "nadie"}})["result"];
  EXPECT_FALSE(workspace.empty());
  const Json tokens = Request("textDocument/semanticTokens/full",
                              {{"textDocument", {{"uri", Uri("aventura.i")}}}})["result"];
  // The protocol packs each token into five integers, so over 500 of them means more than 100
  // tokens. The second check also catches missing data, whose size of 0 would pass the first.
  EXPECT_EQ(tokens["data"].size() % 5, 0u);
  EXPECT_GT(tokens["data"].size(), 500u);
}

TEST_F(LanguageServerTest, HostileRequestsGetAnErrorNotACrash) {
  Initialize();
  // A file outside the folder, a line far beyond the end, a character inside a pair.
  const fs::path outside = game_.path() / "fuera.i";
  // The file really exists beside the game's folder, so the error cannot come from its being
  // missing.
  WriteFile(outside, "FINALIZA\r\n");
  Json params = {{"textDocument", {{"uri", UriOfPath(outside)}}},
                 {"position", {{"line", 0}, {"character", 0}}}};
  EXPECT_TRUE(Request("textDocument/hover", params).contains("error"));
  // The literal is split because the F would otherwise be read as a further hex digit of \x80. The
  // emoji is two UTF-16 units, so character 1 falls between its halves.
  Open("aventura.i",
       "\xF0\x9F\x98\x80"
       "FINALIZA\n");
  EXPECT_TRUE(Request("textDocument/hover", At("aventura.i", 99, 0)).contains("error"));
  EXPECT_TRUE(Request("textDocument/hover", At("aventura.i", 0, 1)).contains("error"));
  EXPECT_TRUE(Request("textDocument/nothing", Json::object()).contains("error"));
  // CARGA of a file outside the folder: a finding, and nothing read there.
  Change("aventura.i", "CARGA, \"../fuera.i\"\nFINALIZA\n");
  const Json diagnostics = Diagnostics("aventura.i");
  ASSERT_FALSE(diagnostics.empty());
  EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], 0);
  // A line of 10 MB, then binary junk.
  Change("aventura.i", "E, \"" + std::string(10 << 20, 'x') + "\"\nFINALIZA\n");
  EXPECT_TRUE(Diagnostics("aventura.i").is_array());
  // A long line of characters code page 437 lacks: each is found without counting the
  // ones before it again.
  std::string lacking;
  for (int i = 0; i < 200000; ++i) lacking += "\xC4\x80";  // U+0100
  Change("aventura.i", "E, \"" + lacking + "\"\nFINALIZA\n");
  // 200,000 lacking characters give 1001 diagnostics, not one each, so the list stays bounded.
  EXPECT_EQ(Diagnostics("aventura.i").size(), 1001u);
  std::string junk;
  // 7 and 128 share no factor, so each run of 128 steps passes through all values from 0 to 127,
  // NUL, CR, LF and quotes among them. Staying below 128 keeps the junk valid UTF-8.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>(i * 7 % 128);
  Change("aventura.i", junk);
  EXPECT_TRUE(Diagnostics("aventura.i").is_array());
  // A request after the junk shows that the server still answers and can split such a text into
  // tokens.
  EXPECT_TRUE(
      Request("textDocument/semanticTokens/full", {{"textDocument", {{"uri", Uri("aventura.i")}}}})
          .contains("result"));
}

TEST_F(LanguageServerTest, RequestsBeforeInitializeAndAfterShutdown) {
  // The protocol's code for a server not yet initialized. The refusal must leave no mark, as
  // Initialize succeeds right after it.
  EXPECT_EQ(Request("textDocument/hover", At("aventura.i", 0, 0))["error"]["code"], -32002);
  Initialize();
  // Looks for the key and not its value, since the result of a shutdown is null.
  EXPECT_TRUE(Request("shutdown", nullptr).contains("result"));
  EXPECT_TRUE(Request("textDocument/hover", At("aventura.i", 0, 0)).contains("error"));
  Notify("exit", nullptr);
  EXPECT_TRUE(server_.exited());
  // Status 0 depends on the shutdown request having come before exit.
  EXPECT_EQ(server_.exit_status(), 0);
}

}  // namespace
}  // namespace candil
