#pragma once
// What the interpreter reads from the player through the front end: a line, edited or
// given whole, taken as one text item with the old runtime's INPUT rule (a comma outside
// quotes, or text after a closing quote, gives "Redo from start" and the line is asked
// for again); a key waited for; a key polled.

#include <functional>
#include <optional>
#include <vector>

#include "console/frontend.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "core/text.h"

namespace candil {

// One line, at most 255 characters, as the front end gives it: whole from its
// LineSource, then written into the screen at the cursor as if typed (the one echo of a
// line given whole), or else edited key by key (EditLine). `undo_keys`: Ctrl+Z and Ctrl+Y
// end the line alone where the front end has them; `help`: what F1 shows over the
// screen (LineKeys). The front end is told LineDone. nullopt when the input has ended.
std::optional<Text> ReadLine(Screen& screen, Frontend& frontend, LineHistory& history,
                             bool undo_keys = false, const HelpMaker* help = nullptr);

// The check of step 2: the item, or nullopt when the line must be typed again.
std::optional<Text> TakeLineItem(const Text& line);

// Reads the player's line: reads, checks, and on a bad line prints "Redo from start"
// on a line of its own and asks again (the caller's prompt is not printed again).
// Throws InputEnded when the input has ended.
Text LineInput(Screen& screen, Frontend& frontend, LineHistory& history);

// The same, but every line as read (before the check above) is first offered to
// `claims`: a line it claims is given back whole, with `claimed` set, and is no
// player's line (Candil's own commands, which may hold commas). `undo_keys` and `help`
// as for ReadLine: the prompt's line read.
struct ReadLineResult {
  Text text;
  bool claimed = false;
};
ReadLineResult LineInputUnlessClaimed(Screen& screen, Frontend& frontend, LineHistory& history,
                                      const std::function<bool(const Text&)>& claims,
                                      bool undo_keys = false, const HelpMaker* help = nullptr);

// *Wait for key*: waits through the front end until a key is there and consumes it.
// Throws InputEnded when the input has ended.
Key WaitForKey(Screen& screen, Frontend& frontend);

// *Read key now*: the key as a text of 1 or 2 bytes, or the empty text.
Text ReadKeyNow(Screen& screen, Frontend& frontend);

}  // namespace candil
