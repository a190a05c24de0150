/*
 * Checks how a typed line is told apart as a command or as the game's own input, and how a
 * snapshot's name is judged and turned into a file stem. The three steps are separate:
 * ParseMetaLine hands over the rest of the line without judging it ("uno, dos" passes),
 * IsSnapshotName refuses what cannot be a name, and SnapshotFileStem gives the file's name. Names
 * arrive as code page bytes and become UTF-8 only in the stem.
 */
#include "progress/meta_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace candil {
namespace {

// The word must match whole, in either case, with blanks allowed before it; blanks around the name
// are dropped. A control key counts only when it is the whole line.
TEST(MetaCommandsTest, OnlyCandilsWordsAfterASlashAreTaken) {
  const struct {
    const char* line;
    // nullopt means that the line is left to the game.
    std::optional<MetaCommand> command;
    const char* name;
  } cases[] = {
      {"/deshacer", MetaCommand::kUndo, ""},
      {"/UNDO", MetaCommand::kUndo, ""},
      {"/Rehacer", MetaCommand::kRedo, ""},
      {"  /ayuda", MetaCommand::kHelp, ""},
      {"/help", MetaCommand::kHelp, ""},
      {"/guardar casa", MetaCommand::kSave, "casa"},
      {"/save   a-b_1  ", MetaCommand::kSave, "a-b_1"},
      {"/cargar", MetaCommand::kRestore, ""},
      {"/restore uno, dos", MetaCommand::kRestore, "uno, dos"},
      {"/borrar \xA4o\xA4o", MetaCommand::kDelete, "\xA4o\xA4o"},
      {"/DELETE uno", MetaCommand::kDelete, "uno"},
      {"/partidas", MetaCommand::kSaves, ""},
      {"/saves", MetaCommand::kSaves, ""},
      {"/deshacerlo", std::nullopt, ""},
      {"/xyzzy", std::nullopt, ""},
      {"/", std::nullopt, ""},
      {"deshacer", std::nullopt, ""},
      {"ir /deshacer", std::nullopt, ""},
      {"", std::nullopt, ""},
      {"\x1A", MetaCommand::kUndo, ""},  // Ctrl+Z, where the front end takes it
      {"\x19", MetaCommand::kRedo, ""},
      {"a\x1A", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<MetaLine> line = ParseMetaLine(c.line);
    // Stops the test when only one side has a value, so past the check below both can be
    // dereferenced.
    ASSERT_EQ(line.has_value(), c.command.has_value());
    if (!line) continue;
    EXPECT_EQ(line->command, *c.command);
    EXPECT_EQ(line->name, c.name);
  }
}

// The author's words are Candil's only with --author; for a player they are the game's.
TEST(MetaCommandsTest, TheAuthorsWordsAreTakenOnlyForTheAuthor) {
  const struct {
    const char* line;
    MetaCommand command;
    // All that follows the command, unsplit and in the case it was typed, handed over in the name
    // field.
    const char* words;
  } cases[] = {
      {"/ir 3", MetaCommand::kGoTo, "3"},
      {"/GOTO 3", MetaCommand::kGoTo, "3"},
      {"/poner PILA.G 3 7", MetaCommand::kSet, "PILA.G 3 7"},
      {"/set NOMBRE dos palabras", MetaCommand::kSet, "NOMBRE dos palabras"},
      {"/mover llave 2", MetaCommand::kMove, "llave 2"},
      {"/otravez", MetaCommand::kAgain, ""},
      {"/estado", MetaCommand::kState, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Without the second argument the author's words are refused, so a caller has to ask for them.
    EXPECT_FALSE(ParseMetaLine(c.line).has_value());
    const std::optional<MetaLine> line = ParseMetaLine(c.line, /*author=*/true);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->command, c.command);
    EXPECT_EQ(line->name, c.words);
  }
  // The author setting adds words; the ordinary ones keep working.
  EXPECT_EQ(ParseMetaLine("/deshacer", /*author=*/true)->command, MetaCommand::kUndo);
}

// A name has 1 to 32 characters: the string of 32 digits passes, the one of 33 does not. Some
// literals are split in two because a hex escape takes in every hex digit after it: "\xE1e" would
// be read as one number.
TEST(MetaCommandsTest, SnapshotNames) {
  const struct {
    const char* name;
    bool ok;
  } cases[] = {
      {"a", true},
      {"Casa-2_b", true},
      {"12345678901234567890123456789012", true},
      {"", false},
      {"123456789012345678901234567890123", false},
      {"../casa", false},
      {"dos palabras", false},
      {"ni\xA4o", true},  // niño
      {"\x90L\x82"
       "CTRICO",
       true},  // ÉLéCTRICO: any letter of the code page
      {"stra\xE1"
       "e",
       true},  // straße
      {"a.snapshot", false},
      {"\xADhola", false},  // ¡
      {"a\xCD"
       "b",
       false},  // a box-drawing line
      {"a/b", false},
      {"a\\b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSnapshotName(c.name), c.ok) << c.name;
}

// Lower case goes beyond ASCII: \xA5 and \xA4 both give ñ, so names that differ only in case share
// one file. The stem can be longer than the name: the four bytes of "\xA5o\xA4o" become six.
TEST(MetaCommandsTest, FileStemsAreTheLowerCaseUtf8OfTheName) {
  const struct {
    const char* name;
    const char* stem;
  } cases[] = {
      {"Uno-2_B", "uno-2_b"},
      {"\xA5o\xA4o", "ñoño"},
      {"\x90\x8E\x99\x9A\x80", "éäöüç"},
      {"stra\xE1"
       "e",
       "straße"},
  };
  for (const auto& c : cases) EXPECT_EQ(SnapshotFileStem(c.name), c.stem) << c.name;
}

}  // namespace
}  // namespace candil
