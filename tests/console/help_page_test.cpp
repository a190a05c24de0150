/*
 * Lays out help pages on a text screen and reads them back row by row, checking the column of
 * texts, what gives way when the sections are too long, and which keys the prompt's help lists.
 */
#include "console/help_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"

namespace candil {
namespace {

// The screen holds code page 437, so rows are converted before being compared with the UTF-8
// literals here.
std::string Row(const Screen& page, int row) { return Cp437ToUtf8(page.RowText(row)); }

TEST(HelpPageTest, SectionsUnderTheTitleWithTheirTextsInAColumn) {
  const Screen page = HelpPage({{"Teclas", {{"F1", "esta ayuda"}, {"RePág, AvPág", "lo leído"}}},
                                {"Más", {{"/guardar NOMBRE", "guarda"}}}});
  EXPECT_NE(Row(page, 1).find("Candil's help: any key goes back to the game"), std::string::npos);
  EXPECT_EQ(page.cell(1, 1).bg, 1);
  EXPECT_EQ(Row(page, 3), "Teclas");
  // The widest keys, "/guardar NOMBRE", have 15 characters; with 2 blanks before and 2 after,
  // every text starts in column 20.
  EXPECT_EQ(Row(page, 4), "  F1               esta ayuda");
  EXPECT_EQ(Row(page, 5), "  RePág, AvPág     lo leído");
  EXPECT_EQ(Row(page, 6), "");
  EXPECT_EQ(Row(page, 7), "Más");
  EXPECT_EQ(Row(page, 8), "  /guardar NOMBRE  guarda");
  EXPECT_FALSE(page.cursor_visible());
}

// More than the screen holds: the blank rows between sections go first, then the end.
TEST(HelpPageTest, ALongHelpGivesUpItsBlankRowsThenItsEnd) {
  std::vector<HelpSection> sections(3);
  for (int s = 0; s < 3; ++s) {
    sections[s].heading = "parte " + std::to_string(s);
    for (int e = 0; e < (s == 0 ? 7 : 6); ++e) {
      sections[s].entries.push_back({"k" + std::to_string(e), "x"});
    }
  }
  // Three headings, 19 entries and two blank rows make 24, while rows 3 to 25 hold 23. The first
  // blank row goes, so "parte 1" follows directly on row 11, and the second stays on row 18.
  const Screen fits = HelpPage(sections);  // 24 rows: one blank row must go
  EXPECT_EQ(Row(fits, 11), "parte 1");
  EXPECT_EQ(Row(fits, 18), "");
  EXPECT_EQ(Row(fits, 25), "  k5  x");
  // Now 22 entries and 3 headings need 25 rows even without blanks, so the last two entries are
  // lost and row 25 shows the seventh of this section.
  sections[2].entries.resize(9, {"k", "y"});
  const Screen cut = HelpPage(sections);
  EXPECT_EQ(Row(cut, 25), "  k   y");
}

TEST(HelpPageTest, TheUndoKeysOnlyWhereTheFrontEndHasThem) {
  for (const bool undo : {false, true}) {
    bool listed = false;
    for (const HelpSection& section : PromptKeysHelp(undo)) {
      for (const HelpEntry& entry : section.entries) listed |= entry.keys == "Ctrl+Z, Ctrl+Y";
    }
    EXPECT_EQ(listed, undo);
  }
}

}  // namespace
}  // namespace candil
