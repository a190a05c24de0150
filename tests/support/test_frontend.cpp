/*
 * Plays the person at the keyboard from a single queue: key waits, polls, discards and whole-line
 * reads all take from its front, so what one takes is gone for the others. Printed rows arrive
 * through the screen's listener call and join the transcript, while counters and lists keep the
 * rest for the test to read.
 */
#include "support/test_frontend.h"

#include "console/cp437.h"

namespace candil {

TestFrontend::TestFrontend(Screen& screen) : screen_(screen) { screen_.set_listener(this); }

TestFrontend::~TestFrontend() { screen_.set_listener(nullptr); }

TestFrontend& TestFrontend::Type(std::string_view cp437) {
  // The cast keeps bytes above 127 positive where char is signed: 0xA4 goes in as 164, not -92.
  for (char c : cp437) queue_.emplace_back(Key::Char(static_cast<uint8_t>(c)));
  return *this;
}

TestFrontend& TestFrontend::TypeLine(std::string_view cp437) {
  Type(cp437);
  return Press(Key::Char(keys::kEnter));
}

TestFrontend& TestFrontend::TypeLineUtf8(std::string_view utf8) {
  return TypeLine(Utf8ToCp437(utf8));
}

TestFrontend& TestFrontend::Press(Key key) {
  queue_.emplace_back(key);
  return *this;
}

TestFrontend& TestFrontend::NoKey() {
  queue_.emplace_back(std::nullopt);
  return *this;
}

std::string TestFrontend::Output() const {
  std::string out;
  for (const std::string& row : transcript_) out += row + "\n";
  // No RowLeft has come yet for the row being written, so it is added here.
  if (screen_.row_dirty(screen_.cursor_row())) {
    out += Cp437ToUtf8(screen_.RowText(screen_.cursor_row()), /*keep_controls=*/false);
  }
  return out;
}

Capabilities TestFrontend::capabilities() {
  Capabilities can;
  can.whole_lines = whole_lines_ ? this : nullptr;
  can.undo_keys = undo_keys_;
  can.scrollback = scrollback_;
  return can;
}

void TestFrontend::Present(const Screen&) { ++presents_; }

std::optional<Key> TestFrontend::WaitKey(const Screen&, Awaited awaited) {
  waits_.push_back(awaited);
  while (!queue_.empty()) {
    const std::optional<Key> key = queue_.front();
    queue_.pop_front();
    if (key) return key;
  }
  return std::nullopt;
}

// Nothing comes back both for a marker and for an empty queue; InputHasEnded tells them apart.
std::optional<Key> TestFrontend::PollKey(const Screen&) {
  if (queue_.empty()) return std::nullopt;
  const std::optional<Key> key = queue_.front();
  queue_.pop_front();
  return key;
}

// With a, b, marker, c queued, this leaves c and counts 2; with no marker, keys meant for later
// prompts go too.
void TestFrontend::DiscardPendingKeys() {
  while (!queue_.empty()) {
    const bool marker = !queue_.front().has_value();
    queue_.pop_front();
    if (marker) break;
    ++discarded_;
  }
}

bool TestFrontend::Confirm(Screen&, const std::string& question_utf8) {
  questions_.push_back(question_utf8);
  return confirm_answer_;
}

std::optional<Key> TestFrontend::WaitKeyOver(const Screen& screen, const Overlay& overlay) {
  if (overlay.view != nullptr) {
    last_view_ = *overlay.view;
    // The kept copy must not report rows into the transcript.
    last_view_->set_listener(nullptr);
  }
  return WaitKey(overlay.view != nullptr ? *overlay.view : screen, Awaited::kKey);
}

void TestFrontend::ShowFatalReport(Screen& screen) {
  ++fatal_reports_;
  Present(screen);
  WaitKey(screen, Awaited::kKey);
}

// Only a queue empty at the start gives nullopt; a lone Enter gives an empty line, and last keys
// without Enter still count as a line.
std::optional<Text> TestFrontend::NextWholeLine(const Screen&) {
  if (queue_.empty()) return std::nullopt;
  Text line;
  while (!queue_.empty()) {
    const std::optional<Key> key = queue_.front();
    queue_.pop_front();
    if (!key || key->extended()) continue;
    if (key->code == keys::kEnter) break;
    line += static_cast<char>(key->code);
  }
  return line;
}

void TestFrontend::RowLeft(int row, bool) {
  transcript_.push_back(Cp437ToUtf8(screen_.RowText(row), /*keep_controls=*/false));
}

}  // namespace candil
