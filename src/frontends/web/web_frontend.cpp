#include "frontends/web/web_frontend.h"

#include <algorithm>
#include <cctype>

#include "console/cp437.h"
#include "console/over_screen.h"
#include "frontends/monitor/monitor_image.h"

namespace candil {
namespace {

// A game polling the keyboard in a loop gives the page its events and a drawn screen at
// most this often: each yield costs the page a task, and the tube drew 70 frames a second.
constexpr uint64_t kMinPollYieldMs = 1000 / 70;

std::string RowUtf8(const Screen& screen, int row) {
  return Cp437ToUtf8(screen.RowText(row), /*keep_controls=*/false);
}

void AppendCodePoint(uint32_t code_point, std::string* utf8) {
  if (code_point < 0x80) {
    *utf8 += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    *utf8 += static_cast<char>(0xC0 | (code_point >> 6));
    *utf8 += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    *utf8 += static_cast<char>(0xE0 | (code_point >> 12));
    *utf8 += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    *utf8 += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    *utf8 += static_cast<char>(0xF0 | (code_point >> 18));
    *utf8 += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    *utf8 += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    *utf8 += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// Whether a piece of a row holds a letter or a digit (any character past ASCII counts).
bool SaysSomething(const std::string& utf8) {
  return std::any_of(utf8.begin(), utf8.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || std::isalnum(byte);
  });
}

}  // namespace

std::optional<Key> KeyFromCodePoint(uint32_t code_point) {
  if (code_point == 0 || code_point > 0x10FFFF) return std::nullopt;
  std::string utf8;
  AppendCodePoint(code_point, &utf8);
  const Text cp437 = Utf8ToCp437(utf8);
  if (cp437.size() != 1) return std::nullopt;
  return Key::Char(static_cast<uint8_t>(cp437[0]));
}

WebFrontend::WebFrontend(Screen& screen, WebHost& host)
    : screen_(screen), host_(host), next_listener_(screen.listener()) {
  screen_.set_listener(this);
  start_ms_ = host_.NowMs();
}

WebFrontend::~WebFrontend() { screen_.set_listener(next_listener_); }

Capabilities WebFrontend::capabilities() {
  Capabilities can;
  can.undo_keys = true;
  can.pixels = true;
  can.speech = true;
  can.scrollback = true;
  return can;
}

void WebFrontend::Present(const Screen&) {
  // Drawn at the next wait or yield: the page shows nothing before it gets its turn.
}

std::optional<Key> WebFrontend::WaitKey(const Screen& screen, Awaited awaited) {
  told_question_.clear();
  if (awaited == Awaited::kLine && !in_line_) {
    // The echo of the typed line is the player's own: the rows the editor leaves are not
    // announced, and the prompt's row was told before the line began.
    StartWait(screen, WebState::kLine);
    in_line_ = true;
  } else if (awaited == Awaited::kKey) {
    StartWait(screen, WebState::kKey);
  }
  for (;;) {
    if (std::optional<Key> key = Take()) {
      if (!in_line_) SetState(WebState::kRunning);
      return key;
    }
    if (stopped_ || host_.StopRequested()) {
      stopped_ = true;
      return std::nullopt;
    }
    Draw(screen);
    const uint64_t ms = host_.NowMs() - start_ms_;
    host_.WaitForKey(static_cast<int>(MsUntilBlinkChange(ms, screen.cursor_visible())));
  }
}

std::optional<Key> WebFrontend::PollKey(const Screen& screen) {
  told_question_.clear();
  // A run of polls is one wait: a test that sees it waits once, however long it polls.
  if (!polling_) {
    StartWait(screen, WebState::kKey);
    polling_ = true;
    last_yield_ms_ = host_.NowMs();
  } else if (host_.NowMs() - last_yield_ms_ >= kMinPollYieldMs) {
    Draw(screen);
    host_.Yield();
    last_yield_ms_ = host_.NowMs();
  }
  std::optional<Key> key = Take();
  if (key) {
    polling_ = false;
    SetState(WebState::kRunning);
  } else if (host_.StopRequested()) {
    stopped_ = true;
  }
  return key;
}

bool WebFrontend::CloseRequested() {
  Draw(screen_);
  host_.Yield();
  if (host_.StopRequested()) stopped_ = true;
  return stopped_;
}

void WebFrontend::DiscardPendingKeys() {
  while (host_.TakeKey()) {
  }
}

void WebFrontend::LineDone(const Text&) {
  in_line_ = false;
  told_row_ = 0;
  SetState(WebState::kRunning);
}

void WebFrontend::Notice(const std::string& message_utf8) {
  // A command's answer may come as several notices (/ayuda gives one a line): all of them
  // stay until the next key.
  notice_text_ = notice_shown_ ? notice_text_ + "\n" + message_utf8 : message_utf8;
  host_.ShowNotice(notice_text_);
  host_.Announce(message_utf8);
  notice_shown_ = true;
}

bool WebFrontend::Confirm(Screen& screen, const std::string& question_utf8) {
  // Keys typed ahead for the game must not answer a question they never saw.
  DiscardPendingKeys();
  return AskYesNo(*this, screen, question_utf8);
}

std::optional<Key> WebFrontend::WaitKeyOver(const Screen& screen, const Overlay& overlay) {
  const Screen& shown = overlay.view != nullptr ? *overlay.view : screen;
  const std::string& question = overlay.question_utf8;
  if (!question.empty()) {
    host_.ShowNotice(question);
    if (question != told_question_) host_.Announce(question);
    told_question_ = question;
  }
  // Each view of the scrollback is drawn whole: a copy carries the screen's own change
  // count, and may take the last one's place in memory.
  if (overlay.view != nullptr) drawn_changes_ = UINT64_MAX;
  const WebState before = state_;
  StartWait(shown, WebState::kKey);
  std::optional<Key> key;
  for (;;) {
    key = host_.TakeKey();
    if (key) break;
    if (stopped_ || host_.StopRequested()) {
      stopped_ = true;
      break;
    }
    Draw(shown);
    const uint64_t ms = host_.NowMs() - start_ms_;
    host_.WaitForKey(static_cast<int>(MsUntilBlinkChange(ms, shown.cursor_visible())));
  }
  if (!question.empty()) {
    host_.ShowNotice("");
    notice_shown_ = false;
  }
  SetState(before);
  return key;
}

void WebFrontend::ShowFatalReport(Screen& screen) { WaitKey(screen, Awaited::kKey); }

void WebFrontend::RunEnded(const Screen& screen, int status, const std::string&) {
  // A line the input's end broke off is over too: the last rows are the game's.
  in_line_ = false;
  ended_ = true;
  Draw(screen);
  AnnounceNewText();
  SetState(status != 0 ? WebState::kFailed : WebState::kEnded);
}

void WebFrontend::RowLeft(int row, bool newline) {
  if (!in_line_) {
    std::string text = RowUtf8(screen_, row);
    if (row == told_row_) {
      if (text.compare(0, told_row_text_.size(), told_row_text_) == 0) {
        text.erase(0, told_row_text_.size());
      }
      told_row_ = 0;
    }
    if (!text.empty()) unannounced_.push_back(std::move(text));
    if (unannounced_.size() > static_cast<std::size_t>(Screen::kRows)) {
      unannounced_.pop_front();
      more_went_by_ = true;
    }
  }
  if (next_listener_ != nullptr) next_listener_->RowLeft(row, newline);
}

void WebFrontend::StartWait(const Screen& screen, WebState state) {
  ++waits_;
  polling_ = false;
  Draw(screen);
  AnnounceNewText();
  SetState(state);
}

void WebFrontend::SetState(WebState state) {
  state_ = state;
  host_.SetState(state, waits_);
}

void WebFrontend::AnnounceNewText() {
  std::string text = more_went_by_ ? "…" : "";
  for (const std::string& row : unannounced_) {
    if (!text.empty()) text += '\n';
    text += row;
  }
  unannounced_.clear();
  more_went_by_ = false;
  const int row = screen_.cursor_row();
  if (screen_.row_dirty(row)) {
    const std::string current = RowUtf8(screen_, row);
    std::string rest = current;
    if (row == told_row_ && rest.compare(0, told_row_text_.size(), told_row_text_) == 0) {
      rest.erase(0, told_row_text_.size());
    }
    // A prompt of signs alone (">") is no news: every turn would end with it.
    if (SaysSomething(rest)) {
      if (!text.empty()) text += '\n';
      text += rest;
    }
    told_row_ = row;
    told_row_text_ = current;
  }
  if (!text.empty()) host_.Announce(text);
}

void WebFrontend::Draw(const Screen& screen) {
  const BlinkPhase phase = BlinkPhaseAt(host_.NowMs() - start_ms_);
  // The last screen stays as the game left it: no cursor, blinking text shown, as the
  // end-of-run screenshot has it.
  const bool text_on = ended_ || phase.text_on || !HasBlinkingText(screen);
  const bool cursor = !ended_ && screen.cursor_visible() && phase.cursor_on && host_.HasFocus();
  const bool changed = screen.change_count() != drawn_changes_ || &screen != drawn_screen_;
  if (!changed && text_on == drawn_text_on_ && cursor == drawn_cursor_) return;

  if (changed || text_on != drawn_text_on_) {
    RenderScreenImage(screen, text_on, &base_);
    shown_ = base_;
    if (cursor) DrawCursor(screen, &shown_);
    ToRgba(PixelRect{0, 0, shown_.width, shown_.height});
    host_.ShowImage(rgba_, shown_.width, shown_.height);
  } else {
    // Only the cursor blinked: its few pixels go to the page, not the whole screen
    // again every eighth of a second while the player thinks.
    const PixelRect rect = CursorRect(screen);
    if (cursor) {
      DrawCursor(screen, &shown_);
    } else {
      CopyRect(base_, rect, &shown_);
    }
    ToRgba(rect);
    host_.ShowImagePart(rgba_, shown_.width, shown_.height, rect.x, rect.y, rect.width,
                        rect.height);
  }
  drawn_changes_ = screen.change_count();
  drawn_screen_ = &screen;
  drawn_text_on_ = text_on;
  drawn_cursor_ = cursor;

  if (!changed) return;
  std::vector<std::string> rows;
  rows.reserve(Screen::kRows);
  for (int row = 1; row <= Screen::kRows; ++row) rows.push_back(RowUtf8(screen, row));
  if (rows != shown_rows_) {
    shown_rows_ = std::move(rows);
    host_.ShowRows(shown_rows_);
  }
}

void WebFrontend::ToRgba(const PixelRect& rect) {
  rgba_.resize(shown_.pixels.size() * 4);
  const int x_end = std::min(rect.x + rect.width, shown_.width);
  const int y_end = std::min(rect.y + rect.height, shown_.height);
  for (int y = std::max(rect.y, 0); y < y_end; ++y) {
    for (int x = std::max(rect.x, 0); x < x_end; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * shown_.width + x;
      const uint32_t pixel = shown_.pixels[i];
      rgba_[i * 4] = static_cast<uint8_t>(pixel >> 16);
      rgba_[i * 4 + 1] = static_cast<uint8_t>(pixel >> 8);
      rgba_[i * 4 + 2] = static_cast<uint8_t>(pixel);
      rgba_[i * 4 + 3] = 0xFF;
    }
  }
}

std::optional<Key> WebFrontend::Take() {
  std::optional<Key> key = host_.TakeKey();
  if (key && notice_shown_) {
    host_.ShowNotice("");
    notice_shown_ = false;
  }
  return key;
}

}  // namespace candil
