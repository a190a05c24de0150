#pragma once
// The line editor: the player's line typed key by key at the cursor, as the old runtime
// edited it, with the recall of earlier lines.

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "console/frontend.h"
#include "console/help_page.h"
#include "console/screen.h"
#include "core/text.h"

namespace candil {

// Lines entered earlier, for Up/Down recall (newest last).
class LineHistory {
 public:
  void Add(const Text& line);
  std::size_t size() const { return lines_.size(); }
  const Text& at(std::size_t i) const { return lines_[i]; }

 private:
  std::deque<Text> lines_;
};

inline constexpr std::size_t kMaxLineLength = 255;

// The keys of Candil's own that a line read takes, from the front end's capabilities and
// what the reader allows.
struct LineKeys {
  // Ctrl+Z or Ctrl+Y ends the line at once with that key alone (the progress keeper reads
  // it as /deshacer or /rehacer): at the prompt, where the front end has the keys.
  bool undo = false;
  // PgUp shows the rows that scrolled out (BrowseScrollback), until another key.
  bool scrollback = false;
  // F1 shows this help over the screen (ShowHelpPage), at the prompt where the front
  // end shows one; nullptr elsewhere, where F1 is a key like any other.
  const HelpMaker* help = nullptr;
};

// Edits one line in place at the cursor of `screen`, keys from
// `frontend.WaitKey(kLine)`: insert and overwrite (Ins), Backspace/Del, the cursor keys,
// Home/End, Esc clears, Up/Down recall `history`; beside the old keys, those of a shell's
// prompt: Ctrl+A and Ctrl+E go to the start and the end, Ctrl+U and Ctrl+K delete before
// and from the cursor, Ctrl+W the word before it, Ctrl+Left and Ctrl+Right go by words. The line
// runs on over row ends like printed text and scrolls the window when it needs a row below it; each
// row is told to the screen's listener as it is left. At most 255 characters; nullopt when the
// input has ended.
std::optional<Text> EditLine(Screen& screen, LineHistory& history, Frontend& frontend,
                             LineKeys keys);

}  // namespace candil
