/*
 * Builds the help as plain data, lays it out on a fresh Screen and shows that until a key.
 * HelpPage turns the sections into a flat list of rows, shortens the list to the room there is,
 * and only then paints it, so the painting needs no check of the height. ShowHelpPage passes the
 * page on as an overlay and does not write to the game's screen. Widths are counted after
 * conversion to code page 437, where one byte is one cell.
 */
#include "console/help_page.h"

#include <algorithm>

#include "console/cp437.h"
#include "core/own_messages.h"

namespace candil {
namespace {

constexpr int kTitleText = 15, kTitleBack = 1;  // Candil's own colours, as its notices
constexpr int kHeadingText = 14, kEntryText = 7, kKeysText = 15, kBack = 0;
constexpr int kKeysColumn = 3;

struct PageRow {
  std::string keys, what;  // a heading has no keys
  bool heading = false;
  bool blank = false;
};

// The column where the entries' texts begin: past the longest keys, within reason.
int WhatColumn(const std::vector<HelpSection>& sections) {
  std::size_t widest = 0;
  for (const HelpSection& section : sections) {
    for (const HelpEntry& entry : section.entries) {
      widest = std::max(widest, Utf8ToCp437(entry.keys).size());
    }
  }
  // Keys 22 cells wide put the texts at column 27; the cap keeps wider keys from pushing every
  // text past column 35.
  return kKeysColumn + static_cast<int>(std::min<std::size_t>(widest, 30)) + 2;
}

void PutAt(Screen& page, int row, int column, const std::string& utf8) {
  const Text text = Utf8ToCp437(utf8);
  // Text past the right edge is cut, not wrapped onto the next row; the colours are those the
  // caller set last.
  for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= page.columns(); ++i) {
    page.SetCell(row, column + static_cast<int>(i), static_cast<uint8_t>(text[i]));
  }
}

}  // namespace

std::vector<HelpSection> PromptKeysHelp(bool undo_keys) {
  // Short enough for the page to hold the "/" commands that may come, on 80 columns.
  HelpSection line{Tr("Keys at the prompt"), {}};
  line.entries.push_back({"F1", Tr("this help")});
  line.entries.push_back({Tr("PgUp, PgDn"), Tr("the text that went by; / in it finds a text")});
  line.entries.push_back({Tr("Up, Down"), Tr("the lines typed before")});
  line.entries.push_back({"Esc", Tr("clear the line")});
  line.entries.push_back({"Ctrl+A, Ctrl+E", Tr("to the start, to the end of the line")});
  line.entries.push_back(
      {"Ctrl+W, Ctrl+U, Ctrl+K", Tr("delete the word before, all before, all after")});
  if (undo_keys) line.entries.push_back({"Ctrl+Z, Ctrl+Y", Tr("take a turn back, play it again")});
  HelpSection window{Tr("In the window"), {}};
  window.entries.push_back({"F12", Tr("a screenshot of the screen")});
  window.entries.push_back({"Alt+Enter", Tr("full screen and back")});
  window.entries.push_back({Tr("Drag the mouse"), Tr("copy the text it goes over")});
  window.entries.push_back({Tr("Ctrl+V, Shift+Insert"), Tr("paste a line")});
  return {line, window};
}

Screen HelpPage(const std::vector<HelpSection>& sections) {
  std::vector<PageRow> rows;
  for (const HelpSection& section : sections) {
    if (!rows.empty()) rows.push_back(PageRow{"", "", false, true});
    rows.push_back(PageRow{"", section.heading, true, false});
    for (const HelpEntry& entry : section.entries) rows.push_back(PageRow{entry.keys, entry.what});
  }
  // The title takes the first row.
  const std::size_t room = Screen::kRows - 2;
  // Blank rows go from the top down, one at a time, until the rest fits; erase returns the row
  // after, so the iterator stays valid.
  for (auto blank = rows.begin(); rows.size() > room && blank != rows.end();) {
    blank = blank->blank ? rows.erase(blank) : blank + 1;
  }
  if (rows.size() > room) rows.resize(room);

  Screen page;
  page.SetColours(kTitleText, kTitleBack);
  const Text title = Utf8ToCp437(Tr("Candil's help: any key goes back to the game"));
  for (int column = 1; column <= page.columns(); ++column) page.SetCell(1, column, ' ');
  // A title 44 wide starts at column 19 of 80; one wider than the page starts at 1 and is cut.
  PutAt(page, 1, std::max(1, (page.columns() - static_cast<int>(title.size())) / 2 + 1),
        Cp437ToUtf8(title));
  const int what_column = WhatColumn(sections);
  // Row 2 stays empty under the title, which is why the room is kRows - 2.
  int row = 3;
  for (const PageRow& line : rows) {
    if (line.heading) {
      page.SetColours(kHeadingText, kBack);
      PutAt(page, row, 1, line.what);
    } else if (!line.blank) {
      page.SetColours(kKeysText, kBack);
      PutAt(page, row, kKeysColumn, line.keys);
      page.SetColours(kEntryText, kBack);
      // Keys 40 wide end at column 42, so their text starts at 44 instead of writing over them at
      // 35.
      const int keys_end = kKeysColumn + static_cast<int>(Utf8ToCp437(line.keys).size()) + 1;
      PutAt(page, row, std::max(what_column, keys_end), line.what);
    }
    ++row;
  }
  page.set_cursor_visible(false);
  return page;
}

bool ShowHelpPage(Voice& voice, const Screen& screen, const std::vector<HelpSection>& sections) {
  const Screen page = HelpPage(sections);
  // The overlay only points at `page`, which must outlive the wait.
  return voice.WaitKeyOver(screen, Overlay{&page, ""}).has_value();
}

}  // namespace candil
