/*
 * Checks the commands that compare the player's typed line with texts, vocabulary rows or a word
 * list, and the key menu that jumps by a waiting key. The fixture fills the noun and verb tables,
 * and a test then sets the script, the typed line or key, and the argument fields directly before
 * it calls the handler. A handler's answer shows in where it leaves the script reader: past the
 * label after a jump, or at the next unread item without one. The matching commands also set
 * TurnOutcome to 1 on a match, while the key menu leaves it alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "core/errors.h"
#include "handler_fixture.h"
#include "script/commands.h"
#include "support/case_name.h"
#include "support/error_code_of.h"

namespace candil {
namespace {

using testing::CodeOf;

// Noun rows: 1 LLAVE..., 2 LINTER (from LINTERNA) with a lower-case entry, 3 LLAVE and
// three empty synonyms, 4 PUERTA... Verb rows: 1 COGE TOMA AGAR PILL, 2 IR ANDA CAMI
// VETE, 3 ABRE and three empty synonyms.
class MatchingTest : public testing::HandlerTest {
 protected:
  // Fills exactly the four noun rows and three verb rows that the bare world creates, so noun row
  // 5 and verb row 4 are the first ones past the end. The range cases below depend on those sizes.
  MatchingTest() {
    SetNouns(1, {"LLAVE", "LLAVIN", "CERROJO", "PESTILLO"});
    SetNouns(2, {"LINTERNA", "LAMPARA", "farol", "CANDIL"});
    // An empty entry matches whatever was typed. Empty entries are kept to row 3 of each table, so
    // that a case on another row cannot match through one by accident.
    SetNouns(3, {"LLAVE", "", "", ""});
    SetNouns(4, {"PUERTA", "PORTON", "VERJA", "CANCEL"});
    SetVerbs(1, {"COGER", "TOMAR", "AGARRAR", "PILLAR"});
    SetVerbs(2, {"IR", "ANDAR", "CAMINAR", "VETE"});
    SetVerbs(3, {"ABRE", "", "", ""});
  }
};

using Handler = void (*)(Game&);

// The helpers below fill this by position, so a change in the order of the fields must be made in
// all of them too.
struct MatchCase {
  const char* command;  // for the message only
  Handler handler;
  const char* text;  // ArgText
  // Which row this holds depends on the command: the noun row for PREGUNTAx, **.PREGUNTAx and
  // xPREGUNTA-, but the verb row for xPREGUNTA+.
  Number number;     // ArgNumber
  // The verb row for PREGUNTAx and PREGUNTAx.**.
  Number number2;    // ArgNumber2
  const char* line;  // as typed
  bool matches;
};

// Also the case's name in ctest: UTF-8, since raw code page 437 bytes are not text
// and came out differently from build to build.
std::ostream& operator<<(std::ostream& out, const MatchCase& c) {
  return out << c.command << " \"" << Cp437ToUtf8(c.text) << "\" " << c.number << " " << c.number2
             << " on \"" << Cp437ToUtf8(c.line) << "\"";
}

// GoogleTest builds a new fixture for every case, so the tables and the reader start afresh and no
// case sees what another one left.
class MatchCaseTest : public MatchingTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchCaseTest, MatchesAndJumpsOrGoesOn) {
  const MatchCase& c = GetParam();
  // The label comes first in the script, so the next item tells the two results apart: after a
  // jump it is "after", without one it is still ".L.".
  Script({".L.", "after"});
  Line(c.line);
  game().args.ArgText = c.text;
  game().args.ArgNumber = c.number;
  game().args.ArgNumber2 = c.number2;
  game().args.ArgLabel = "L";
  // Cleared first, so that a 1 afterwards can only come from the handler.
  game().world.TurnOutcome = 0;
  c.handler(game());
  EXPECT_EQ(JumpedTo() == ".L.", c.matches);
  EXPECT_EQ(game().world.TurnOutcome, c.matches ? 1 : 0);
  EXPECT_EQ(NextItem(), c.matches ? "after" : ".L.");
}

MatchCase Ask(const char* text, const char* line, bool matches) {
  return {"PREGUNTA", CommandAsk, text, 0, 0, line, matches};
}
MatchCase Prefix(const char* text, const char* line, bool matches) {
  return {"PREGUNTA.**", CommandAskPrefix, text, 0, 0, line, matches};
}
MatchCase Suffix(const char* text, const char* line, bool matches) {
  return {"**.PREGUNTA", CommandAskSuffix, text, 0, 0, line, matches};
}
// Takes the noun row before the verb row, the reverse of the order in which the words are typed.
MatchCase Vocabulary(Number noun, Number verb, const char* line, bool matches) {
  return {"PREGUNTAx", CommandAskVocabulary, "", noun, verb, line, matches};
}
// The noun row stays 0, which is outside the table, so a match shows that only the verb row
// counts.
MatchCase VerbPrefix(Number verb, const char* line, bool matches) {
  return {"PREGUNTAx.**", CommandAskVerbPrefix, "", 0, verb, line, matches};
}
// The verb row stays 0 here, so a match shows that only the noun row counts.
MatchCase NounSuffix(Number noun, const char* line, bool matches) {
  return {"**.PREGUNTAx", CommandAskNounSuffix, "", noun, 0, line, matches};
}
// The verb row goes into ArgNumber, not ArgNumber2 as in the two helpers for PREGUNTAx and
// PREGUNTAx.**.
MatchCase VerbWord(Number verb, const char* text, const char* line, bool matches) {
  return {"xPREGUNTA+", CommandAskVerbWord, text, verb, 0, line, matches};
}
MatchCase WordNoun(const char* text, Number noun, const char* line, bool matches) {
  return {"xPREGUNTA-", CommandAskWordNoun, text, noun, 0, line, matches};
}

// The whole line must be equal, so a trailing blank is enough to refuse "MIRAR ". Only the typed
// line is upper-cased: a script text of "mirar" is compared as it stands with "MIRAR" and fails.
// In the last two cases the letter after the hex escape must not be a hex digit, or the compiler
// would take it as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    WholeLine, MatchCaseTest,
    ::testing::Values(Ask("MIRAR", "mirar", true), Ask("MIRAR", "MIRAR ", false),
                      Ask("MIRAR", "mirar al norte", false), Ask("mirar", "mirar", false),
                      Ask("", "", true), Ask("", "x", false),
                      // Only a..z are upper-cased: ñ (0xA4) stays as typed.
                      Ask("A\xA4O", "a\xA4o", true), Ask("A\xA5O", "a\xA4o", false)),
    testing::CaseName<MatchCase>);

// The line is cut at its first blank, and the head keeps that blank: "coger la llave" gives "COGER
// " and "LA LLAVE". So "COGER" without the blank never equals a head, and "LLAVE" is not the tail
// of that line. A line with no blank has an empty head and is all tail, which is why "" matches
// "coger" as a prefix and "LLAVE" matches "llave" as a suffix.
INSTANTIATE_TEST_SUITE_P(
    HeadsAndTails, MatchCaseTest,
    ::testing::Values(Prefix("COGER ", "coger llave", true),
                      Prefix("COGER ", "coger la llave", true), Prefix("COGER ", "coger", false),
                      Prefix("COGER", "coger llave", false), Prefix("", "coger", true),
                      Prefix("", "coger llave", false), Suffix("LLAVE", "coger llave", true),
                      Suffix("LLAVE", "llave", true), Suffix("LLAVE", "coger la llave", false),
                      Suffix("LA LLAVE", "coger la llave", true), Suffix("", "coger ", true)),
    testing::CaseName<MatchCase>);

// The verb is sought in the first four characters, so "cogerlo" counts as COGE and "irse" contains
// IR. The noun is sought in six characters after the first blank, or after an article of two to
// four letters: in "coge unas llaves" the blank is character 5 and the noun starts at 11. Six
// characters are also why "linternita" matches LINTER. A row number is rounded, 1.5 giving row 2,
// and a row outside its table matches nothing.
INSTANTIATE_TEST_SUITE_P(
    VocabularyPairs, MatchCaseTest,
    ::testing::Values(
        Vocabulary(1, 1, "coger llave", true), Vocabulary(1, 1, "tomad la llave", true),
        Vocabulary(1, 1, "coge unas llaves", true),  // noun chunk from b + 6
        Vocabulary(1, 1, "cogerlo llave", true), Vocabulary(1, 1, "pillar el cerrojo", true),
        Vocabulary(1, 1, "coger", false),  // no blank
        Vocabulary(1, 1, "coge las llaves", true), Vocabulary(2, 1, "coge del farol", true),
        Vocabulary(1, 1, "coge a llave", false),       // one letter is no article
        Vocabulary(1, 1, "coge alguna llave", false),  // nor are five
        Vocabulary(1, 1, "deja llave", false), Vocabulary(2, 1, "coger linterna", true),
        Vocabulary(2, 1, "coger linternita", true),
        Vocabulary(2, 1, "coge el farol", true),         // entries are upper-cased
        Vocabulary(3, 1, "coger cualquier cosa", true),  // an empty noun
        Vocabulary(1, 3, "mira llave", true),            // an empty verb
        Vocabulary(1, 2, "irse llave", true), Vocabulary(1, 1.5f, "anda llave", true),  // row 2
        Vocabulary(0, 1, "coger llave", false), Vocabulary(5, 1, "coger llave", false),
        Vocabulary(1, 4, "coger llave", false), Vocabulary(1, -1, "coger llave", false)),
    testing::CaseName<MatchCase>);

// Unlike PREGUNTAx, the noun form skips no article: "coger la llave" offers "LA LLA", which does
// not contain LLAVE. Without a blank it looks from the start of the line, so "llave" alone
// matches. The verb form needs no blank either, but "cog" is too short to contain COGE.
INSTANTIATE_TEST_SUITE_P(
    VocabularyAlone, MatchCaseTest,
    ::testing::Values(VerbPrefix(1, "coger", true), VerbPrefix(1, "toma la llave", true),
                      VerbPrefix(1, "deja", false), VerbPrefix(1, "cog", false),
                      VerbPrefix(3, "xyz", true), VerbPrefix(2, "irse", true),
                      VerbPrefix(0, "coger", false), NounSuffix(1, "coger llave", true),
                      NounSuffix(1, "llave", true), NounSuffix(1, "coger la llave", false),
                      NounSuffix(2, "mira linternas", true), NounSuffix(9, "coger llave", false)),
    testing::CaseName<MatchCase>);

// With a verb row, the word is upper-cased and compared with as many characters after the blank as
// it has itself: "lla" meets "LLA" and matches, while "LLAVE" meets "LA LL" and does not. With a
// noun row, the word must be everything before the blank, so neither "abri" nor "abrirla" will do
// for "abrir", and no article is skipped before the noun.
INSTANTIATE_TEST_SUITE_P(
    VocabularyAndWord, MatchCaseTest,
    ::testing::Values(
        VerbWord(1, "llave", "coger llave", true), VerbWord(1, "LLAVE", "coger la llave", false),
        VerbWord(1, "la llave", "coger la llave", true), VerbWord(1, "lla", "coger llave", true),
        VerbWord(1, "coge", "coge", true),  // no blank: the chunk from 1
        VerbWord(2, "a", "ir a", true),     // the word is the line's last character
        VerbWord(1, "llave", "deja llave", false), VerbWord(9, "llave", "coger llave", false),
        WordNoun("abrir", 4, "abrir puerta", true), WordNoun("abrir", 4, "abrir portones", true),
        WordNoun("abrir", 4, "abrirla puerta", false),
        WordNoun("abrir", 4, "abrir la puerta", false), WordNoun("abrir", 4, "abrir", false),
        WordNoun("abri", 4, "abrir puerta", false), WordNoun("abrir", 0, "abrir puerta", false)),
    testing::CaseName<MatchCase>);

// The head replaces ArgText whether or not the noun matches: "coger la llave" and row 0 both fail,
// yet leave "COGER ". A line without a blank leaves it empty, so the earlier "antes" is gone in
// that case too.
TEST_F(MatchingTest, NounSuffixLeavesTheHeadInArgText) {
  struct Case {
    const char* line;
    Number row;
    const char* head;
  };
  for (Case c : {Case{"coger llave", 1, "COGER "}, Case{"llave", 1, ""},
                 Case{"coger la llave", 1, "COGER "}, Case{"coger llave", 0, "COGER "}}) {
    Script({".L.", "after"});
    Line(c.line);
    game().args.ArgText = "antes";
    game().args.ArgNumber = c.row;
    game().args.ArgLabel = "L";
    CommandAskNounSuffix(game());
    EXPECT_EQ(game().args.ArgText, c.head) << c.line;
  }
}

// The word is compared in capitals, but ArgText itself must keep its small letters.
TEST_F(MatchingTest, WordFormsLeaveArgTextAsWritten) {
  Script({".L.", "after"});
  Line("coger llave");
  game().args.ArgText = "llave";
  game().args.ArgNumber = 1;
  game().args.ArgLabel = "L";
  CommandAskVerbWord(game());
  EXPECT_EQ(JumpedTo(), ".L.");
  EXPECT_EQ(game().args.ArgText, "llave");
}

// With the fixture's tables these same arguments would match for the first three handlers, so it
// is the missing rows that refuse here, without an error.
TEST_F(MatchingTest, TablesNeverCreatedMatchNothing) {
  game().world.NounTable = IndexedTable<VocabularyRow>();
  game().world.VerbTable = IndexedTable<VocabularyRow>();
  for (Handler handler : {CommandAskVocabulary, CommandAskVerbPrefix, CommandAskNounSuffix,
                          CommandAskVerbWord, CommandAskWordNoun}) {
    Script({".L.", "after"});
    Line("coger llave");
    game().args.ArgText = "";
    game().args.ArgNumber = 1;
    game().args.ArgNumber2 = 1;
    game().args.ArgLabel = "L";
    handler(game());
    EXPECT_EQ(JumpedTo(), "");
    EXPECT_EQ(game().world.TurnOutcome, 0);
  }
}

// --- lPREGUNTA ------------------------------------------------------------------------

struct WordListCase {
  std::vector<std::string> items;  // count, words, label as the script gives them
  const char* line;
  bool matches;
  const char* next;  // the item read after the command
};

class WordListTest : public MatchingTest, public ::testing::WithParamInterface<WordListCase> {};

// The command reads its own count, words and label from the script, so the items of the case come
// first and the marker for the jump is added behind them.
TEST_P(WordListTest, FindsTheWordsInOrder) {
  const WordListCase& c = GetParam();
  std::vector<std::string> script = c.items;
  script.insert(script.end(), {".L.", "after"});
  Script(script);
  Line(c.line);
  // Left by earlier commands: a count outside 1..5 must not test them.
  game().args.ArgText = "DAR";
  game().args.ArgLabel = "L";
  game().world.TurnOutcome = 0;
  CommandAskWordList(game());
  EXPECT_EQ(JumpedTo() == ".L.", c.matches);
  EXPECT_EQ(game().world.TurnOutcome, c.matches ? 1 : 0);
  EXPECT_EQ(NextItem(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, WordListTest,
    ::testing::Values(WordListCase{{"2", "DAR", "PAN", "L"}, "dar el pan", true, "after"},
                      WordListCase{{"2", "DAR", "PAN", "L"}, "darle pan", true, "after"},
                      WordListCase{{"2", "DAR", "PAN", "L"}, "pan dar", false, ".L."},
                      WordListCase{{"1", "LLAVE", "L"}, "coge el llavero", true, "after"},
                      WordListCase{{"2", "LLAVE", "LLAVE", "L"}, "coge llave", true, "after"},
                      // Each search starts where the previous word begins.
                      WordListCase{{"3", "A", "B", "A", "L"}, "ab", false, ".L."},
                      WordListCase{{"3", "A", "B", "A", "L"}, "aba", true, "after"},
                      WordListCase{{"2", "\"\"", "PAN", "L"}, "dar pan", true, "after"},
                      WordListCase{{"1", "\"\"", "L"}, "", false, ".L."},
                      WordListCase{{"2", "dar", "pan", "L"}, "dar pan", false, ".L."},
                      WordListCase{{"5", "A", "B", "C", "D", "E", "L"}, "a b c d e", true, "after"},
                      WordListCase{{"2.5", "DAR", "PAN", "L"}, "dar pan", true, "after"},
                      // Outside 1..5: nothing more is read and nothing is tested.
                      WordListCase{{"0"}, "dar", false, ".L."},
                      WordListCase{{"6"}, "dar", false, ".L."},
                      WordListCase{{"-1"}, "dar", false, ".L."}));

// The first word goes to ArgText and the rest to ArgWord from index 0. Z is not in the line, so
// the second command could not jump if it still tested what the first one left there.
TEST_F(MatchingTest, EarlierLongerWordListsDoNotCount) {
  Script({"3", "X", "Y", "Z", "M", "2", "DAR", "PAN", "L", ".L.", "after"});
  Line("dar el pan");
  CommandAskWordList(game());
  EXPECT_EQ(JumpedTo(), "");
  CommandAskWordList(game());
  EXPECT_EQ(JumpedTo(), ".L.");
  EXPECT_EQ(game().args.ArgText, "DAR");
  EXPECT_EQ(game().args.ArgWord[0], "PAN");
  EXPECT_EQ(game().args.ArgWord[1], "Z");  // left from the longer list, and not tested
  EXPECT_EQ(game().args.ArgNumber, 2);
}

// --- t-tPREGUNTA ----------------------------------------------------------------------

struct KeyMenuCase {
  const char* name;
  std::optional<Key> key;
  Number count;
  const char* jumped;  // "" when no jump
  const char* next;
};

class KeyMenuTest : public MatchingTest, public ::testing::WithParamInterface<KeyMenuCase> {};

// The item after each label differs, which shows the pair that was chosen. The number of pairs is
// passed in ArgCount and is not part of the script.
TEST_P(KeyMenuTest, JumpsByTheWaitingKey) {
  const KeyMenuCase& c = GetParam();
  Script({"13",      "ENTER", "27",    "ESC", "97",    "MIN", "65",    "MAY", "0",      "CERO",
          ".ENTER.", "e",     ".ESC.", "x",   ".MIN.", "m",   ".MAY.", "M",   ".CERO.", "0"});
  if (c.key) keys().Press(*c.key);
  keys().Press(Key::Char('z'));  // a second key stays waiting
  game().args.ArgCount = c.count;
  game().world.TurnOutcome = 0;
  CommandKeyMenu(game());
  EXPECT_EQ(JumpedTo(), c.jumped);
  EXPECT_EQ(NextItem(), c.next);
  EXPECT_EQ(game().world.TurnOutcome, 0);
  ASSERT_EQ(keys().pending(), c.key ? 1u : 0u);  // one key taken, whatever followed
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMenuTest,
    ::testing::Values(KeyMenuCase{"Escape", Key::Char(27), 5, ".ESC.", "x"},
                      KeyMenuCase{"Enter", Key::Char(13), 5, ".ENTER.", "e"},
                      KeyMenuCase{"CapitalLetter", Key::Char('A'), 5, ".MAY.", "M"},
                      KeyMenuCase{"SmallLetter", Key::Char('a'), 5, ".MIN.", "m"},
                      KeyMenuCase{"KeyOfAPairNotRead", Key::Char('A'), 2, "", "97"},
                      KeyMenuCase{"UnlistedKeyReadsEveryPair", Key::Char('q'), 5, "", ".ENTER."},
                      KeyMenuCase{"ExtendedKeyIsNoCharacter", Key::Extended(72), 5, "", ".ENTER."},
                      KeyMenuCase{"CountZeroReadsNoPair", Key::Char(13), 0, "", "13"},
                      KeyMenuCase{"NegativeCount", Key::Char(13), -3, "", "13"},
                      KeyMenuCase{"CountRounded", Key::Char(27), 1.5f, ".ESC.", "x"}),
    [](const ::testing::TestParamInfo<KeyMenuCase>& info) { return info.param.name; });

TEST_F(MatchingTest, KeyMenuWithoutAKeyReadsEveryPair) {
  Script({"13", "ENTER", "27", "ESC", "SIGUE"});
  game().args.ArgCount = 2;
  keys().NoKey().Type("z");  // no key now, and the input goes on
  CommandKeyMenu(game());
  EXPECT_EQ(JumpedTo(), "");
  EXPECT_EQ(NextItem(), "SIGUE");
  // The last pair read stays in the arguments even though no jump was made.
  EXPECT_EQ(game().args.ArgKey, 27);
  EXPECT_EQ(game().args.ArgLabel, "ESC");
}

// The code is checked even when no key is waiting. 255.5 fails because it rounds to 256, one above
// the highest character code.
TEST_F(MatchingTest, KeyCodeOutsideACharacterStops) {
  for (const char* code : {"256", "-1", "255.5"}) {
    Script({code, "X"});
    game().args.ArgCount = 1;
    keys().NoKey().Type("z");
    EXPECT_EQ(CodeOf([&] { CommandKeyMenu(game()); }), ErrorCode::kIllegalFunctionCall) << code;
  }
}

}  // namespace
}  // namespace candil
