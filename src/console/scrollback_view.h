#pragma once
// What a front end's scrollback shows: the screen with its text window turned back into
// the rows that scrolled out of it, as a copy, so that the game's screen stays as it is.

#include <optional>

#include "console/keys.h"
#include "console/screen.h"

namespace candil {

// How many rows the text window of `live` can be turned back.
int MostScrollback(const Screen& live);

// Where a scrollback `offset` rows back turns to on `key`: a page (the window's height
// less one row, kept for the eye) further back for PgUp, forward for PgDn, within
// 0..MostScrollback; nullopt for any other key, which ends the scrollback.
std::optional<int> TurnScrollback(const Screen& live, int offset, Key key);

// A copy of `live` whose text window shows the rows `offset` rows back (clamped to
// 0..MostScrollback): the rows that scrolled out, then the window's own; the rows
// outside the window (the title line) and a picture above it as they are, no cursor.
// On the graphics screen a row of the text screen shows its first 40 columns.
Screen ScrollbackView(const Screen& live, int offset);

}  // namespace candil
