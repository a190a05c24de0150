#pragma once
// The browser page's front end: the screen drawn as the window draws it, keys from the
// page's queue, and what the page's script and screen readers need besides: the state
// of the run, a count of the waits for input, the rows as text, and the text each turn
// adds. It blocks in its key waits as every front end does; the WebAssembly build makes
// those waits give the page's event loop its turn.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"
#include "frontends/monitor/monitor_image.h"
#include "frontends/web/web_host.h"

namespace candil {

// The key a typed character (a Unicode code point) gives: its code page 437 byte, "?"
// for a character the code page lacks, as everywhere else; nullopt for 0 and for what is
// no code point.
std::optional<Key> KeyFromCodePoint(uint32_t code_point);

class WebFrontend : public Frontend, public ScreenListener {
 public:
  // Listens to `screen` (in front of whichever listener it had) for the rows it
  // announces; `host` outlives it.
  WebFrontend(Screen& screen, WebHost& host);
  ~WebFrontend() override;
  WebFrontend(const WebFrontend&) = delete;
  WebFrontend& operator=(const WebFrontend&) = delete;

  // --- Console ---------------------------------------------------------------------
  // Ctrl+Z and Ctrl+Y are keys here; PgUp turns the scrollback on the canvas and in the
  // text copy; the graphics screen is pixels; the text is told to screen readers.
  Capabilities capabilities() override;
  void Present(const Screen& screen) override;
  // A line's keys are one wait, from its first key to LineDone.
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override;
  void LineDone(const Text& line) override;
  std::optional<Key> PollKey(const Screen& screen) override;
  bool InputHasEnded() const override { return stopped_; }
  bool CloseRequested() override;
  void DiscardPendingKeys() override;
  void Pause(int milliseconds) override { host_.Sleep(milliseconds); }
  void Beep() override { host_.Beep(); }
  bool Interactive() const override { return true; }
  void SuspendForCommand() override {}
  void ResumeAfterCommand() override {}

  // --- Voice -----------------------------------------------------------------------
  // Over the canvas until the next key, and told to screen readers.
  void Notice(const std::string& message_utf8) override;
  // Shown over the canvas; answered by the keys of YesNoAnswer.
  bool Confirm(Screen& screen, const std::string& question_utf8) override;
  // A question over the canvas, told to screen readers once; a view drawn in the screen's
  // place.
  std::optional<Key> WaitKeyOver(const Screen& screen, const Overlay& overlay) override;
  void ShowFatalReport(Screen& screen) override;
  void GameTitle(const std::string&) override {}
  void WritesFolder(const std::filesystem::path&) override {}
  void PictureShown(const std::string&) override {}
  // The last screen stays, without a cursor; the page is told whether the run failed.
  void RunEnded(const Screen& screen, int status, const std::string& report_utf8) override;

  // --- ScreenListener --------------------------------------------------------------
  void RowLeft(int row, bool newline) override;
  // The page draws the screen taken back whole, as it draws every screen.
  void ScreenTakenBack(const Screen& screen) override {
    if (next_listener_ != nullptr) next_listener_->ScreenTakenBack(screen);
  }

  uint64_t waits() const { return waits_; }

 private:
  // A read of a line or a key begins: counted, and the new text told.
  void StartWait(const Screen& screen, WebState state);
  void SetState(WebState state);
  void AnnounceNewText();
  // Draws the screen when it or its blink phase changed since the last draw.
  void Draw(const Screen& screen);
  // The pixels of `rect` of shown_ into rgba_.
  void ToRgba(const PixelRect& rect);
  // A key the person gave; takes away a notice that was shown.
  std::optional<Key> Take();

  Screen& screen_;
  WebHost& host_;
  ScreenListener* next_listener_;
  WebState state_ = WebState::kRunning;
  uint64_t waits_ = 0;
  bool in_line_ = false;
  bool polling_ = false;
  bool stopped_ = false;
  bool notice_shown_ = false;
  std::string notice_text_;
  bool ended_ = false;
  uint64_t last_yield_ms_ = 0;
  uint64_t start_ms_ = 0;

  // What was drawn last, so that an unchanged screen is not drawn again.
  uint64_t drawn_changes_ = UINT64_MAX;
  const Screen* drawn_screen_ = nullptr;
  bool drawn_text_on_ = true, drawn_cursor_ = false;
  std::vector<std::string> shown_rows_;
  MonitorImage base_;   // the screen without the cursor
  MonitorImage shown_;  // and with it, as the page has it
  std::vector<uint8_t> rgba_;

  // Rows left since the last announcement, a screenful at most: a game printing in a
  // poll loop leaves rows for minutes without a wait, and a screen reader is told the
  // last screenful with a mark that more went by. Then the part of the cursor's row
  // already told (a prompt), which its row must not tell again when it is left.
  std::deque<std::string> unannounced_;
  bool more_went_by_ = false;
  int told_row_ = 0;
  std::string told_row_text_;
  // The question last told to screen readers, so that a key that does not answer it does
  // not have it read out again.
  std::string told_question_;
};

}  // namespace candil
