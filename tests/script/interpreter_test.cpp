#include "script/interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/field_reader.h"
#include "script/command_schema.h"
#include "support/game_fixture.h"
#include "support/trace_recorder.h"

namespace candil {
namespace {

using testing::GameFixture;
using testing::Lines;
using testing::TraceRecorder;

// The error a pass stops with, as "Text in place".
std::string PassError(GameFixture& g) {
  try {
    RunScriptPass(g.game());
  } catch (const RunTimeError& e) {
    return e.what();
  }
  return "no error";
}

const char* NextName(Next next) {
  switch (next) {
    case Next::kFullEntry:
      return "full entry";
    case Next::kPromptEntry:
      return "prompt entry";
    case Next::kNewPass:
      return "new pass";
    case Next::kEnd:
      return "end";
  }
  return "?";
}

struct EndingCase {
  const char* name;
  std::string script;
  Number action_counter;
  Number turn_outcome;
  Next next;
  std::string output;
};

TEST(PassTest, EndsAsEachEndingSays) {
  const std::vector<EndingCase> cases = {
      {"FINALIZA", Lines({"FINALIZA"}), 1, 0, Next::kFullEntry, ""},
      {"FINALIZAx", Lines({"FINALIZAx"}), 1, 0, Next::kPromptEntry, ""},
      {"end of the main script", Lines({"NADA", "MAS"}), 1, 0, Next::kPromptEntry, ""},
      {"xFINALIZAx in the first pass", Lines({"xFINALIZAx"}), 0, 0, Next::kPromptEntry, ""},
      {"xFINALIZAx, nothing answered", Lines({"xFINALIZAx"}), 1, 0, Next::kPromptEntry, "<MSJ2>\n"},
      {"xFINALIZAx, answered", Lines({"xFINALIZAx"}), 1, 1, Next::kPromptEntry, ""},
      {"xFINALIZAx, moved", Lines({"xFINALIZAx"}), 1, 2, Next::kFullEntry, ""},
      {"mFINALIZA", Lines({"mFINALIZA"}), 1, 0, Next::kNewPass, ""},
      {"a comma splits a comment", Lines({"\xAD/ nota,FINALIZA", "FINALIZAx"}), 1, 0,
       Next::kFullEntry, ""},
      {"a command and its parameter on one line",
       Lines({"SALTA,FUERA", "FINALIZA", ".FUERA.", "FINALIZAx"}), 1, 0, Next::kPromptEntry, ""},
      {"the item after the label runs next",
       Lines({"SALTA", "AQUI", "FINALIZAx", ".AQUI.", "FINALIZA"}), 1, 0, Next::kFullEntry, ""},
      // The last item of the script would restart the pass if the round went on with it.
      {"a search that reaches the end ends the pass", Lines({"SALTA,NINGUNA", "mFINALIZA"}), 1, 0,
       Next::kPromptEntry, ""},
      {"LOCALIDAD here jumps", Lines({"LOCALIDAD,1,SI", "FINALIZA", ".SI.", "FINALIZAx"}), 1, 0,
       Next::kPromptEntry, ""},
      {"LOCALIDAD elsewhere goes on", Lines({"LOCALIDAD,2,SI", "FINALIZA", ".SI.", "FINALIZAx"}), 1,
       0, Next::kFullEntry, ""},
      {"LOCALIDADx moves without showing",
       Lines({"LOCALIDADx,3", "LOCALIDAD,3,SI", "FINALIZA", ".SI.", "FINALIZAx"}), 1, 0,
       Next::kPromptEntry, ""},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture g;
    g.Write("aventura.i", c.script);
    g.world().ActionCounter = c.action_counter;
    g.world().TurnOutcome = c.turn_outcome;
    EXPECT_STREQ(NextName(RunScriptPass(g.game())), NextName(c.next));
    EXPECT_EQ(g.Output(), c.output);
    EXPECT_FALSE(g.files().IsOpen(1));
  }
}

TEST(PassTest, TerminaPrintsMsj5AndWaitsForAKey) {
  GameFixture g;
  g.Write("aventura.i", Lines({"TERMINA", "FINALIZA"}));
  g.keys().Type("x");
  EXPECT_EQ(RunScriptPass(g.game()), Next::kEnd);
  EXPECT_EQ(g.Output(), "<MSJ5>\n");
  EXPECT_EQ(g.keys().pending(), 0u);
  EXPECT_FALSE(g.files().IsOpen(1));

  // With the input used up the key wait ends the program normally.
  GameFixture ended;
  ended.Write("aventura.i", Lines({"TERMINA"}));
  EXPECT_THROW(RunScriptPass(ended.game()), InputEnded);
}

// The items of a script line after its keyword, handed out in order.
class ListedItems : public ParameterSource {
 public:
  explicit ListedItems(std::vector<std::string> items) : items_(std::move(items)) {}
  const Text& ReadText(const CommandParameter&) override { return Next(); }
  Number ReadNumber(const CommandParameter&) override {
    return static_cast<Number>(NumberOf(Next()));
  }
  bool SideInputOpen() const override { return false; }
  bool SideOutputOpen() const override { return false; }
  std::size_t read() const { return read_; }

 private:
  const Text& Next() {
    item_ = read_ < items_.size() ? items_[read_] : "(past the line)";
    ++read_;
    return item_;
  }
  std::vector<std::string> items_;
  std::size_t read_ = 0;
  Text item_;
};

// Where the table's walk stands after the command's items, as the checker walks them.
std::size_t ItemsTheTableReads(const std::string& line) {
  std::vector<std::string> items;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    items.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  const std::string keyword = items.front();
  items.erase(items.begin());
  for (const ScriptCommand& command : ScriptCommands()) {
    if (command.keyword_is_prefix ? keyword.starts_with(command.keyword)
                                  : keyword == command.keyword) {
      ListedItems source(items);
      ReadParameters(command, source, ParameterScope::kAll);
      return source.read();
    }
  }
  ADD_FAILURE() << "no command " << keyword;
  return 0;
}

TEST(PassTest, EveryCommandReadsExactlyItsParameters) {
  // Each command is followed by LOCALIDADx 3 and FINALIZA: a command that read one
  // item too many or too few would put the rest out of step. The table's own walk
  // must stop at the end of the line too.
  const std::vector<std::string> commands = {
      "PREGUNTA,NADIE,L",
      "PREGUNTA.**,NADIE,L",
      "**.PREGUNTA,NADIE,L",
      "SIx,PILA.G,1,0,L",
      "SIx,BT,0,L",
      "SIGUE,BT,0,L",
      "VALOR.T,NADA,texto",
      "VALOR.T,PILA.GT,1,hola",
      "VALOR.N,NADA,1",
      "VALOR.N,+PILA.G,1,1",
      "VALOR.N,-PILA.G,1,1",
      "LOCALIDAD,2,L",
      "LOCALIDADz,2,3,L",
      "LOCALIDADx,2",
      "CambiaCOLOR.papel-texto,1,7",
      "MAYUSCULA,1",
      "MINUSCULA,1",
      "INACTIVA,NADA",
      "ACTIVA,NADA",
      "SUPERACTIVA,NADA",
      "lPREGUNTA,0",
      "lPREGUNTA,2,A,B,L",
      "lPREGUNTA,5,A,B,C,D,E,L",
      "E_,hola",
      "E,hola",
      "E,PILA.T2,1",
      "E,PILA.T3,1",
      "E,PILA.T4,1",
      "ASIGNA,NOMBRE,1,texto",
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    EXPECT_EQ(ItemsTheTableReads(command),
              static_cast<std::size_t>(std::count(command.begin(), command.end(), ',')));
    GameFixture g;
    g.Write("aventura.i", command + "\r\nLOCALIDADx,3\r\nFINALIZA\r\n.L.\r\nFINALIZAx\r\n");
    EXPECT_STREQ(NextName(RunScriptPass(g.game())), "full entry");
    EXPECT_EQ(g.world().CurrentLocation, 3);
  }
}

// Writes a command's items as a script line would hold them, from samples chosen by
// role. `variant` picks among the samples that decide which items follow (register
// names, counts, print forms). A text sample that is left unread would be run as
// FINALIZAx, and labels lead to the same place as no jump, so a command that reads
// one item too few or too many leaves the pass out of step.
class SampleItems : public ParameterSource {
 public:
  SampleItems(int variant, bool side_files_open) : variant_(variant), open_(side_files_open) {}

  const Text& ReadText(const CommandParameter& parameter) override {
    item_ = TextSample(parameter.role);
    line_ += "," + (item_.empty() ? std::string("\"\"") : item_);
    return item_;
  }
  Number ReadNumber(const CommandParameter& parameter) override {
    const Number item = NumberSample(parameter.role);
    line_ += "," + TrimLeft(NumberText(item));
    return item;
  }
  bool SideInputOpen() const override { return open_; }
  bool SideOutputOpen() const override { return open_; }
  const std::string& line() const { return line_; }

 private:
  template <typename T, std::size_t N>
  const T& Pick(const T (&samples)[N]) const {
    return samples[static_cast<std::size_t>(variant_) % N];
  }
  Text TextSample(ItemRole role) const {
    static const Text kRegisters[] = {"NADA", "PILA.G", "+PILA.G", "-PILA.G"};
    static const Text kPrintForms[] = {"FINALIZAx", "LOCALIDAD", "PILA.T1", "PILA.GT"};
    switch (role) {
      case ItemRole::kRegister:
        return Pick(kRegisters);
      case ItemRole::kPrintForm:
        return Pick(kPrintForms);
      case ItemRole::kValueText:
      case ItemRole::kRegisterToCase:
      case ItemRole::kMaskElement:
        return "1";
      case ItemRole::kMaskName:
        return "NOMBRE";
      case ItemRole::kMaskKind:
        return "texto";
      case ItemRole::kScriptFile:
        return "inc.i";
      case ItemRole::kCommandLine:
        return "";
      case ItemRole::kGifPicture:
        return "dibujo.gif";
      case ItemRole::kPcxPicture:
        return "dibujo.pcx";
      case ItemRole::kSideFile:
        return "lado.txt";
      default:
        return "FINALIZAx";
    }
  }
  Number NumberSample(ItemRole role) const {
    static const Number kCounts[] = {0, 2, 7, 5};
    switch (role) {
      case ItemRole::kCount:
        return Pick(kCounts);
      case ItemRole::kLocation:
        return 2;
      case ItemRole::kKeyCode:
        return 65;
      case ItemRole::kObjectColumn:
        return 0;
      case ItemRole::kColour:
        return 7;
      default:
        return 1;
    }
  }

  int variant_;
  bool open_;
  std::string line_;
  Text item_;
};

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(CANDIL_FIXTURES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The same check as above for every command of the table and every choice of the
// items that decide what follows: the interpreter's handlers read what the table says.
TEST(PassTest, EveryCommandReadsWhatItsTableEntrySays) {
  // These leave the pass or the file, so nothing after them shows the step.
  const std::set<std::string_view> kEnding = {"FINALIZA", "FINALIZAx", "xFINALIZAx",
                                              "TERMINA",  "mFINALIZA", "FINALIZAm"};
  for (const ScriptCommand& command : ScriptCommands()) {
    if (kEnding.count(command.keyword) > 0) continue;
    std::set<std::string> lines;
    for (int variant = 0; variant < 4; ++variant) {
      // A side-file command read twice: the file name comes only with the first.
      std::string script;
      for (bool open : {false, true}) {
        SampleItems items(variant, open);
        ReadParameters(command, items, ParameterScope::kAll);
        std::string keyword(command.keyword);
        if (command.keyword_is_prefix) keyword += "x";  // a condition that tests nothing
        script += keyword + items.line() + "\r\n";
      }
      if (!lines.insert(script).second) continue;
      SCOPED_TRACE(script);
      GameFixture g;
      g.Write("inc.i", Lines({"FINALIZAm"}));
      g.Write("lado.txt", Lines({"\"uno\"", "\"dos\""}));
      g.Write("dibujo.gif", ReadFixture("im_256.gif"));
      g.Write("dibujo.pcx", ReadFixture("im_256_pcx.pcx"));
      g.keys().TypeLine("x").TypeLine("x").TypeLine("x").TypeLine("x");
      g.Write("aventura.i", script + Lines({"LOCALIDADx,3", "FINALIZA", ".FINALIZAx.",
                                            "LOCALIDADx,3", "FINALIZA"}));
      EXPECT_STREQ(NextName(RunScriptPass(g.game())), "full entry");
      EXPECT_EQ(g.world().CurrentLocation, 3);
    }
  }
}

TEST(PassTest, ConditionParametersFollowTheRegisterName) {
  GameFixture g;
  g.Write("aventura.i", Lines({"SIx,PILA.G,7,5,UNO", "SIx,BT,9,DOS", "FINALIZA"}));
  RunScriptPass(g.game());
  EXPECT_EQ(g.game().args.ArgIndex, 7);  // only a PILA. register has an index item
  EXPECT_EQ(g.game().args.ArgValue, 9);
  EXPECT_EQ(g.game().args.ArgLabel, "DOS");
}

struct RangeCase {
  Number from, to, location;
  int jumps;
  Number last;  // ArgNumber afterwards
};

TEST(LocalidadZTest, CountsThroughTheRangeAndRunsOnAfterAJump) {
  const std::vector<RangeCase> cases = {
      {3, 5, 4, 1, 6},
      {5, 3, 4, 0, 5},
      {1, 3, 3, 1, 4},
      {0.5f, 3, 1.5f, 1, 3.5f},
      {1, 3, 2.5f, 0, 4},
      // The old count never ended here; it stops where adding 1 changes nothing.
      {1, 1e9f, 20, 1, 16777216.0f},
      {-1e30f, 5, 2, 0, -1e30f},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " at " +
                 std::to_string(c.location));
    GameFixture g;
    g.world().CurrentLocation = c.location;
    g.Write("aventura.i", "LOCALIDADz\r\n" + TrimLeft(NumberText(c.from)) + "\r\n" +
                              TrimLeft(NumberText(c.to)) + "\r\nL\r\n.L.\r\nFINALIZA\r\n");
    TraceRecorder recorder;
    g.game().tracer = &recorder;
    EXPECT_EQ(RunScriptPass(g.game()), Next::kFullEntry);
    EXPECT_EQ(recorder.Count("jump to .L."), c.jumps);
    EXPECT_EQ(g.game().args.ArgNumber, c.last);
  }
}

// f2.i .. fN.i each include the next one and return; the deepest returns at once.
void WriteNest(GameFixture& g, int files) {
  for (int i = 2; i <= files; ++i) {
    const std::string next = i < files ? "CARGA,f" + std::to_string(i + 1) + ".i\r\n" : "";
    g.Write("f" + std::to_string(i) + ".i",
            next + "FINALIZAm\r\n.MARCA.\r\nLOCALIDADx,2\r\nFINALIZA\r\n");
  }
  g.Write("aventura.i",
          Lines({"CARGA,f2.i", "SALTA,MARCA", ".MARCA.", "LOCALIDADx,3", "FINALIZA"}));
}

TEST(IncludeTest, EightFilesReturnToTheMainScript) {
  GameFixture g;
  WriteNest(g, 8);
  EXPECT_EQ(RunScriptPass(g.game()), Next::kFullEntry);
  EXPECT_EQ(g.game().reader.file_number, 1);
  EXPECT_EQ(g.game().reader.file_name, "aventura.i");
  EXPECT_EQ(g.world().CurrentLocation, 3);
}

TEST(IncludeTest, ANinthFileLosesTheMainScriptsName) {
  GameFixture g;
  WriteNest(g, 9);
  EXPECT_EQ(RunScriptPass(g.game()), Next::kFullEntry);
  // Back in file 1 under the first include's name: the jump searched f2.i.
  EXPECT_EQ(g.game().reader.file_name, "f2.i");
  EXPECT_EQ(g.world().CurrentLocation, 2);
}

TEST(IncludeTest, AJumpInAnIncludeSearchesOnlyThatFile) {
  GameFixture g;
  g.Write("aventura.i", Lines({"CARGA,dentro.i", ".X.", "LOCALIDADx,3", "FINALIZA"}));
  g.Write("dentro.i", Lines({"SALTA,X", "FINALIZAx", ".X.", "LOCALIDADx,2", "FINALIZAm"}));
  TraceRecorder recorder;
  g.game().tracer = &recorder;
  EXPECT_EQ(RunScriptPass(g.game()), Next::kFullEntry);
  EXPECT_EQ(g.world().CurrentLocation, 3);
  EXPECT_EQ(recorder.Count("dentro.i:4: jump to .X."), 1);
  EXPECT_EQ(g.game().reader.includes.slots()[0], "");
}

TEST(IncludeTest, AnIncludeNamedLastLeavesTheMainScriptOpen) {
  GameFixture g;
  g.Write("aventura.i", Lines({"CARGA", "dentro.i"}));
  g.Write("dentro.i", Lines({"FINALIZA"}));
  EXPECT_EQ(RunScriptPass(g.game()), Next::kPromptEntry);
  EXPECT_FALSE(g.files().IsOpen(2));
  EXPECT_TRUE(g.files().IsOpen(1));
  EXPECT_EQ(PassError(g), "File already open in aventura.i");
}

TEST(PassErrorTest, StopsWithTheMessageAndThePlace) {
  struct ErrorCase {
    const char* name;
    std::string script;
    std::string include;
    const char* error;
  };
  const std::vector<ErrorCase> cases = {
      {"parameters past the end", Lines({"NADA", "SALTA"}), "",
       "Input past end of file in aventura.i line 2"},
      {"FINALIZAm in the main script", Lines({"FINALIZAm", "FINALIZA"}), "",
       "Bad file name or number in aventura.i line 1"},
      {"a missing include", Lines({"CARGA,falta.i"}), "", "File not found in aventura.i line 1"},
      {"an include read past its end", Lines({"CARGA,dentro.i", "FINALIZA"}), Lines({"NADA"}),
       "Input past end of file in dentro.i line 2"},
      {"a label missing in an include", Lines({"CARGA,dentro.i", "FINALIZA"}),
       Lines({"SALTA,NINGUNA", "FINALIZAm"}), "Input past end of file in dentro.i line 1"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture g;
    g.Write("aventura.i", c.script);
    if (!c.include.empty()) g.Write("dentro.i", c.include);
    EXPECT_EQ(PassError(g), c.error);
  }
  GameFixture no_script;
  EXPECT_EQ(PassError(no_script), "File not found in aventura.i");
}

TEST(PassTest, TracesTheCommandsOfTheLoop) {
  GameFixture g;
  g.Write("aventura.i", Lines({"SALTA,L", ".L.", "FINALIZA"}));
  TraceRecorder recorder;
  g.game().tracer = &recorder;
  RunScriptPass(g.game());
  EXPECT_EQ(recorder.Count("aventura.i:2: SALTA \"L\""), 1);
  EXPECT_EQ(recorder.Count("aventura.i:3: jump to .L."), 1);
  EXPECT_EQ(recorder.Count("FINALIZA -> full entry"), 1);
}

// A game caught in an endless loop of jumps never reads a key: closing its window must
// still end the program, as at the prompt.
TEST(PassTest, AnEndlessLoopEndsWhenTheWindowIsClosed) {
  GameFixture g;
  g.Write("aventura.i", Lines({".VUELTA.", "SALTA", "VUELTA"}));
  g.keys().set_close_requested(true);
  EXPECT_THROW(RunScriptPass(g.game()), InputEnded);
  EXPECT_EQ(g.keys().close_checks(), 1);
}

}  // namespace
}  // namespace candil
