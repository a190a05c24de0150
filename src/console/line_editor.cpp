#include "console/line_editor.h"

#include <algorithm>

#include "console/over_screen.h"

namespace candil {
namespace {

constexpr std::size_t kHistoryLimit = 100;

// Edits one line in place on the screen. The line starts at the cursor and runs
// on over the row ends like printed text; when it needs a row below the window's
// last, the window scrolls (so the line's first rows may scroll out of sight).
// On the row under the window (a bottom title line) it cannot grow past that row.
class LineEditor {
 public:
  LineEditor(Screen& screen, LineHistory& history, LineKeys keys)
      : screen_(screen), history_(history), keys_(keys) {
    if (screen_.wrap_pending()) screen_.NewLine();
    columns_ = screen_.columns();
    start_row_ = screen_.cursor_row();
    start_column_ = screen_.cursor_column();
    in_window_ = start_row_ <= screen_.window_bottom();
    capacity_ = in_window_ ? kMaxLineLength
                           : std::min<std::size_t>(kMaxLineLength, columns_ - start_column_ + 1);
    history_pos_ = history_.size();
  }

  std::optional<Text> Run(Frontend& frontend) {
    screen_.set_cursor_visible(true);
    for (;;) {
      frontend.Present(screen_);
      std::optional<Key> key = frontend.WaitKey(screen_, Awaited::kLine);
      bool ended = !key;
      if (key && key->extended() && key->scan == keys::kPgUp && keys_.scrollback) {
        // The key that leaves the scrollback is taken as typed here, F1 included.
        const ScrollbackLeft left = BrowseScrollback(frontend, screen_, *key);
        ended = left.input_ended;
        key = left.typed;
        if (!ended && !key) continue;
      }
      if (key && key->extended() && key->scan == keys::kF1 && keys_.help != nullptr) {
        ended = !ShowHelpPage(frontend, screen_, (*keys_.help)());
        if (!ended) continue;
      }
      if (ended) {
        screen_.set_cursor_visible(false);
        return std::nullopt;
      }
      if (key->extended()) {
        EditExtended(key->scan);
      } else if (key->code == keys::kEnter) {
        EndLine();
        return line_;
      } else if ((key->code == keys::kCtrlZ || key->code == keys::kCtrlY) && keys_.undo) {
        screen_.set_cursor_visible(false);
        return Text(1, static_cast<char>(key->code));
      } else if (!EditCharacter(key->code, frontend)) {
        continue;
      }
      Show();
    }
  }

 private:
  // A typed or control character; false when nothing changed.
  bool EditCharacter(uint8_t code, Frontend& frontend) {
    switch (code) {
      case keys::kBackspace:
        if (pos_ == 0) return false;
        line_.erase(--pos_, 1);
        return true;
      case keys::kEsc:
        line_.clear();
        pos_ = 0;
        return true;
      case keys::kCtrlA:
        pos_ = 0;
        return true;
      case keys::kCtrlE:
        pos_ = line_.size();
        return true;
      case keys::kCtrlU:
        line_.erase(0, pos_);
        pos_ = 0;
        return true;
      case keys::kCtrlK:
        line_.erase(pos_);
        return true;
      case keys::kCtrlW: {
        const std::size_t start = WordStartBefore(pos_);
        line_.erase(start, pos_ - start);
        pos_ = start;
        return true;
      }
      default:
        break;
    }
    if (code < 0x20 || code == 0x7F) return false;
    if (insert_ || pos_ == line_.size()) {
      if (line_.size() >= capacity_) {
        frontend.Beep();
        return false;
      }
      line_.insert(pos_, 1, static_cast<char>(code));
    } else {
      line_[pos_] = static_cast<char>(code);
    }
    ++pos_;
    return true;
  }

  void EditExtended(uint8_t scan) {
    switch (scan) {
      case keys::kLeft:
        if (pos_ > 0) --pos_;
        break;
      case keys::kRight:
        if (pos_ < line_.size()) ++pos_;
        break;
      case keys::kHome:
        pos_ = 0;
        break;
      case keys::kEnd:
        pos_ = line_.size();
        break;
      case keys::kIns:
        insert_ = !insert_;
        break;
      case keys::kDel:
        if (pos_ < line_.size()) line_.erase(pos_, 1);
        break;
      case keys::kCtrlLeft:
        pos_ = WordStartBefore(pos_);
        break;
      case keys::kCtrlRight:
        pos_ = WordEndAfter(pos_);
        break;
      case keys::kUp:
        Recall(-1);
        break;
      case keys::kDown:
        Recall(+1);
        break;
      default:
        break;
    }
  }

  // Words are what blanks part, as a shell's prompt takes them: the accented letters
  // of code page 437 and the punctuation stay inside a word.
  bool Blank(std::size_t index) const { return line_[index] == ' '; }
  std::size_t WordStartBefore(std::size_t index) const {
    while (index > 0 && Blank(index - 1)) --index;
    while (index > 0 && !Blank(index - 1)) --index;
    return index;
  }
  std::size_t WordEndAfter(std::size_t index) const {
    while (index < line_.size() && Blank(index)) ++index;
    while (index < line_.size() && !Blank(index)) ++index;
    return index;
  }

  void Recall(int direction) {
    if (direction < 0) {
      if (history_pos_ == 0) return;
      if (history_pos_ == history_.size()) draft_ = line_;
      --history_pos_;
      line_ = history_.at(history_pos_);
    } else {
      if (history_pos_ >= history_.size()) return;
      ++history_pos_;
      line_ = history_pos_ == history_.size() ? draft_ : history_.at(history_pos_);
    }
    if (line_.size() > capacity_) line_.resize(capacity_);
    pos_ = line_.size();
  }

  int Offset(std::size_t index) const { return start_column_ - 1 + static_cast<int>(index); }
  int RowOf(std::size_t index) const { return start_row_ + Offset(index) / columns_; }
  int ColumnOf(std::size_t index) const { return Offset(index) % columns_ + 1; }
  bool Visible(std::size_t index) const {
    if (!in_window_) return index < capacity_;
    const int row = RowOf(index);
    return row >= screen_.window_top() && row < start_row_ + rows_;
  }

  void Draw() {
    const std::size_t end = std::max(line_.size(), drawn_);
    for (std::size_t i = 0; i < end; ++i) {
      if (!Visible(i)) continue;
      screen_.SetCell(RowOf(i), ColumnOf(i), i < line_.size() ? line_[i] : ' ');
    }
  }

  // Takes the rows the line and its cursor slot need. Each row is told to the
  // listener as it is left, like a row of printed text.
  bool Grow() {
    if (!in_window_) return false;
    const int needed = Offset(line_.size()) / columns_ + 1;
    bool grew = false;
    while (rows_ < needed) {
      const int last = start_row_ + rows_ - 1;
      screen_.PlaceCursor(last, 1);
      screen_.NewLine();
      if (last == screen_.window_bottom()) --start_row_;
      ++rows_;
      grew = true;
    }
    return grew;
  }

  void Show() {
    Draw();
    if (Grow()) Draw();
    drawn_ = line_.size();
    PlaceAt(pos_);
  }

  void PlaceAt(std::size_t index) {
    if (!in_window_) {
      screen_.PlaceCursor(start_row_, std::min(start_column_ + static_cast<int>(index), columns_));
      return;
    }
    if (RowOf(index) < screen_.window_top()) {
      screen_.PlaceCursor(screen_.window_top(), 1);
      return;
    }
    screen_.PlaceCursor(RowOf(index), ColumnOf(index));
  }

  void EndLine() {
    screen_.set_cursor_visible(false);
    const std::size_t end = line_.size();
    if (in_window_ && end > 0 && Offset(end) % columns_ == 0) {
      // The line filled its last row to the end: the cursor already stands at the
      // start of the next row, which a line end would leave empty. A line that was
      // longer before may have scrolled that row out of the window.
      screen_.PlaceCursor(std::max(RowOf(end), screen_.window_top()), 1);
      return;
    }
    PlaceAt(end);
    screen_.NewLine();
  }

  Screen& screen_;
  LineHistory& history_;
  const LineKeys keys_;
  Text line_;
  std::size_t pos_ = 0;
  bool insert_ = true;
  int columns_ = 0;
  int start_row_ = 1;
  int start_column_ = 1;
  int rows_ = 1;
  bool in_window_ = true;
  std::size_t capacity_ = kMaxLineLength;
  std::size_t drawn_ = 0;
  std::size_t history_pos_ = 0;
  Text draft_;
};

}  // namespace

std::optional<Text> EditLine(Screen& screen, LineHistory& history, Frontend& frontend,
                             LineKeys keys) {
  return LineEditor(screen, history, keys).Run(frontend);
}

void LineHistory::Add(const Text& line) {
  if (line.empty() || (!lines_.empty() && lines_.back() == line)) return;
  lines_.push_back(line);
  if (lines_.size() > kHistoryLimit) lines_.pop_front();
}

}  // namespace candil
