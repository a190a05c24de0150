/*
 * Speaks the text of the screen while a wrapped front end shows it and takes the input. Rows the
 * cursor leaves gather in owed_; a wait adds the cursor's row so far and sends it all to the voice
 * as one utterance. said_row_ and said_columns_ keep a prompt from being read twice, and in_line_
 * mutes the rows of a line being typed. Input that arrives cancels the speech.
 */
#include "frontends/speech/speaking_frontend.h"

#include <algorithm>

#include "console/cp437.h"
#include "core/own_messages.h"

namespace candil {
namespace {

// From 0x80 to 0xA5 code page 437 has its accented letters, "ñ" among them; its box-drawing
// characters lie higher and do not count.
bool IsCp437LetterOrDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0x80 && c <= 0xA5);
}

}  // namespace

SpeakingFrontend::SpeakingFrontend(std::unique_ptr<Frontend> inner, Screen& screen,
                                   std::unique_ptr<SpeechService> voice)
    : ForwardingFrontend(std::move(inner)),
      screen_(screen),
      next_(screen.listener()),
      voice_(std::move(voice)) {
  // next_ has to be read before this call: afterwards the listener would be this object, and
  // RowLeft would call itself without end.
  screen_.set_listener(this);
}

SpeakingFrontend::~SpeakingFrontend() { screen_.set_listener(next_); }

Capabilities SpeakingFrontend::capabilities() {
  Capabilities can = inner().capabilities();
  // Set nowhere else, so NextWholeLine gives nullopt until capabilities() has been called.
  inner_lines_ = can.whole_lines;
  if (can.whole_lines != nullptr) can.whole_lines = this;
  can.speech = true;
  return can;
}

std::optional<Key> SpeakingFrontend::WaitKey(const Screen& screen, Awaited awaited) {
  // A line may take many waits, one a key; speaking at the later ones would read the typed letters
  // back.
  if (!in_line_) SpeakBeforeWait();
  if (awaited == Awaited::kLine) in_line_ = true;
  std::optional<Key> key = inner().WaitKey(screen, awaited);
  Heard(key.has_value());
  return key;
}

void SpeakingFrontend::LineDone(const Text& line) {
  in_line_ = false;
  said_row_ = 0;
  inner().LineDone(line);
}

std::optional<Key> SpeakingFrontend::PollKey(const Screen& screen) {
  // A game that polls in a loop is not read again and again: with nothing new on the row, nothing
  // is owed.
  if (!in_line_) SpeakBeforeWait();
  std::optional<Key> key = inner().PollKey(screen);
  Heard(key.has_value());
  return key;
}

void SpeakingFrontend::Notice(const std::string& message_utf8) {
  OweUtf8(message_utf8);
  SayOwed();
  inner().Notice(message_utf8);
}

bool SpeakingFrontend::Confirm(Screen& screen, const std::string& question_utf8) {
  OweUtf8(question_utf8);
  SayOwed();
  const bool yes = inner().Confirm(screen, question_utf8);
  Heard(true);
  return yes;
}

void SpeakingFrontend::ShowFatalReport(Screen& screen) {
  SpeakBeforeWait();
  inner().ShowFatalReport(screen);
  Heard(true);
}

void SpeakingFrontend::RunEnded(const Screen& screen, int status, const std::string& report_utf8) {
  // The last words of a game that ends without waiting ("Has muerto.").
  if (!in_line_) SpeakBeforeWait();
  inner().RunEnded(screen, status, report_utf8);
}

std::optional<Text> SpeakingFrontend::NextWholeLine(const Screen& screen) {
  if (inner_lines_ == nullptr) return std::nullopt;
  SpeakBeforeWait();
  // The line is put on the screen as if typed before LineDone: its rows are its echo.
  in_line_ = true;
  std::optional<Text> line = inner_lines_->NextWholeLine(screen);
  Heard(line.has_value());
  return line;
}

void SpeakingFrontend::RowLeft(int row, bool newline) {
  if (next_ != nullptr) next_->RowLeft(row, newline);
  const bool said_before = row == said_row_;
  // Forgotten even while a line is typed, since the same row number may next hold other text.
  if (said_before) said_row_ = 0;
  if (in_line_) return;
  const Text text = screen_.RowText(row);
  // With "Ready? " read at the wait (7 columns) and the row left as "Ready? Yes", "Yes" is owed.
  Owe(said_before ? text.substr(std::min(said_columns_, text.size())) : text);
}

void SpeakingFrontend::ScreenTakenBack(const Screen& screen) {
  if (next_ != nullptr) next_->ScreenTakenBack(screen);
  Heard(true);
  owed_.clear();
  said_row_ = 0;
  // Stops short of the cursor's row, which the next wait reads whole because said_row_ is 0.
  for (int row = screen.window_top(); row < screen.cursor_row(); ++row) {
    Owe(screen.RowText(row));
  }
}

void SpeakingFrontend::SpeakBeforeWait() {
  const int row = screen_.cursor_row();
  // Columns count from 1: a cursor at column 8 has 7 characters before it.
  const Text text = screen_.RowText(row).substr(
      0, static_cast<std::size_t>(std::max(0, screen_.cursor_column() - 1)));
  const std::size_t from = row == said_row_ ? std::min(said_columns_, text.size()) : 0;
  Owe(text.substr(from));
  said_row_ = row;
  said_columns_ = text.size();
  SayOwed();
}

void SpeakingFrontend::Heard(bool typed) {
  if (!typed || !speaking_) return;
  voice_->Cancel();
  speaking_ = false;
  TellIfLost();
}

void SpeakingFrontend::TellIfLost() {
  if (told_lost_ || !voice_->Lost()) return;
  told_lost_ = true;
  // Goes to the wrapped front end directly, as this class's own Notice would speak it to the lost
  // voice.
  inner().Notice(
      Tr("The voice is gone: speech-dispatcher stopped answering. The game goes on without it."));
}

void SpeakingFrontend::Owe(const Text& cp437) {
  if (std::none_of(cp437.begin(), cp437.end(),
                   [](char c) { return IsCp437LetterOrDigit(static_cast<unsigned char>(c)); })) {
    return;
  }
  Text squeezed;
  for (const char c : cp437) {
    // Drops leading and repeated blanks: "  a   b " becomes "a b" once the loop below trims the
    // end.
    if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
    squeezed += c;
  }
  while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
  OweUtf8(Cp437ToUtf8(squeezed, false));
}

void SpeakingFrontend::OweUtf8(const std::string& utf8) {
  if (utf8.empty()) return;
  if (!owed_.empty()) owed_ += '\n';
  owed_ += utf8;
}

void SpeakingFrontend::SayOwed() {
  if (owed_.empty()) return;
  voice_->Say(owed_);
  owed_.clear();
  speaking_ = true;
  TellIfLost();
}

}  // namespace candil
