#pragma once
// A headless front end for tests: keys come from a queue the test fills, and the
// rows the cursor leaves are kept as plain mode would write them, so a test can
// read the output of a run as a transcript. The screen itself is the model under
// test; assert on it directly.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"

namespace candil {

class TestFrontend : public Frontend, public ScreenListener {
 public:
  // Listens to `screen` (which must outlive this front end) from now on.
  explicit TestFrontend(Screen& screen);
  ~TestFrontend() override;
  TestFrontend(const TestFrontend&) = delete;
  TestFrontend& operator=(const TestFrontend&) = delete;

  // --- Keys, taken in the order queued ----------------------------------------------
  // Each byte of `cp437` as one key.
  TestFrontend& Type(std::string_view cp437);
  // The line's bytes and Enter.
  TestFrontend& TypeLine(std::string_view cp437);
  // The same for a line written in UTF-8 (turned into code page 437).
  TestFrontend& TypeLineUtf8(std::string_view utf8);
  TestFrontend& Press(Key key);
  TestFrontend& PressExtended(uint8_t scan) { return Press(Key::Extended(scan)); }
  // A moment with no key: the next PollKey returns nothing (and takes the marker);
  // WaitKey passes over it; DiscardPendingKeys drops the keys before it.
  TestFrontend& NoKey();
  // Keys (and markers) not taken yet.
  std::size_t pending() const { return queue_.size(); }

  // --- Settings ------------------------------------------------------------------
  void set_interactive(bool interactive) { interactive_ = interactive; }
  void set_confirm_answer(bool answer) { confirm_answer_ = answer; }
  // Whether CloseRequested says the window was closed; counts the questions.
  void set_close_requested(bool closed) { close_requested_ = closed; }
  int close_checks() const { return close_checks_; }

  // --- What happened ---------------------------------------------------------------
  // Rows as they were left, UTF-8, trailing blanks removed.
  const std::vector<std::string>& transcript() const { return transcript_; }
  // The transcript as plain mode would print it: each row and "\n", then the row the
  // cursor is on if something was written on it (without a line end).
  std::string Output() const;
  const std::vector<std::string>& questions() const { return questions_; }
  // Candil's own messages, UTF-8, in the order given.
  const std::vector<std::string>& notices() const { return notices_; }
  int beeps() const { return beeps_; }
  int presents() const { return presents_; }
  int fatal_reports() const { return fatal_reports_; }
  std::size_t discarded_keys() const { return discarded_; }

  // --- Frontend ----------------------------------------------------------------------
  void Present(const Screen& screen) override;
  std::optional<Key> WaitKey(const Screen& screen) override;
  std::optional<Key> PollKey(const Screen& screen) override;
  void DiscardPendingKeys() override;
  void Beep() override { ++beeps_; }
  bool Interactive() const override { return interactive_; }
  bool InputHasEnded() const override { return queue_.empty(); }
  bool Confirm(Screen& screen, const std::string& question_utf8) override;
  bool CloseRequested() override {
    ++close_checks_;
    return close_requested_;
  }
  void Notice(const std::string& message_utf8) override { notices_.push_back(message_utf8); }
  // Ctrl+Z and Ctrl+Y as the window takes them, once the test allows it.
  void set_takes_undo_keys(bool takes) { takes_undo_keys_ = takes; }
  void SetUndoKeys(bool on) override { undo_keys_ = on && takes_undo_keys_; }
  bool UndoKeysOn() const override { return undo_keys_; }
  void ShowFatalReport(Screen& screen) override;

  // --- ScreenListener ----------------------------------------------------------------
  void RowLeft(int row, bool newline) override;

 private:
  Screen& screen_;
  std::deque<std::optional<Key>> queue_;  // nullopt: the no-key marker
  bool interactive_ = false;
  bool confirm_answer_ = false;
  bool close_requested_ = false;
  int close_checks_ = 0;
  std::vector<std::string> transcript_;
  std::vector<std::string> questions_;
  std::vector<std::string> notices_;
  bool takes_undo_keys_ = false;
  bool undo_keys_ = false;
  int beeps_ = 0;
  int presents_ = 0;
  int fatal_reports_ = 0;
  std::size_t discarded_ = 0;
};

}  // namespace candil
