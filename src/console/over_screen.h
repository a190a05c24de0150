#pragma once
// Candil's own waits over the game's screen, built on the one primitive of the seam for
// them (Voice::WaitKeyOver): a yes/no question, and the scrollback. The game's screen
// model is never touched.

#include <optional>
#include <string>

#include "console/frontend.h"
#include "console/keys.h"
#include "console/screen.h"

namespace candil {

// Shows the question over `screen` until a key of YesNoAnswer answers it; other keys are
// passed over. The input's end (the window's close) answers no. The Confirm of the front
// ends whose keys answer; one that drops keys typed ahead does so before.
bool AskYesNo(Voice& voice, const Screen& screen, const std::string& question_utf8);

// How the scrollback was left: the key to take as typed then (none after Esc, or PgDn
// on the newest page, which only leave it), or the input's end.
struct ScrollbackLeft {
  bool input_ended = false;
  std::optional<Key> typed;
};

// PgUp while a line is edited: shows the rows that left the text window over the
// screen (ScrollbackView) under Candil's marker line, PgUp and PgDn turning the pages,
// until Esc or any key that is none of the scrollback's, which is handed back. "/" (or
// Ctrl+F) asks for a text to find: Enter goes to its newest place on the page or above
// it, highlighted, then n to the earlier place, N to the later one. The keys are
// Candil's while the scrollback is shown, never the game's.
ScrollbackLeft BrowseScrollback(Voice& voice, const Screen& screen, Key page_key);

}  // namespace candil
