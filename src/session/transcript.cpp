#include "session/transcript.h"

#include "console/cp437.h"

namespace candil {

Transcript::Transcript(Screen& screen, const std::string& path)
    : screen_(screen), next_(screen.listener()), out_(path, std::ios::app | std::ios::binary) {
  screen_.set_listener(this);
}

Transcript::~Transcript() {
  // The row being typed on or prompted on is owed too.
  const int row = screen_.cursor_row();
  if (screen_.row_dirty(row)) out_ << Cp437ToUtf8(screen_.RowText(row), false) << '\n';
  screen_.set_listener(next_);
}

void Transcript::RowLeft(int row, bool newline) {
  out_ << Cp437ToUtf8(screen_.RowText(row), false) << '\n';
  if (next_ != nullptr) next_->RowLeft(row, newline);
}

}  // namespace candil
