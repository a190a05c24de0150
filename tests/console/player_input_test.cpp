/*
 * Feeds scripted keys to the line reader through a TestFrontend and checks both the text returned
 * and what is left on the Screen. LineInput takes one item from a line and asks again when the
 * line is refused; ReadLine is called directly where a test needs options or a screen of its own,
 * and ReadKeyNow and WaitForKey read single keys. Keys are queued before the read starts, so a
 * script has to hold the key that ends the line: one that runs dry makes the read throw
 * InputEnded.
 */
#include "console/player_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_writer.h"
#include "core/errors.h"
#include "support/test_frontend.h"

namespace candil {
namespace {

// Blanks, tabs and line feeds are skipped before the item, but only blanks are dropped after it.
// An opening quote protects commas and blanks up to the closing quote, or to the end of the line
// when none comes; text or a comma after the closing quote refuses the line. A quote further in,
// as in x"y", is an ordinary character.
TEST(TakeLineItemTest, OldInputRule) {
  struct Case {
    Text line;
    // No value means the line is refused and has to be asked for again; an empty text is a valid
    // item, so the two must stay apart.
    std::optional<Text> item;
  };
  const std::vector<Case> cases = {
      {"COGER LLAVE", "COGER LLAVE"},
      {"  hola  ", "hola"},
      {"\t\nhola", "hola"},
      {"hola\t", "hola\t"},  // only blanks are trimmed at the end
      {"", ""},
      {"   ", ""},
      {"COGER LLAVE, PUERTA", std::nullopt},
      {",", std::nullopt},
      {"\"COGER LLAVE, PUERTA\"", "COGER LLAVE, PUERTA"},
      {"  \" dos  \"  ", " dos  "},
      {"\"abierta", "abierta"},
      {"\"a\" b", std::nullopt},
      {"\"a\",", std::nullopt},
      {"x\"y\"", "x\"y\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TakeLineItem(c.line), c.item) << "[" << c.line << "]";
  }
}

class LineInputTest : public testing::Test {
 protected:
  Text Read() { return LineInput(screen_, frontend_, history_); }

  Screen screen_;
  // Built from screen_, so it must be declared after it: members are constructed in declaration
  // order.
  TestFrontend frontend_{screen_};
  LineHistory history_;
  ConsoleWriter writer_{screen_};
};

TEST_F(LineInputTest, BadLineIsAskedAgainWithoutThePrompt) {
  writer_.Print(Text("> "));
  frontend_.TypeLine("COGER LLAVE, PUERTA").TypeLine("\"COGER LLAVE, PUERTA\"");
  EXPECT_EQ(Read(), "COGER LLAVE, PUERTA");
  EXPECT_EQ(frontend_.Output(),
            "> COGER LLAVE, PUERTA\nRedo from start\n\"COGER LLAVE, PUERTA\"\n");
  // Three rows are used up: the prompt with the first line, the message, and the second line.
  EXPECT_EQ(screen_.cursor_row(), 4);
  EXPECT_EQ(screen_.cursor_column(), 1);
}

TEST_F(LineInputTest, EndOfInputEndsTheProgram) {
  frontend_.Type("medio");
  EXPECT_THROW(Read(), InputEnded);
}

TEST_F(LineInputTest, EditingKeys) {
  using K = std::vector<Key>;
  // The cast keeps a byte such as \xA4 at 164 where char is signed; without it the key would be
  // made from a negative number.
  const auto text = [](const char* s) {
    K keys;
    for (const char* p = s; *p != 0; ++p) keys.push_back(Key::Char(static_cast<uint8_t>(*p)));
    return keys;
  };
  const auto join = [](std::initializer_list<K> parts) {
    K all;
    for (const K& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const Key left = Key::Extended(keys::kLeft), right = Key::Extended(keys::kRight),
            home = Key::Extended(keys::kHome), end = Key::Extended(keys::kEnd),
            ins = Key::Extended(keys::kIns), del = Key::Extended(keys::kDel),
            up = Key::Extended(keys::kUp), down = Key::Extended(keys::kDown),
            backspace = Key::Char(keys::kBackspace), esc = Key::Char(keys::kEsc),
            f1 = Key::Extended(keys::kF1), tab = Key::Char(keys::kTab),
            ctrl_a = Key::Char(keys::kCtrlA), ctrl_e = Key::Char(keys::kCtrlE),
            ctrl_u = Key::Char(keys::kCtrlU), ctrl_k = Key::Char(keys::kCtrlK),
            ctrl_w = Key::Char(keys::kCtrlW), word_left = Key::Extended(keys::kCtrlLeft),
            word_right = Key::Extended(keys::kCtrlRight);
  struct Case {
    const char* name;
    K keys;
    Text line;
  };
  // The expected line follows from where the cursor stands. In "coger llave" two lefts leave it
  // before "ve", so Ctrl+U keeps "ve", while Ctrl+W takes only "lla" and gives "coger ve". In
  // "coger la llave" Ctrl+Right goes from the start to just after "coger" and then to just after
  // "la", where the X lands.
  const std::vector<Case> cases = {
      {"insert in the middle", join({text("abc"), {left, left}, text("X")}), "aXbc"},
      {"home", join({text("abc"), {home}, text("Z")}), "Zabc"},
      {"end", join({text("abc"), {home, end}, text("d")}), "abcd"},
      {"overwrite after Ins", join({text("abc"), {home, ins}, text("XY")}), "XYc"},
      {"overwrite appends at the end", join({text("ab"), {ins}, text("cd")}), "abcd"},
      {"Ins twice inserts again", join({text("abc"), {home, ins, ins}, text("X")}), "Xabc"},
      {"delete", join({text("abc"), {home, del}}), "bc"},
      {"delete at the end", join({text("abc"), {del}}), "abc"},
      {"backspace", join({text("abc"), {backspace}}), "ab"},
      {"backspace in the middle", join({text("abc"), {left, backspace}}), "ac"},
      {"backspace at the start", join({text("abc"), {home, backspace}}), "abc"},
      {"esc clears", join({text("abc"), {esc}, text("d")}), "d"},
      {"right stops at the end", join({text("ab"), {left, right, right, right}, text("c")}), "abc"},
      {"left stops at the start", join({text("ab"), {left, left, left}, text("c")}), "cab"},
      {"other keys do nothing", join({text("a"), {f1, tab}, text("b")}), "ab"},
      {"up recalls the newest", {up}, "dos"},
      {"up twice", {up, up}, "uno"},
      {"up stops at the oldest", {up, up, up}, "uno"},
      {"down goes back", {up, up, down}, "dos"},
      {"down returns to the draft", join({text("x"), {up, down}}), "x"},
      {"recalled lines can be edited", join({{up}, text("!")}), "dos!"},
      {"ctrl+a goes to the start", join({text("abc"), {ctrl_a}, text("Z")}), "Zabc"},
      {"ctrl+e goes to the end", join({text("abc"), {home, ctrl_e}, text("d")}), "abcd"},
      {"ctrl+u deletes before the cursor", join({text("coger llave"), {left, left, ctrl_u}}), "ve"},
      {"ctrl+u at the start", join({text("abc"), {home, ctrl_u}}), "abc"},
      {"ctrl+k deletes from the cursor",
       join({text("coger llave"), {word_left, ctrl_k}, text("X")}), "coger X"},
      {"ctrl+k at the end", join({text("abc"), {ctrl_k}, text("d")}), "abcd"},
      {"ctrl+w deletes the word before", join({text("coger la llave"), {ctrl_w}, text("X")}),
       "coger la X"},
      {"ctrl+w takes the blanks after the word too",
       join({text("coger la  "), {ctrl_w}, text("X")}), "coger X"},
      {"ctrl+w inside a word keeps its rest", join({text("coger llave"), {left, left, ctrl_w}}),
       "coger ve"},
      {"ctrl+w at the start", join({text("abc"), {home, ctrl_w}}), "abc"},
      {"ctrl+w keeps accented letters in the word",
       join({text("ir al pa\xA4uelo"), {ctrl_w}, text("X")}), "ir al X"},
      {"ctrl+left to the word's start",
       join({text("coger la llave"), {word_left, word_left}, text("X")}), "coger Xla llave"},
      {"ctrl+left from inside a word", join({text("coger"), {left, word_left}, text("X")}),
       "Xcoger"},
      {"ctrl+left stops at the start", join({text(" ab"), {word_left, word_left}, text("X")}),
       "X ab"},
      {"ctrl+right to the word's end",
       join({text("coger la llave"), {home, word_right, word_right}, text("X")}),
       "coger laX llave"},
      {"ctrl+right stops at the end",
       join({text("ab "), {home, word_right, word_right}, text("X")}), "ab X"},
      {"other control keys still do nothing", join({text("a"), {Key::Char(2)}, text("b")}), "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    TestFrontend frontend(screen);
    // A new history for each case, filled oldest first, so the first Up recalls "dos" and the
    // second "uno".
    LineHistory history;
    history.Add("uno");
    history.Add("dos");
    for (const Key& key : c.keys) frontend.Press(key);
    frontend.Press(Key::Char(keys::kEnter));
    EXPECT_EQ(ReadLine(screen, frontend, history), c.line);
    // The row must match the returned text, which also shows that characters left over from a
    // longer line, as after Esc, were blanked.
    EXPECT_EQ(screen.RowText(1), c.line);
    EXPECT_EQ(screen.cursor_row(), 2);
    EXPECT_FALSE(screen.cursor_visible());
  }
}

TEST_F(LineInputTest, LinesHoldAtMost255Characters) {
  frontend_.TypeLine(std::string(256, 'a'));
  EXPECT_EQ(Read(), std::string(255, 'a'));
  EXPECT_EQ(frontend_.beeps(), 1);
}

TEST_F(LineInputTest, LongLinesRunOnAndScrollTheWindow) {
  screen_.SetTextWindow(20, 24);
  screen_.MoveCursor(24, 1);
  writer_.Print(Text("> "));
  // With the two characters of the prompt this takes 80 + 80 + 2 cells. The line starts on the
  // window's last row, so its two wraps and the final Enter scroll three times, and its first part
  // ends up on row 21.
  const std::string line = std::string(78, 'a') + std::string(80, 'b') + "cc";
  frontend_.TypeLine(line);
  EXPECT_EQ(Read(), line);
  EXPECT_EQ(screen_.RowText(21), "> " + std::string(78, 'a'));
  EXPECT_EQ(screen_.RowText(22), std::string(80, 'b'));
  EXPECT_EQ(screen_.RowText(23), "cc");
  EXPECT_EQ(screen_.cursor_row(), 24);
  EXPECT_EQ(frontend_.transcript(),
            (std::vector<std::string>{"> " + std::string(78, 'a'), std::string(80, 'b'), "cc"}));
}

TEST_F(LineInputTest, ALineFillingItsRowLeavesNoEmptyRow) {
  writer_.Print(Text("> "));
  // 2 + 78 characters fill the 80 columns and leave a wrap pending. Enter has to use up that wrap
  // instead of adding a row of its own, or the cursor would be on row 3.
  frontend_.TypeLine(std::string(78, 'z'));
  Read();
  EXPECT_EQ(screen_.cursor_row(), 2);
  EXPECT_EQ(frontend_.transcript(), std::vector<std::string>{"> " + std::string(78, 'z')});
}

TEST_F(LineInputTest, ALineThatShrankAfterScrollingEndsInTheWindow) {
  screen_.SetTextWindow(24, 24);
  screen_.MoveCursor(24, 80);
  // One x fits in column 80 and the other 160 fill two rows, so in this one-row window the start
  // of the line scrolls out. After Esc the new text has to be placed inside the window, not on the
  // row above it to which the line's start has moved.
  frontend_.Type(std::string(161, 'x')).Press(Key::Char(keys::kEsc)).TypeLine("1");
  EXPECT_EQ(Read(), "1");
  EXPECT_EQ(screen_.cursor_row(), 24);
  EXPECT_EQ(screen_.cursor_column(), 1);
}

TEST_F(LineInputTest, EditingBackAcrossARowEnd) {
  // 80 letters fill row 1 and the last goes to row 2. The backspaces remove that one and the one
  // in column 80, leaving 79; the H in front makes 80 again, and row 2 must end up blank.
  frontend_.Type(std::string(81, 'q'));
  frontend_.Press(Key::Char(keys::kBackspace)).Press(Key::Char(keys::kBackspace));
  frontend_.Press(Key::Extended(keys::kHome)).Type("H").Press(Key::Char(keys::kEnter));
  EXPECT_EQ(Read(), "H" + std::string(79, 'q'));
  EXPECT_EQ(screen_.RowText(1), "H" + std::string(79, 'q'));
  EXPECT_EQ(screen_.RowText(2), "");
}

TEST_F(LineInputTest, ALineOnTheRowUnderTheWindowStaysOnIt) {
  screen_.MoveCursor(25, 70);
  // Columns 70 to 80 hold 11 characters. Row 25 lies outside the window, so the line does not run
  // on or scroll: B and C are refused with a beep each.
  frontend_.TypeLine("0123456789ABC");
  EXPECT_EQ(Read(), "0123456789A");
  EXPECT_EQ(screen_.RowText(25), std::string(69, ' ') + "0123456789A");
  EXPECT_EQ(frontend_.beeps(), 2);
}

TEST_F(LineInputTest, KeyReads) {
  frontend_.Press(Key::Char('a')).NoKey().PressExtended(keys::kUp).Press(Key::Char('b'));
  EXPECT_EQ(ReadKeyNow(screen_, frontend_), "a");
  EXPECT_EQ(ReadKeyNow(screen_, frontend_), "");
  // An extended key comes as two characters, a zero and its code. The length is given because a
  // plain literal would end at the zero.
  EXPECT_EQ(ReadKeyNow(screen_, frontend_), std::string("\0H", 2));
  EXPECT_EQ(WaitForKey(screen_, frontend_), Key::Char('b'));
  // Once the script is used up both calls throw, which keeps the end of input apart from having no
  // key yet.
  EXPECT_THROW(ReadKeyNow(screen_, frontend_), InputEnded);
  EXPECT_THROW(WaitForKey(screen_, frontend_), InputEnded);
}

// Edited key by key or given whole, a line reaches the screen once, after its prompt,
// and the front end is told each line it gave.
TEST_F(LineInputTest, ALineIsEchoedOnceHoweverItCame) {
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "given whole" : "edited");
    Screen screen;
    TestFrontend frontend(screen);
    frontend.set_whole_lines(whole);
    ConsoleWriter(screen).Print(Text("> "));
    // Edited, these take 5 + 1 and 300 + 1 waits, Enter included, so the 45 refused characters are
    // waited for too. Given whole, the long line must still be cut to 255.
    frontend.TypeLine("abrir").TypeLine(std::string(300, 'x'));
    EXPECT_EQ(ReadLine(screen, frontend, history_), Text("abrir"));
    EXPECT_EQ(frontend.Output(), "> abrir\n");
    EXPECT_EQ(ReadLine(screen, frontend, history_), Text(255, 'x'));
    EXPECT_EQ(frontend.lines_done(), (std::vector<Text>{"abrir", Text(255, 'x')}));
    // An edited line's keys are waited for as a line's; a whole line needs no key.
    EXPECT_EQ(frontend.waits().size(), whole ? 0u : 5u + 1u + 300u + 1u);
    for (const Awaited awaited : frontend.waits()) EXPECT_EQ(awaited, Awaited::kLine);
  }
}

// Ctrl+Z ends the line alone only where the reader asks for the undo keys and the
// front end has them; elsewhere it is a control character like any other.
TEST_F(LineInputTest, UndoKeysOnlyWhereAskedForAndHad) {
  const struct {
    bool had, asked;
    Text line;
  } cases[] = {
      {true, true, Text(1, keys::kCtrlZ)},
      {true, false, "ab"},
      {false, true, "ab"},
  };
  for (const auto& c : cases) {
    Screen screen;
    TestFrontend frontend(screen);
    frontend.set_undo_keys(c.had);
    // In the first case the read stops at Ctrl+Z and returns that character alone, without the "a"
    // before it. In the others Ctrl+Z adds nothing and the line goes on to "ab".
    frontend.Type("a").Press(Key::Char(keys::kCtrlZ)).TypeLine("b");
    EXPECT_EQ(ReadLine(screen, frontend, history_, c.asked), c.line) << c.had << c.asked;
  }
}

// F1 at the prompt shows the help over the screen, also as the key that leaves the
// scrollback; its key only takes the help away. Elsewhere F1 does nothing to the line.
TEST(ReadLineTest, FOneShowsTheHelpWhereThePromptHasIt) {
  const HelpMaker help = [] {
    return std::vector<HelpSection>{{"Teclas", {{"F1", "esta ayuda"}}}};
  };
  const struct {
    bool at_prompt;
    bool from_scrollback;
  } cases[] = {{true, false}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at_prompt << c.from_scrollback);
    Screen screen;
    TestFrontend frontend(screen);
    frontend.set_scrollback(true);
    LineHistory history;
    frontend.Type("ab");
    if (c.from_scrollback) frontend.PressExtended(keys::kPgUp);
    frontend.PressExtended(keys::kF1);
    // This x is the key that takes the help away, so it must not turn up in the line. Without the
    // help it would be typed, so it is left out there.
    if (c.at_prompt) frontend.Type("x");
    frontend.TypeLine("c");
    EXPECT_EQ(ReadLine(screen, frontend, history, false, c.at_prompt ? &help : nullptr),
              Text("abc"));
    EXPECT_EQ(frontend.last_view().has_value(), c.at_prompt);
    if (c.at_prompt) {
      // The section's title on row 3 shows that the last view was the help page and not the
      // scrollback.
      EXPECT_EQ(frontend.last_view()->RowText(3), "Teclas");
    }
  }
}

TEST(LineHistoryTest, KeepsDistinctNonEmptyLines) {
  LineHistory history;
  // The empty line is skipped, so the second "a" meets the first as the newest entry and is
  // dropped. The last "a" is kept because "b" stands between: a repeat is dropped only next to its
  // equal. Index 0 is the oldest.
  for (const char* line : {"a", "", "a", "b", "a"}) history.Add(line);
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history.at(0), "a");
  EXPECT_EQ(history.at(1), "b");
  EXPECT_EQ(history.at(2), "a");
}

}  // namespace
}  // namespace candil
