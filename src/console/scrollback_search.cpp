/*
 * Searches the scrolled-out rows and the live window as one run of rows numbered from the oldest,
 * then helps a view show what was found. FindInScrollback yields matches in row order, which
 * FirstMatchFrom relies on to choose one by walking from the back. OffsetShowing then gives an
 * offset at which its row is visible, and HighlightMatch needs that same offset to paint it.
 * MarkScrollbackView writes a message over the window's bottom row.
 */
#include "console/scrollback_search.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/scrollback_view.h"

namespace candil {
namespace {

constexpr uint8_t kRule = 0xC4;  // the box-drawing line of code page 437
constexpr uint8_t kHighlightText = 0, kHighlightBack = 14, kGraphicsHighlight = 14;
constexpr uint8_t kMarkerText = 15, kMarkerBack = 1, kGraphicsMarker = 14;

// A character as the search compares it: lower case, an accented letter as its plain
// letter, but ñ as ñ.
char32_t Folded(uint8_t byte) {
  const char32_t c = Cp437ToUnicode(byte);
  if (c >= U'A' && c <= U'Z') return c + (U'a' - U'A');
  if (c < 0xC0 || c > 0xFF) return c;
  // The capitals here stand 0x20 below their small letters, so one set of ranges serves both: É
  // (0xC9) becomes 0xE9, then e.
  const char32_t lower = c < 0xE0 ? c + 0x20 : c;
  if (lower == 0xF1) return lower;  // ñ
  if (lower >= 0xE0 && lower <= 0xE5) return U'a';
  if (lower == 0xE7) return U'c';
  if (lower >= 0xE8 && lower <= 0xEB) return U'e';
  if (lower >= 0xEC && lower <= 0xEF) return U'i';
  if ((lower >= 0xF2 && lower <= 0xF6) || lower == 0xF8) return U'o';
  if (lower >= 0xF9 && lower <= 0xFC) return U'u';
  if (lower == 0xFD || lower == 0xFF) return U'y';
  return c;
}

int History(const Screen& live) { return static_cast<int>(live.scrolled_rows().size()); }
int WindowHeight(const Screen& live) { return live.window_bottom() - live.window_top() + 1; }

// The cells of row `row` of the scrollback's whole length.
struct RowCells {
  // Borrowed from the live screen, so not to be kept across a change to that screen.
  const Cell* cells;
  int columns;
};
RowCells CellsOf(const Screen& live, int row) {
  const int history = History(live);
  if (row < history) {
    const Screen::ScrolledRow& kept = live.scrolled_rows()[static_cast<std::size_t>(row)];
    return {kept.cells.data(), kept.columns};
  }
  // Live rows follow the history: with 100 rows kept and the window's top at 2, row 100 is screen
  // row 2.
  return {&live.cell(live.window_top() + row - history, 1), live.columns()};
}

// Where row `row` stands in the view `offset` rows back, 0 for the window's top row;
// outside 0..height-2 it is not shown, or hidden under the marker.
int ViewIndex(const Screen& live, int offset, int row) { return row - History(live) + offset; }

}  // namespace

std::vector<ScrollbackMatch> FindInScrollback(const Screen& live, const Text& needle) {
  std::vector<ScrollbackMatch> found;
  if (needle.empty()) return found;
  std::u32string wanted;
  for (char c : needle) wanted += Folded(static_cast<uint8_t>(c));
  const int length = static_cast<int>(wanted.size());
  const int rows = History(live) + WindowHeight(live) - 1;
  for (int row = 0; row < rows; ++row) {
    const RowCells cells = CellsOf(live, row);
    for (int start = 0; start + length <= cells.columns; ++start) {
      int i = 0;
      while (i < length && Folded(cells.cells[start + i].ch) == wanted[i]) ++i;
      if (i == length) {
        found.push_back(ScrollbackMatch{row, start + 1, length});
        // Goes on after the match, so matches never overlap: "aa" in "aaaa" is found at columns 1
        // and 3.
        start += length - 1;
      }
    }
  }
  return found;
}

int OffsetShowing(const Screen& live, int offset, const ScrollbackMatch& match) {
  const int shown = ViewIndex(live, offset, match.row);
  const int free_rows = WindowHeight(live) - 1;
  if (shown >= 0 && shown < free_rows) return offset;
  // ViewIndex solved for the offset that puts the row at free_rows / 2. With 100 rows of history
  // and 23 free, row 40 gives 11 + 100 - 40 = 71; row 120 gives -9, clamped to 0, where it shows
  // at index 20.
  return std::clamp(free_rows / 2 + History(live) - match.row, 0, MostScrollback(live));
}

std::size_t FirstMatchFrom(const Screen& live, int offset,
                           const std::vector<ScrollbackMatch>& matches) {
  const int lowest_shown = History(live) - offset + WindowHeight(live) - 2;
  for (std::size_t i = matches.size(); i-- > 0;) {
    if (matches[i].row <= lowest_shown) return i;
  }
  return 0;
}

void HighlightMatch(Screen& view, const Screen& live, int offset, const ScrollbackMatch& match) {
  const int shown = ViewIndex(live, offset, match.row);
  if (shown < 0 || shown >= WindowHeight(live) - 1) return;
  const int row = live.window_top() + shown;
  const bool text = view.kind() == ScreenKind::kText;
  // A row kept from the text screen can be wider than a 40-column view, so the match is cut at the
  // view's edge.
  const int last = std::min(match.column + match.length - 1, view.columns());
  for (int column = match.column; column <= last; ++column) {
    const uint8_t ch = view.cell(row, column).ch;
    if (text) {
      view.SetColours(kHighlightText, kHighlightBack);
    } else {
      view.SetForeground(kGraphicsHighlight);
    }
    view.SetCell(row, column, ch);
  }
}

void MarkScrollbackView(Screen& view, const std::vector<std::string>& texts_utf8) {
  const int columns = view.columns();
  Text said;
  for (const std::string& text : texts_utf8) {
    said = Utf8ToCp437(text);
    // Two rule characters and a blank at either side at the least.
    if (static_cast<int>(said.size()) + 6 <= columns) break;
  }
  // When no text fits, `said` still holds the last one; the cut leaves room for its two blanks.
  if (static_cast<int>(said.size()) + 2 > columns) said.resize(std::max(0, columns - 2));
  const int left = (columns - static_cast<int>(said.size()) - 2) / 2;
  Text row(static_cast<std::size_t>(columns), static_cast<char>(kRule));
  // Replaces as many characters as it puts in, so the row stays `columns` long: 20 characters in
  // 80 columns start at index 29 with their blanks, leaving 29 rules on either side.
  row.replace(static_cast<std::size_t>(left), said.size() + 2, " " + said + " ");
  if (view.kind() == ScreenKind::kText) {
    view.SetColours(kMarkerText, kMarkerBack);
  } else {
    view.SetForeground(kGraphicsMarker);
  }
  for (int column = 1; column <= columns; ++column) {
    view.SetCell(view.window_bottom(), column, static_cast<uint8_t>(row[column - 1]));
  }
}

}  // namespace candil
