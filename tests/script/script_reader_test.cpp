/*
 * Tests reading a script item by item, jumping to a label, and the texts that tell which line is
 * being read. The jump is checked against a slow reference: Jump sets up a new game for a
 * JumpCase, runs IndexedJump or RescanJump on it, and returns a JumpResult whose fields must agree
 * between the two. Both take the label from ArgLabel and write the renamed one back, so ArgLabel
 * must be set before each jump. The reader's file number and name have to describe the same open
 * file, because the rescan reopens the script from them.
 */
#include "script/script_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/field_reader.h"
#include "support/error_code_of.h"
#include "support/game_fixture.h"
#include "support/trace_recorder.h"

namespace candil {
namespace {

using testing::CodeOf;

using testing::GameFixture;
using testing::Lines;
using testing::TraceRecorder;

void OpenMain(GameFixture& g, const std::string& bytes) {
  g.Write("aventura.i", bytes);
  g.game().reader.file_number = 1;
  g.game().reader.file_name = "aventura.i";
  g.files().Open(1, "aventura.i", FileMode::kInput);
}

// Blanks around an unquoted item are dropped, while quotes keep the comma of "a, b" inside one
// item. The seven reads use up the file: the blank after 12 makes no further item, so the end test
// is true and an eighth read raises an error.
TEST(ReadItemTest, ItemsEndAtCommasAndLineEndsAlike) {
  GameFixture g;
  OpenMain(g, "SALTA,X\r\nLOCALIDAD\r\n3,\"a, b\"\r\n  E_ ,12 \r\n");
  Game& game = g.game();
  EXPECT_EQ(ReadTextItem(game), "SALTA");
  EXPECT_EQ(ReadTextItem(game), "X");
  EXPECT_EQ(ReadTextItem(game), "LOCALIDAD");
  EXPECT_EQ(ReadNumberItem(game), 3);
  EXPECT_EQ(ReadTextItem(game), "a, b");
  EXPECT_EQ(ReadTextItem(game), "E_");
  EXPECT_EQ(ReadNumberItem(game), 12);
  EXPECT_TRUE(FieldReader::AtEnd(g.files().Input(1)));
  EXPECT_EQ(CodeOf([&] { ReadTextItem(game); }), ErrorCode::kInputPastEndOfFile)
      << "read past the end";
}

// Each open file keeps its own position: reading from file 2 leaves file 1 at its first item,
// CARGA.
TEST(ReadItemTest, ReadsTheFileOfTheCurrentNumber) {
  GameFixture g;
  OpenMain(g, "CARGA,inc.i,FINALIZA\r\n");
  g.Write("inc.i", "DENTRO\r\n");
  g.files().Open(2, "inc.i", FileMode::kInput);
  g.game().reader.file_number = 2;
  EXPECT_EQ(ReadTextItem(g.game()), "DENTRO");
  g.game().reader.file_number = 1;
  EXPECT_EQ(ReadTextItem(g.game()), "CARGA");
}

// The old jump, kept as the reference: masks, then the current file reread from its top
// item by item until the label, stopping only at the end of the main script.
bool RescanJump(Game& game) {
  const WorldModel& world = game.world;
  // The loop goes on after a match, so renames chain towards higher rows, and a row already passed
  // is not tried again.
  for (int64_t r = 1; r <= world.MaskTable.last(); ++r) {
    const MaskRow& row = world.MaskTable.at(r);
    if (row.name == game.args.ArgLabel && row.kind == "1") {
      game.args.ArgLabel = world.GeneralTextTable.at(RoundHalfEven(NumberOf(row.element)));
    }
  }
  const int number = game.reader.file_number;
  // Reopening takes reading back to the top; without it a label before the current position would
  // be missed.
  game.files.Close(number);
  game.files.Open(number, game.reader.file_name, FileMode::kInput);
  const Text target = "." + game.args.ArgLabel + ".";
  for (;;) {
    // The end test looks at file 1 even when the items come from an include. With file 1 used up,
    // the search returns false before reading anything; with items left in file 1, an include
    // without the label is read past its end, which raises an error instead.
    if (FieldReader::AtEnd(game.files.Input(1))) return false;
    // Stored on each read, so a miss leaves the last item read here.
    game.reader.CurrentItem = FieldReader::ReadText(game.files.Input(number));
    if (game.reader.CurrentItem == target) return true;
  }
}

// The jump as the commands make it: the label from ArgLabel, the renamed one kept there.
bool IndexedJump(Game& game) {
  const LabelJump jump = JumpToLabel(game, game.args.ArgLabel);
  game.args.ArgLabel = jump.label;
  return jump.found;
}

enum class Expect { kFound, kNotFound, kError };

struct JumpCase {
  const char* name;
  std::string main;
  int main_reads;       // items read from aventura.i before the jump
  std::string include;  // inc.i, open as file 2 and current; empty: none
  int include_reads;
  const char* label;
  Expect expect;
};

// Jump sets either found or error, not both, and leaves next empty after an error. The defaulted
// comparison also takes in any field added later.
struct JumpResult {
  std::optional<bool> found;  // nullopt: an error
  std::optional<ErrorCode> error;
  Text current_item;
  std::string next;  // the item read after the jump, or "error N"
  bool operator==(const JumpResult&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// JumpResult.
void PrintTo(const JumpResult& r, std::ostream* os) {
  *os << (r.found ? (*r.found ? "found" : "not found") : "error") << ", item \"" << r.current_item
      << "\", next \"" << r.next << "\"";
  if (r.error) *os << ", code " << static_cast<int>(*r.error);
}

// Turns an error into text, so that two jumps ending at the end of the file can still be compared
// by what follows.
std::string ReadNext(Game& game) {
  try {
    return ReadTextItem(game);
  } catch (const RunTimeError& e) {
    return "error " + std::to_string(static_cast<int>(e.code()));
  }
}

// Runs one case in a fixture of its own, so both jump functions start from equal state. With
// repeats above 1, the outcome of the last jump counts, and an error ends the loop early.
JumpResult Jump(const JumpCase& c, bool (*jump)(Game&), int repeats = 1) {
  GameFixture g;
  Game& game = g.game();
  OpenMain(g, c.main);
  for (int i = 0; i < c.main_reads; ++i) ReadTextItem(game);
  if (!c.include.empty()) {
    g.Write("inc.i", c.include);
    g.files().Open(2, "inc.i", FileMode::kInput);
    game.reader.includes.Push(game.reader.file_name);
    game.reader.file_number = 2;
    game.reader.file_name = "inc.i";
    for (int i = 0; i < c.include_reads; ++i) ReadTextItem(game);
  }
  // A marker that none of the scripts contain; it is still there afterwards if the search read
  // nothing, as with an empty main script.
  game.reader.CurrentItem = "before";
  JumpResult result;
  try {
    for (int i = 0; i < repeats; ++i) {
      // Set again for each repeat, because the jump stores the renamed label in ArgLabel.
      game.args.ArgLabel = c.label;
      result.found = jump(game);
    }
  } catch (const RunTimeError& e) {
    // An earlier repeat may have set found, and that value must not go along with an error.
    result.found.reset();
    result.error = e.code();
  }
  result.current_item = game.reader.CurrentItem;
  if (result.found.has_value()) result.next = ReadNext(game);
  return result;
}

// The read counts are items, not lines: "SALTA,Y" is two. Where the main script is used up, 2
// reads consume CARGA and inc.i, which puts file 1 at its end and makes the search in the include
// give up at once.
const std::vector<JumpCase>& JumpCases() {
  static const std::vector<JumpCase> cases = {
      {"label on a line of its own", Lines({"E,a", ".X.", "FINALIZA"}), 0, "", 0, "X",
       Expect::kFound},
      {"a parameter that looks like the label wins", Lines({"E,.X.", "SALTA,Y", ".X.", "FIN"}), 0,
       "", 0, "X", Expect::kFound},
      {"search starts at the top, not where reading is", Lines({"A", ".X.", "B", "C", "D"}), 4, "",
       0, "X", Expect::kFound},
      {"items on one line", "SALTA,X,.X.,FINALIZA\r\n", 0, "", 0, "X", Expect::kFound},
      {"quoted label", "\".X.\",FIN\r\n", 0, "", 0, "X", Expect::kFound},
      {"blanks around the label", "   .X.   \r\nA\r\n", 0, "", 0, "X", Expect::kFound},
      {"empty label", Lines({"A", "..", "B"}), 0, "", 0, "", Expect::kFound},
      {"label as the last item", Lines({"A", ".X."}), 1, "", 0, "X", Expect::kFound},
      {"labels are case-sensitive", Lines({".x.", "B"}), 0, "", 0, "X", Expect::kNotFound},
      {"a lone LF joins the lines", ".X.\nFINALIZA\r\nB\r\n", 0, "", 0, "X", Expect::kNotFound},
      {"missing in the main script", Lines({"A", "B", "FINALIZA"}), 1, "", 0, "X",
       Expect::kNotFound},
      {"empty main script", "", 0, "", 0, "X", Expect::kNotFound},
      {"nothing after Ctrl-Z", "A\r\n\x1A.X.\r\n", 0, "", 0, "X", Expect::kNotFound},
      {"blanks after the last line break", "A\r\n   ", 0, "", 0, "X", Expect::kError},
      {"an empty last line is one more item", "A\r\n\r\n", 0, "", 0, "X", Expect::kNotFound},
      {"found in the include", Lines({"CARGA", "inc.i", "FIN"}), 2, Lines({"A", ".X.", "B"}), 1,
       "X", Expect::kFound},
      {"labels are local to the include", Lines({"CARGA", "inc.i", ".X.", "FIN"}), 2,
       Lines({"A", "B"}), 0, "X", Expect::kError},
      {"an include has no end of its own", Lines({"CARGA", "inc.i", "FIN"}), 2,
       Lines({"A", ".Y.", "B"}), 2, "X", Expect::kError},
      {"main script used up: the include search reads nothing", Lines({"CARGA", "inc.i"}), 2,
       Lines({"A", ".X.", "B"}), 2, "X", Expect::kNotFound},
  };
  return cases;
}

TEST(JumpToLabelTest, FindsWhatARescanFromTheTopFinds) {
  for (const JumpCase& c : JumpCases()) {
    SCOPED_TRACE(c.name);
    const JumpResult indexed = Jump(c, IndexedJump);
    const JumpResult rescanned = Jump(c, RescanJump);
    EXPECT_EQ(indexed.found, rescanned.found);
    EXPECT_EQ(indexed.error, rescanned.error);
    EXPECT_EQ(indexed.current_item, rescanned.current_item);
    EXPECT_EQ(indexed.next, rescanned.next);
    // Agreement would also hold if both jumps were wrong in the same way, so the outcome is
    // checked against the table too.
    switch (c.expect) {
      case Expect::kFound:
        EXPECT_EQ(indexed.found, std::optional<bool>(true));
        EXPECT_EQ(indexed.current_item, "." + std::string(c.label) + ".");
        break;
      case Expect::kNotFound:
        EXPECT_EQ(indexed.found, std::optional<bool>(false));
        break;
      case Expect::kError:
        EXPECT_EQ(indexed.error, std::optional<ErrorCode>(ErrorCode::kInputPastEndOfFile));
        break;
    }
    // A second jump uses the index already built and must agree as well.
    EXPECT_EQ(Jump(c, IndexedJump, 2), Jump(c, RescanJump, 2));
  }
}

TEST(JumpToLabelTest, MissInTheMainScriptLeavesItsLastItem) {
  const JumpResult r = Jump(
      {"", Lines({"A", "SALTA,X", "mFINALIZA"}), 0, "", 0, "X", Expect::kNotFound}, IndexedJump);
  EXPECT_EQ(r.current_item, "mFINALIZA");
  EXPECT_EQ(r.next, "error 62");
}

// Row 1 turns PRIMERA into SEGUNDA and row 2 turns that into TERCERA. Row 3 has this name but kind
// 0, so the label stays TERCERA and reading goes on at DESPUES.
TEST(JumpToLabelTest, TextMasksRenameTheLabelAndChainForwards) {
  GameFixture g;
  WorldModel& w = g.world();
  w.GeneralTextTable.at(1) = "SEGUNDA";
  w.GeneralTextTable.at(2) = "TERCERA";
  w.GeneralTextTable.at(3) = "NUMERICA";
  w.MaskTable.at(1) = MaskRow{"PRIMERA", "1", "1"};
  w.MaskTable.at(2) = MaskRow{"SEGUNDA", "2.4", "1"};  // element 2.4 rounds to 2
  w.MaskTable.at(3) = MaskRow{"TERCERA", "3", "0"};    // a number mask: no renaming
  OpenMain(g, Lines({".PRIMERA.", ".SEGUNDA.", ".TERCERA.", "DESPUES"}));
  g.game().args.ArgLabel = "AJENA";
  const LabelJump jump = JumpToLabel(g.game(), "PRIMERA");
  ASSERT_TRUE(jump.found);
  EXPECT_EQ(jump.label, "TERCERA");
  EXPECT_EQ(g.game().args.ArgLabel, "AJENA");  // storing it is the caller's part
  EXPECT_EQ(ReadTextItem(g.game()), "DESPUES");
}

// The first jump of each case works on the old content; the rewrite then moves .X. from the second
// line to the fifth. The item read after the second jump tells which content was searched.
TEST(JumpToLabelTest, AChangedFileIsSearchedAsItIsNow) {
  const std::string kNew = Lines({"OTRO", "CONTENIDO", "MAS", "LARGO", ".X.", "NUEVO"});
  // A side file or a command line may rewrite a script file during the pass; a file
  // changed with neither is seen at the next pass (the index of its old bytes holds).
  const struct {
    const char* how;
    std::function<void(GameFixture&)> rewrite;
    const char* after_label;
  } kCases[] = {
      {"through the file table",
       [&](GameFixture& g) {
         g.files().Open(5, "aventura.i", FileMode::kOutput);
         g.files().Write(5, kNew);
         g.files().Close(5);
       },
       "NUEVO"},
      {"by a command line",
       [&](GameFixture& g) {
         g.Write("aventura.i", kNew);
         // Without this note the result would be that of the unannounced case below, VIEJO.
         g.files().NoteOutsideWrite();
       },
       "NUEVO"},
      {"unannounced", [&](GameFixture& g) { g.Write("aventura.i", kNew); }, "VIEJO"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.how);
    GameFixture g;
    Game& game = g.game();
    OpenMain(g, Lines({"A", ".X.", "VIEJO"}));
    game.args.ArgLabel = "X";
    ASSERT_TRUE(IndexedJump(game));
    EXPECT_EQ(ReadTextItem(game), "VIEJO");

    c.rewrite(g);
    game.args.ArgLabel = "X";
    ASSERT_TRUE(IndexedJump(game));
    EXPECT_EQ(ReadTextItem(game), c.after_label);
  }
}

TEST(ScriptPlaceTest, NamesTheFileAndTheLineBeingRead) {
  GameFixture g;
  OpenMain(g, Lines({"A", "B", "C"}));
  ReadTextItem(g.game());
  EXPECT_EQ(ScriptPlace(g.game()), "in aventura.i line 2");
  g.files().Close(1);
  EXPECT_EQ(ScriptPlace(g.game()), "in aventura.i");
}

TEST(TraceTest, PrefixesTheFileAndLineAndCostsNothingWhenOff) {
  GameFixture g;
  OpenMain(g, Lines({"A", ".X.", "B"}));
  g.game().args.ArgLabel = "X";
  IndexedJump(g.game());  // no tracer: nothing to report to
  TraceRecorder recorder;
  g.game().tracer = &recorder;
  g.game().args.ArgLabel = "X";
  IndexedJump(g.game());
  Trace(g.game(), "hola");
  ASSERT_EQ(recorder.lines.size(), 2u);
  EXPECT_EQ(recorder.lines[0], "aventura.i:3: jump to .X.");
  EXPECT_EQ(recorder.lines[1], "aventura.i:3: hola");
}

}  // namespace
}  // namespace candil
