/*
 * Builds the picture of a turned-back text window. TurnScrollback moves the offset by a page and
 * keeps it in range; ScrollbackView redraws the window's rows in a copy of the screen, taking them
 * from the scrolled rows and then from the live window.
 */
#include "console/scrollback_view.h"

#include <algorithm>

namespace candil {

int MostScrollback(const Screen& live) { return static_cast<int>(live.scrolled_rows().size()); }

std::optional<int> TurnScrollback(const Screen& live, int offset, Key key) {
  if (!key.extended() || (key.scan != keys::kPgUp && key.scan != keys::kPgDn)) {
    return std::nullopt;
  }
  // A window of rows 1..24 turns by 23; a window of one row still turns by 1.
  const int page = std::max(1, live.window_bottom() - live.window_top());
  return std::clamp(offset + (key.scan == keys::kPgUp ? page : -page), 0, MostScrollback(live));
}

Screen ScrollbackView(const Screen& live, int offset) {
  Screen view = live;
  view.set_listener(nullptr);
  view.set_cursor_visible(false);
  const auto& scrolled = live.scrolled_rows();
  const int history = static_cast<int>(scrolled.size());
  offset = std::clamp(offset, 0, history);
  if (offset == 0) return view;
  const bool text = live.kind() == ScreenKind::kText;
  const int top = live.window_top(), height = live.window_bottom() - top + 1;
  for (int i = 0; i < height; ++i) {
    // Row i of the window shows entry history - offset + i of the scrolled rows
    // followed by the window's own rows.
    const int index = history - offset + i;
    const Cell* cells = nullptr;
    int columns = 0;
    if (index < history) {
      cells = scrolled[static_cast<std::size_t>(index)].cells.data();
      columns = scrolled[static_cast<std::size_t>(index)].columns;
    } else {
      cells = &live.cell(top + index - history, 1);
      columns = live.columns();
    }
    for (int column = 1; column <= view.columns(); ++column) {
      const Cell cell = column <= columns ? cells[column - 1] : Cell{};
      // The graphics screen refuses a call with a background. On the text screen the masks bring
      // palette indices kept from graphics rows into the range it accepts.
      if (text) {
        view.SetColours(cell.fg & 31, cell.bg & 15);
      } else {
        view.SetForeground(cell.fg);
      }
      view.SetCell(top + i, column, cell.ch);
    }
  }
  return view;
}

}  // namespace candil
