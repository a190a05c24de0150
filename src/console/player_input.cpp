/*
 * Takes a line from one of two sources and makes both look alike to the caller. ReadLine gets the
 * text; LineInputUnlessClaimed keeps it in the history, offers it to the claims callback and then
 * checks it with TakeLineItem, asking again until one of them accepts. LineInput is the same loop
 * with no callback. The end of input is an empty result from ReadLine, but a thrown InputEnded
 * from the loop and from the key readers.
 */
#include "console/player_input.h"

#include "core/errors.h"

namespace candil {
namespace {

bool IsLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

std::optional<Text> ReadLine(Screen& screen, Frontend& frontend, LineHistory& history,
                             bool undo_keys, const HelpMaker* help) {
  const Capabilities can = frontend.capabilities();
  std::optional<Text> line;
  if (can.whole_lines != nullptr) line = can.whole_lines->NextWholeLine(screen);
  if (line) {
    // Cut before it is echoed, so the screen, the front end and the caller get the same 255
    // characters.
    if (line->size() > kMaxLineLength) line->resize(kMaxLineLength);
    // Into the screen model as if typed, whatever the source: screenshots, transcripts
    // and plain output all show the line after its prompt.
    screen.Put(*line);
    screen.NewLine();
  } else {
    line = EditLine(screen, history, frontend,
                    LineKeys{undo_keys && can.undo_keys, can.scrollback, help});
  }
  if (line) frontend.LineDone(*line);
  return line;
}

std::optional<Text> TakeLineItem(const Text& line) {
  std::size_t pos = 0;
  while (pos < line.size() && IsLeadingSpace(line[pos])) ++pos;
  if (pos < line.size() && line[pos] == '"') {
    const std::size_t close = line.find('"', pos + 1);
    if (close == Text::npos) return line.substr(pos + 1);
    for (std::size_t i = close + 1; i < line.size(); ++i) {
      // Only spaces may follow the closing quote: "a" and two spaces give a, while "a" b is
      // refused, as is a tab there.
      if (line[i] != ' ') return std::nullopt;
    }
    return line.substr(pos + 1, close - pos - 1);
  }
  const Text rest = line.substr(pos);
  if (rest.find(',') != Text::npos) return std::nullopt;
  return TrimRight(rest);
}

Text LineInput(Screen& screen, Frontend& frontend, LineHistory& history) {
  return LineInputUnlessClaimed(screen, frontend, history, {}).text;
}

ReadLineResult LineInputUnlessClaimed(Screen& screen, Frontend& frontend, LineHistory& history,
                                      const std::function<bool(const Text&)>& claims,
                                      bool undo_keys, const HelpMaker* help) {
  for (;;) {
    const std::optional<Text> line = ReadLine(screen, frontend, history, undo_keys, help);
    if (!line) throw InputEnded();
    // Even a refused line is kept, so that Up brings it back to be mended.
    history.Add(*line);
    // An empty claims, as LineInput passes, must not be called: std::function would throw.
    if (claims && claims(*line)) return ReadLineResult{*line, true};
    if (std::optional<Text> item = TakeLineItem(*line)) return ReadLineResult{*item, false};
    // A line given whole has already ended its row, so another NewLine here would leave an empty
    // one.
    if (screen.cursor_column() != 1 || screen.wrap_pending()) screen.NewLine();
    screen.Put("Redo from start");
    screen.NewLine();
  }
}

Key WaitForKey(Screen& screen, Frontend& frontend) {
  screen.set_cursor_visible(true);
  frontend.Present(screen);
  const std::optional<Key> key = frontend.WaitKey(screen, Awaited::kKey);
  // Hidden before the end is tested, so the throw does not leave the cursor showing.
  screen.set_cursor_visible(false);
  if (!key) throw InputEnded();
  return *key;
}

Text ReadKeyNow(Screen& screen, Frontend& frontend) {
  frontend.Present(screen);
  if (const std::optional<Key> key = frontend.PollKey(screen)) return key->AsText();
  if (frontend.InputHasEnded()) throw InputEnded();
  return Text();
}

}  // namespace candil
