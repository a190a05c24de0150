#pragma once
// The player's line: edited through the front end, then taken as one text item with
// the old runtime's INPUT rule (a comma outside quotes, or text after a closing quote,
// gives "Redo from start" and the line is asked for again).

#include <deque>
#include <functional>
#include <optional>

#include "console/frontend.h"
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

// Edits one line in place at the cursor of `screen`, keys from `frontend.WaitKey`:
// insert and overwrite (Ins), Backspace/Del, the cursor keys, Home/End, Esc clears,
// Up/Down recall `history`. The line runs on over row ends like printed text and
// scrolls the window when it needs a row below it; each row is told to the screen's
// listener as it is left. At most 255 characters; nullopt when the input has ended.
// The seam's default ReadLine.
std::optional<Text> EditLine(Screen& screen, LineHistory& history, Frontend& frontend);

// The check of step 2: the item, or nullopt when the line must be typed again.
std::optional<Text> TakeLineItem(const Text& line);

// Reads the player's line: edits, checks, and on a bad line prints "Redo from start"
// on a line of its own and asks again (the caller's prompt is not printed again).
// Throws InputEnded when the input has ended.
Text LineInput(Screen& screen, Frontend& frontend, LineHistory& history);

// The same, but every line as edited (before the check above) is first offered to
// `claims`: a line it claims is given back whole, with `claimed` set, and is no
// player's line (Candil's own commands, which may hold commas).
struct ReadLineResult {
  Text text;
  bool claimed = false;
};
ReadLineResult LineInputUnlessClaimed(Screen& screen, Frontend& frontend, LineHistory& history,
                                      const std::function<bool(const Text&)>& claims);

// *Wait for key*: polls through the front end until a key is there and consumes it.
// Throws InputEnded when the input has ended.
Key WaitForKey(Screen& screen, Frontend& frontend);

// *Read key now*: the key as a text of 1 or 2 bytes, or the empty text.
Text ReadKeyNow(Screen& screen, Frontend& frontend);

}  // namespace candil
