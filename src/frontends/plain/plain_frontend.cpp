#include "frontends/plain/plain_frontend.h"

#include <algorithm>
#include <iostream>
#include <istream>
#include <ostream>

#include "console/cp437.h"
#include "console/player_input.h"
#include "frontends/plain/typed_lines.h"

namespace candil {
namespace {

std::string RowUtf8(const Screen& screen, int row) {
  return Cp437ToUtf8(screen.RowText(row), /*keep_controls=*/false);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The first character of `utf8` in code page 437.
uint8_t FirstCharacter(std::string_view utf8) {
  const std::size_t length =
      std::min<std::size_t>(utf8.size(), Utf8SequenceLength(static_cast<uint8_t>(utf8[0])));
  return static_cast<uint8_t>(Utf8ToCp437(utf8.substr(0, length))[0]);
}

}  // namespace

std::optional<Key> KeyOfTypedLine(const std::string& line_utf8) {
  if (line_utf8.empty()) return Key::Char(keys::kEnter);
  if (line_utf8.size() > 2 && line_utf8.front() == '{' && line_utf8.back() == '}') {
    if (std::optional<Key> named = KeyOfName(line_utf8.substr(1, line_utf8.size() - 2))) {
      return named;
    }
  }
  const uint8_t first = FirstCharacter(line_utf8);
  if (first == 0) return std::nullopt;  // a zero byte would read as an extended key
  return Key::Char(first);
}

PlainFrontend::PlainFrontend(Screen& screen, std::istream& in, std::ostream& out,
                             bool stdin_is_terminal, bool stdout_is_terminal)
    : screen_(screen),
      in_(in),
      out_(out),
      stdin_is_terminal_(stdin_is_terminal),
      stdout_is_terminal_(stdout_is_terminal) {
  screen_.set_listener(this);
}

PlainFrontend::~PlainFrontend() {
  WriteOwedOutput();
  screen_.set_listener(nullptr);
  if (!report_.empty()) std::cerr << "candil: " << report_ << "\n";
}

Capabilities PlainFrontend::capabilities() {
  Capabilities can;
  can.whole_lines = this;
  return can;
}

void PlainFrontend::WriteOwedOutput() {
  if (finished_) return;
  finished_ = true;
  const int row = screen_.cursor_row();
  if (screen_.row_dirty(row)) {
    RowLeft(row, false);
  } else {
    EndPartialLine();
  }
  out_.flush();
}

void PlainFrontend::EndPartialLine() {
  if (partial_row_ == 0) return;
  out_ << '\n';
  partial_row_ = 0;
  partial_text_.clear();
}

void PlainFrontend::RowLeft(int row, bool) {
  if (silent_) return;
  std::string text = RowUtf8(screen_, row);
  if (partial_row_ == row) {
    if (StartsWith(text, partial_text_)) {
      text.erase(0, partial_text_.size());
    } else if (StartsWith(partial_text_, text)) {
      text.clear();  // only the prompt's trailing blanks are missing
    } else {
      out_ << '\n';  // the row changed under its prompt: write it afresh
    }
    partial_row_ = 0;
    partial_text_.clear();
  } else {
    EndPartialLine();
  }
  out_ << text << '\n';
}

void PlainFrontend::ScreenTakenBack(const Screen& screen) {
  EndPartialLine();
  int first = screen.window_top();
  int last = std::min(screen.cursor_row(), screen.window_bottom() + 1) - 1;
  while (first <= last && screen.RowText(first).empty()) ++first;
  while (last >= first && screen.RowText(last).empty()) --last;
  for (int row = first; row <= last; ++row) out_ << RowUtf8(screen, row) << '\n';
  out_.flush();
}

void PlainFrontend::FlushPrompt(const Screen& screen) {
  const int row = screen.cursor_row();
  const int end = screen.wrap_pending() ? screen.columns() : screen.cursor_column() - 1;
  Text so_far;
  for (int column = 1; column <= end; ++column)
    so_far += static_cast<char>(screen.cell(row, column).ch);
  // On a terminal the prompt's last blank stays, to separate it from what the
  // person types; in a transcript the echo brings that blank back itself, and a
  // row must not end in blanks.
  if (!stdin_is_terminal_) so_far = TrimRight(so_far);
  const std::string text = Cp437ToUtf8(so_far, /*keep_controls=*/false);
  if (partial_row_ != row) {
    EndPartialLine();
    if (text.empty()) return;
    partial_row_ = row;
  } else if (!StartsWith(text, partial_text_)) {
    out_ << '\n';
    partial_text_.clear();
  }
  out_ << text.substr(partial_text_.size());
  partial_text_ = text;
  out_.flush();
}

void PlainFrontend::Present(const Screen&) { out_.flush(); }

std::optional<std::string> PlainFrontend::ReadTypedLineAfterPrompt(const Screen& screen,
                                                                   bool remember) {
  FlushPrompt(screen);
  std::optional<std::string> typed;
  if (read_typed_ != nullptr) {
    // The editor shows the prompt again from the line's start, to know where it stands.
    if (partial_row_ != 0) out_ << '\r';
    out_.flush();
    typed = read_typed_(partial_text_, remember);
  } else if (std::string line; std::getline(in_, line)) {
    typed = std::move(line);
  }
  partial_row_ = 0;
  partial_text_.clear();
  if (!typed) ended_ = true;
  return typed;
}

std::optional<Key> PlainFrontend::ReadKey(const Screen& screen) {
  // A line that found the input's end asks its editor for a key next: there is none.
  if (ended_) return std::nullopt;
  if (stdin_is_terminal_) {
    for (;;) {
      const std::optional<std::string> typed = ReadTypedLineAfterPrompt(screen, false);
      if (!typed) return std::nullopt;
      if (const std::optional<Key> key = KeyOfTypedLine(*typed)) return key;
    }
  }
  FlushPrompt(screen);
  for (;;) {
    const int c = in_.get();
    if (c == std::char_traits<char>::eof()) {
      ended_ = true;
      return std::nullopt;
    }
    if (c == '\n') return Key::Char(keys::kEnter);
    if (c == '\r') {
      if (in_.peek() == '\n') in_.get();
      return Key::Char(keys::kEnter);
    }
    if (c == 0) continue;  // a zero byte would read as an extended key
    std::string sequence(1, static_cast<char>(c));
    const int length = Utf8SequenceLength(static_cast<uint8_t>(c));
    // Only continuation bytes are taken, so a broken sequence costs no next key.
    while (static_cast<int>(sequence.size()) < length && (in_.peek() & 0xC0) == 0x80) {
      sequence += static_cast<char>(in_.get());
    }
    const uint8_t byte = static_cast<uint8_t>(Utf8ToCp437(sequence)[0]);
    return Key::Char(byte);
  }
}

std::optional<Key> PlainFrontend::WaitKey(const Screen& screen, Awaited) { return ReadKey(screen); }

std::optional<Key> PlainFrontend::PollKey(const Screen& screen) { return ReadKey(screen); }

std::optional<Text> PlainFrontend::NextWholeLine(const Screen& screen) {
  std::string raw;
  if (stdin_is_terminal_) {
    std::optional<std::string> typed = ReadTypedLineAfterPrompt(screen, true);
    if (!typed) return std::nullopt;
    raw = std::move(*typed);
  } else {
    FlushPrompt(screen);
    if (!std::getline(in_, raw)) {
      ended_ = true;
      return std::nullopt;
    }
  }
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  // The line goes into the screen model either way (screenshots show it); only the
  // output differs: a terminal has shown it, with its line end, already.
  silent_ = stdin_is_terminal_;
  return Utf8ToCp437(raw);
}

void PlainFrontend::LineDone(const Text&) {
  silent_ = false;
  if (stdin_is_terminal_) {
    partial_row_ = 0;
    partial_text_.clear();
  }
}

void PlainFrontend::Notice(const std::string& message_utf8) {
  WriteNotice(std::cerr, message_utf8);
}

bool PlainFrontend::Confirm(Screen& screen, const std::string& question_utf8) {
  if (!Interactive()) return false;
  FlushPrompt(screen);
  if (partial_row_ != 0) out_ << '\n';
  // Only a yes or a no answers: an empty line (Enter alone) asks again.
  for (;;) {
    out_ << question_utf8 << " (s/n) " << std::flush;
    std::string answer;
    if (!std::getline(in_, answer)) {
      ended_ = true;
      return false;
    }
    const std::size_t first = answer.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    if (const std::optional<bool> yes = YesNoAnswer(static_cast<uint8_t>(answer[first]))) {
      return *yes;
    }
  }
}

std::optional<Key> PlainFrontend::WaitKeyOver(const Screen& screen, const Overlay& overlay) {
  if (!overlay.question_utf8.empty()) {
    FlushPrompt(screen);
    if (partial_row_ != 0) out_ << '\n';
    partial_row_ = 0;
    partial_text_.clear();
    out_ << overlay.question_utf8 << '\n' << std::flush;
  }
  return ReadKey(overlay.view != nullptr ? *overlay.view : screen);
}

void PlainFrontend::ShowFatalReport(Screen& screen) {
  Present(screen);
  ReadKey(screen);
}

void PlainFrontend::RunEnded(const Screen&, int, const std::string& report_utf8) {
  // In a terminal the report is on stdout already; elsewhere stdout may be a file.
  if (!stdout_is_terminal_) report_ = report_utf8;
}

std::unique_ptr<Frontend> MakePlainFrontend(Screen& screen, std::istream& in, std::ostream& out,
                                            bool stdin_is_terminal, bool stdout_is_terminal) {
  auto frontend =
      std::make_unique<PlainFrontend>(screen, in, out, stdin_is_terminal, stdout_is_terminal);
  if (stdin_is_terminal) frontend->read_typed_ = &ReadTypedLine;
  return frontend;
}

}  // namespace candil
