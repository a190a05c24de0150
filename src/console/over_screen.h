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

// PgUp while a line is edited: shows the rows that scrolled out of the text window over
// the screen, PgUp and PgDn turning the pages (ScrollbackView), until any other key,
// which it returns to be taken as typed then; nullopt when the input ends.
std::optional<Key> BrowseScrollback(Voice& voice, const Screen& screen, Key page_key);

}  // namespace candil
