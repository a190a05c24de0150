/*
 * Feeds PlainFrontend from a string stream and compares what it writes, byte for byte, with what a
 * pipe or terminal should receive. Start builds the front end on the shared screen and must run
 * before Line, which reads through it; Print puts text on that same screen. A row is written out
 * when the cursor leaves it, when input is awaited or when the front end is destroyed, so the
 * moment at which out_ is compared matters.
 */
#include "frontends/plain/plain_frontend.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/console_writer.h"
#include "console/cp437.h"
#include "console/player_input.h"
#include "core/errors.h"

namespace candil {
namespace {

class PlainFrontendTest : public testing::Test {
 protected:
  void Start(const std::string& input, bool stdin_is_terminal = false,
             bool stdout_is_terminal = false) {
    in_.str(input);
    frontend_ =
        std::make_unique<PlainFrontend>(screen_, in_, out_, stdin_is_terminal, stdout_is_terminal);
  }
  // The screen holds code page 437, so the UTF-8 of the test source is converted first. With
  // kNothing the cursor stays on the row, as a prompt needs; kEnd finishes the row.
  void Print(const std::string& utf8, Separator separator = Separator::kNothing) {
    writer_.Print(Utf8ToCp437(utf8), separator);
  }
  Text Line() { return LineInput(screen_, *frontend_, history_); }

  Screen screen_;
  ConsoleWriter writer_{screen_};
  std::istringstream in_;
  std::ostringstream out_;
  LineHistory history_;
  // Declared last and so destroyed first: its destructor still writes to out_.
  std::unique_ptr<PlainFrontend> frontend_;
};

TEST_F(PlainFrontendTest, LinesAreEchoedAfterThePromptWhenStdinIsNoTerminal) {
  Start("coger llave\n\nfin");
  Print("Estás en la cueva.   ", Separator::kEnd);
  Print("> ");
  EXPECT_EQ(Line(), "coger llave");
  Print("> ");
  EXPECT_EQ(Line(), "");
  Print("> ");
  EXPECT_EQ(Line(), "fin");  // the last line needs no line end
  Print("> ");
  EXPECT_THROW(Line(), InputEnded);
  frontend_.reset();  // the end of the program writes what is owed
  // Blanks at a row's end are dropped, both the three after "cueva." and the one after the prompt
  // that got an empty answer. The last ">" is the prompt that met the end of input.
  EXPECT_EQ(out_.str(), "Estás en la cueva.\n> coger llave\n>\n> fin\n>\n");
}

TEST_F(PlainFrontendTest, ThePromptIsFlushedWhileInputIsAwaited) {
  Start("x");
  Print("Pulsa una tecla: ");
  EXPECT_EQ(WaitForKey(screen_, *frontend_), Key::Char('x'));
  // The prompt's final blank is held back until more text follows it on the row, as "ya" does
  // below.
  EXPECT_EQ(out_.str(), "Pulsa una tecla:");
  Print("ya", Separator::kEnd);
  EXPECT_EQ(out_.str(), "Pulsa una tecla: ya\n");
}

TEST_F(PlainFrontendTest, OnATerminalTheTypedLineIsNotWrittenAgain) {
  Start("abrir puerta\n", /*stdin_is_terminal=*/true);
  Print("> ");
  EXPECT_EQ(Line(), "abrir puerta");
  EXPECT_EQ(out_.str(), "> ");  // the terminal showed the line and its end itself
  // The screen does take the typed line, although out_ does not.
  EXPECT_EQ(screen_.RowText(1), "> abrir puerta");
  Print("Ya está abierta.", Separator::kEnd);
  EXPECT_EQ(out_.str(), "> Ya está abierta.\n");
}

TEST_F(PlainFrontendTest, Utf8IsTurnedIntoCodePage437AndBack) {
  Start("mañana ¿sí? €\r\nuno\r\n");
  Print("> ");
  // The literal is split because a hex escape takes in every hex digit after it: "\xA4ana" would
  // swallow the a. The euro sign has no place in code page 437 and becomes a question mark.
  EXPECT_EQ(Line(),
            "ma\xA4"
            "ana \xA8s\xA1? ?");
  Print("> ");
  EXPECT_EQ(Line(), "uno");
  EXPECT_EQ(out_.str(), "> mañana ¿sí? ?\n> uno\n");
}

TEST_F(PlainFrontendTest, KeysAreTheNextCharacters) {
  Start("a\nñ\r\nb");
  std::vector<Key> keys;
  while (const std::optional<Key> key = frontend_->PollKey(screen_)) keys.push_back(*key);
  // LF and CR LF each give a single Enter (13), and the two UTF-8 bytes of ñ give one key.
  EXPECT_EQ(keys, (std::vector<Key>{Key::Char('a'), Key::Char(13), Key::Char(0xA4), Key::Char(13),
                                    Key::Char('b')}));
  EXPECT_TRUE(frontend_->InputHasEnded());
  EXPECT_THROW(ReadKeyNow(screen_, *frontend_), InputEnded);
}

TEST_F(PlainFrontendTest, RowsAreWrittenAsTheCursorLeavesThem) {
  Start("");
  Print(std::string(100, 'a'));  // runs on over the row's end
  screen_.MoveCursor(10, 1);
  screen_.MoveCursor(12, 1);  // a row left with nothing on it is not written
  screen_.ShowGraphicsScreen();
  Print(std::string(45, 'g'), Separator::kEnd);
  Print("sin fin de línea");
  frontend_.reset();  // the end of the program writes what is owed
  // 100 letters fill one row of 80 and leave 20. The graphics screen has 40 columns, so 45 letters
  // split into 40 and 5.
  EXPECT_EQ(out_.str(), std::string(80, 'a') + "\n" + std::string(20, 'a') + "\n" +
                            std::string(40, 'g') + "\nggggg\nsin fin de línea\n");
}

TEST_F(PlainFrontendTest, LongEchoedLinesRunOnLikeThePrintedText) {
  const std::string line(100, 'z');
  Start(line + "\n");
  Print("> ");
  EXPECT_EQ(Line(), line);
  // The prompt takes 2 of the 80 columns, so 78 letters fit beside it and 22 run on.
  EXPECT_EQ(out_.str(), "> " + std::string(78, 'z') + "\n" + std::string(22, 'z') + "\n");
}

TEST_F(PlainFrontendTest, RedoFromStartStandsOnItsOwnLine) {
  Start("a, b\n\"a, b\"\n");
  Print("> ");
  EXPECT_EQ(Line(), "a, b");
  // The unquoted comma makes LineInput refuse the first line and read another. The prompt is not
  // repeated, since the test printed it and not LineInput.
  EXPECT_EQ(out_.str(), "> a, b\nRedo from start\n\"a, b\"\n");
}

TEST_F(PlainFrontendTest, APersonIsThereOnlyWithTwoTerminals) {
  for (const auto& [in_terminal, out_terminal, interactive] :
       std::vector<std::tuple<bool, bool, bool>>{
           {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}}) {
    Screen screen;
    std::istringstream in("s\n");
    std::ostringstream out;
    PlainFrontend frontend(screen, in, out, in_terminal, out_terminal);
    EXPECT_EQ(frontend.Interactive(), interactive);
    // The input holds a yes in each case, yet without two terminals the answer is no and the
    // question is not even written.
    EXPECT_EQ(frontend.Confirm(screen, "¿Ejecutar?"), interactive);
    EXPECT_EQ(out.str().empty(), !interactive);
  }
}

}  // namespace
}  // namespace candil

namespace candil {
namespace {

// At a terminal a key is read as a whole line, so that its Enter is no empty command.
TEST(KeyOfTypedLineTest, TheLinesFirstCharacterAKeysNameOrEnter) {
  // A key's name in braces gives that key; otherwise the first character counts and the rest of
  // the line is dropped.
  const struct {
    const char* typed;
    std::optional<Key> key;
  } cases[] = {
      {"", Key::Char(keys::kEnter)},
      {"s", Key::Char('s')},
      {"sí, claro", Key::Char('s')},
      {"ñ", Key::Char(0xA4)},  // code page 437
      {"{Esc}", Key::Char(keys::kEsc)},
      {"{F1}", Key::Extended(keys::kF1)},
      {"{Up}", Key::Extended(keys::kUp)},
      {"{nada}", Key::Char('{')},  // no key's name: its first character
      {"{}", Key::Char('{')},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyOfTypedLine(c.typed), c.key) << c.typed;
}

}  // namespace
}  // namespace candil
