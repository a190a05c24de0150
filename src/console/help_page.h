#pragma once
// The help that F1 shows over the screen at the prompt (and /ayuda where lines are
// edited on a screen): the keys of the line read and of the front ends, and whatever
// sections the caller adds (the "/" commands, from their one table).

#include <functional>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"

namespace candil {

// One line of the help: what to press or type, and what it does, both UTF-8.
struct HelpEntry {
  std::string keys;
  std::string what;
};

struct HelpSection {
  std::string heading;
  std::vector<HelpEntry> entries;
};

// The keys of the prompt's line read: F1, the scrollback and its search, the recall,
// Esc; Ctrl+Z and Ctrl+Y where `undo_keys` (the terminal's Ctrl+Z suspends instead);
// then those that only the window has (F12, Alt+Enter, the mouse).
std::vector<HelpSection> PromptKeysHelp(bool undo_keys);

// The help as a text screen of its own: a title row, then each section's heading and
// its entries in two columns; a help longer than the screen gives up its blank rows
// first, then its last rows.
Screen HelpPage(const std::vector<HelpSection>& sections);

// Shows HelpPage(sections) in the place of `screen` until a key, which it takes: the
// screen comes back as it was. False when the input has ended meanwhile.
// The help made when F1 asks for it: at the prompt of every turn it is most often not.
using HelpMaker = std::function<std::vector<HelpSection>()>;

bool ShowHelpPage(Voice& voice, const Screen& screen, const std::vector<HelpSection>& sections);

}  // namespace candil
