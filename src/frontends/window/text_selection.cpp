/*
 * Turns a drag into a run of cells in reading order, for copying as text or for highlighting.
 * First and Last sort the anchor and the moving end, so a drag upwards works like one downwards;
 * Text and Highlight then walk the same rows and columns.
 */
#include "frontends/window/text_selection.h"

#include <algorithm>

#include "console/cp437.h"
#include "core/text.h"

namespace candil {

namespace {

bool Before(CellPoint a, CellPoint b) {
  return a.row < b.row || (a.row == b.row && a.column < b.column);
}

}  // namespace

CellPoint TextSelection::First() const { return Before(point_, anchor_) ? point_ : anchor_; }
CellPoint TextSelection::Last() const { return Before(point_, anchor_) ? anchor_ : point_; }

std::string TextSelection::Text(const Screen& screen) const {
  if (empty()) return {};
  const CellPoint first = First(), last = Last();
  std::string text;
  for (int row = first.row; row <= last.row; ++row) {
    // On 80 columns, a drag from row 3, column 10 up to row 2, column 70 takes columns 70 to 80,
    // then 1 to 10.
    const int from = row == first.row ? first.column : 1;
    const int to = row == last.row ? std::min(last.column, screen.columns()) : screen.columns();
    candil::Text part;
    for (int column = from; column <= to; ++column) {
      part += static_cast<char>(screen.cell(row, column).ch);
    }
    text += Cp437ToUtf8(TrimRight(part), /*keep_controls=*/false);
    if (row < last.row) text += '\n';
  }
  return text;
}

void TextSelection::Highlight(Screen& shown) const {
  if (!active()) return;
  const CellPoint first = First(), last = Last();
  for (int row = first.row; row <= last.row; ++row) {
    const int from = row == first.row ? first.column : 1;
    const int to = row == last.row ? std::min(last.column, shown.columns()) : shown.columns();
    for (int column = from; column <= to; ++column) {
      const Cell cell = shown.cell(row, column);
      if (shown.kind() == ScreenKind::kText) {
        // The & 15 drops the foreground's blink bit, so selected cells show steadily.
        shown.SetColours(cell.bg & 15, cell.fg & 15);
      } else {
        shown.SetForeground(15);
      }
      shown.SetCell(row, column, cell.ch);
    }
  }
}

}  // namespace candil
