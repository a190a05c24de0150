#pragma once
// Finding a text in the scrollback, and the view's own line that says the scrollback is
// shown (and what its search found), for the front ends' shared scrollback loop
// (BrowseScrollback in console/over_screen.h).

#include <string>
#include <vector>

#include "console/screen.h"
#include "core/text.h"

namespace candil {

// One place of the searched text. `row` counts the rows of the scrollback's whole
// length: the rows that scrolled out, oldest first, then the text window's own; the
// column is 1-based.
struct ScrollbackMatch {
  int row = 0;
  int column = 1;
  int length = 0;
  bool operator==(const ScrollbackMatch&) const = default;
};

// Every place of `needle` (code page 437, as typed), oldest first, within one row each:
// letters match whatever their case, and an accented letter its plain one ("pagina"
// finds "Página", "AÑO" finds "año"); ñ stays a letter of its own, as Spanish has it.
// The window's last row is left out: the view's marker stands over it, and the line
// being typed stands on it.
std::vector<ScrollbackMatch> FindInScrollback(const Screen& live, const Text& needle);

// The offset (as ScrollbackView takes it) that shows the row of `match` on one of the
// rows the marker leaves free: `offset` itself when it does, else one that brings the
// row to the middle of the window, as far as the scrollback goes.
int OffsetShowing(const Screen& live, int offset, const ScrollbackMatch& match);

// The match to go to first: the newest at or above the lowest row that the view
// `offset` rows back shows, or else the oldest of them all. `matches` is not empty.
std::size_t FirstMatchFrom(const Screen& live, int offset,
                           const std::vector<ScrollbackMatch>& matches);

// Paints `match` in the view `offset` rows back (where it shows) in the highlight's
// colours: black on yellow on the text screen, yellow on the graphics screen.
void HighlightMatch(Screen& view, const Screen& live, int offset, const ScrollbackMatch& match);

// Candil's line over the bottom row of the view's text window, UTF-8: the first of
// `texts` that fits the row between its rules ("── text ──"), else the last one cut.
// White on blue on the text screen, yellow on the graphics screen.
void MarkScrollbackView(Screen& view, const std::vector<std::string>& texts_utf8);

}  // namespace candil
