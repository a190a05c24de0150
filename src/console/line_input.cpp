/*
 * Reads what the player types, as one text item or as single keys, and turns the end of input into
 * a thrown InputEnded. LineInput loops: the front end supplies a line, the history keeps it,
 * TakeLineItem accepts or refuses it, and only an accepted one is returned. The two key readers
 * present the screen before they look for a key.
 */
#include "console/line_input.h"

#include "core/errors.h"

namespace candil {
namespace {

constexpr std::size_t kHistoryLimit = 100;

bool IsLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

void LineHistory::Add(const Text& line) {
  // Only a repeat of the newest line is dropped: look, look leaves one entry, but look, north,
  // look leaves three.
  if (line.empty() || (!lines_.empty() && lines_.back() == line)) return;
  lines_.push_back(line);
  if (lines_.size() > kHistoryLimit) lines_.pop_front();
}

std::optional<Text> TakeLineItem(const Text& line) {
  std::size_t pos = 0;
  while (pos < line.size() && IsLeadingSpace(line[pos])) ++pos;
  if (pos < line.size() && line[pos] == '"') {
    const std::size_t close = line.find('"', pos + 1);
    // An unclosed quote takes the rest as it is, commas and trailing blanks included.
    if (close == Text::npos) return line.substr(pos + 1);
    for (std::size_t i = close + 1; i < line.size(); ++i) {
      if (line[i] != ' ') return std::nullopt;
    }
    return line.substr(pos + 1, close - pos - 1);
  }
  const Text rest = line.substr(pos);
  if (rest.find(',') != Text::npos) return std::nullopt;
  return TrimRight(rest);
}

Text LineInput(Screen& screen, Frontend& frontend, LineHistory& history) {
  for (;;) {
    const std::optional<Text> line = frontend.ReadLine(screen, history);
    if (!line) throw InputEnded();
    // Even a refused line is kept, so that Up brings it back to be mended.
    history.Add(*line);
    if (std::optional<Text> item = TakeLineItem(*line)) return *item;
    if (screen.cursor_column() != 1 || screen.wrap_pending()) screen.NewLine();
    screen.Put("Redo from start");
    screen.NewLine();
  }
}

Key WaitForKey(Screen& screen, Frontend& frontend) {
  screen.set_cursor_visible(true);
  frontend.Present(screen);
  const std::optional<Key> key = frontend.WaitKey(screen);
  screen.set_cursor_visible(false);
  if (!key) throw InputEnded();
  return *key;
}

Text ReadKeyNow(Screen& screen, Frontend& frontend) {
  frontend.Present(screen);
  // Polled before the end is tested, so a key still to be had is returned first.
  if (const std::optional<Key> key = frontend.PollKey(screen)) return key->AsText();
  if (frontend.InputHasEnded()) throw InputEnded();
  return Text();
}

}  // namespace candil
