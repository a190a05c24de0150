#pragma once
// The tests' one front end, headless: keys come from a queue the test fills, what the
// seam is told is kept, and the rows the cursor leaves are kept as plain mode would
// write them, so a test can read the output of a run as a transcript. The screen itself
// is the model under test; assert on it directly. Its capabilities are the test's to
// set; with whole lines, the keys up to each Enter come as one line.

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"

namespace candil {

class TestFrontend : public Frontend, public LineSource, public ScreenListener {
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
  // Ctrl+Z and Ctrl+Y as the window takes them, once the test allows it.
  void set_undo_keys(bool takes) { undo_keys_ = takes; }
  // Lines given whole (plain mode's way) rather than edited key by key.
  void set_whole_lines(bool whole) { whole_lines_ = whole; }
  // PgUp shows the scrollback, as the front ends with a screen have it.
  void set_scrollback(bool shows) { scrollback_ = shows; }

  // --- What happened ---------------------------------------------------------------
  // Rows as they were left, UTF-8, trailing blanks removed.
  const std::vector<std::string>& transcript() const { return transcript_; }
  // The transcript as plain mode would print it: each row and "\n", then the row the
  // cursor is on if something was written on it (without a line end).
  std::string Output() const;
  const std::vector<std::string>& questions() const { return questions_; }
  // The last view WaitKeyOver showed in the screen's place (the scrollback's page, the
  // help), or nullopt before any.
  const std::optional<Screen>& last_view() const { return last_view_; }
  // Candil's own messages, UTF-8, in the order given.
  const std::vector<std::string>& notices() const { return notices_; }
  // The lines told LineDone, in code page 437.
  const std::vector<Text>& lines_done() const { return lines_done_; }
  // What kind of key each WaitKey was for, in order.
  const std::vector<Awaited>& waits() const { return waits_; }
  int beeps() const { return beeps_; }
  int presents() const { return presents_; }
  int fatal_reports() const { return fatal_reports_; }
  std::size_t discarded_keys() const { return discarded_; }
  const std::vector<int>& pauses() const { return pauses_; }
  const std::string& title() const { return title_; }
  const std::vector<std::string>& pictures() const { return pictures_; }
  // The status and report RunEnded was told; nullopt before it.
  std::optional<std::pair<int, std::string>> run_end() const { return run_end_; }

  // --- Console -----------------------------------------------------------------------
  Capabilities capabilities() override;
  void Present(const Screen& screen) override;
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override;
  void LineDone(const Text& line) override { lines_done_.push_back(line); }
  std::optional<Key> PollKey(const Screen& screen) override;
  bool InputHasEnded() const override { return queue_.empty(); }
  bool CloseRequested() override {
    ++close_checks_;
    return close_requested_;
  }
  void DiscardPendingKeys() override;
  // Noted, not waited: a test needs no real time to pass.
  void Pause(int milliseconds) override { pauses_.push_back(milliseconds); }
  void Beep() override { ++beeps_; }
  bool Interactive() const override { return interactive_; }
  void SuspendForCommand() override {}
  void ResumeAfterCommand() override {}

  // --- Voice -------------------------------------------------------------------------
  void Notice(const std::string& message_utf8) override { notices_.push_back(message_utf8); }
  bool Confirm(Screen& screen, const std::string& question_utf8) override;
  std::optional<Key> WaitKeyOver(const Screen& screen, const Overlay& overlay) override;
  // Counted, then a key wait.
  void ShowFatalReport(Screen& screen) override;
  void GameTitle(const std::string& title_utf8) override { title_ = title_utf8; }
  void WritesFolder(const std::filesystem::path&) override {}
  void PictureShown(const std::string& name_utf8) override { pictures_.push_back(name_utf8); }
  void RunEnded(const Screen&, int status, const std::string& report_utf8) override {
    run_end_.emplace(status, report_utf8);
  }

  // --- LineSource --------------------------------------------------------------------
  // The keys up to the next Enter as one line (extended keys dropped).
  std::optional<Text> NextWholeLine(const Screen& screen) override;

  // --- ScreenListener ----------------------------------------------------------------
  void RowLeft(int row, bool newline) override;
  void ScreenTakenBack(const Screen&) override { ++screens_taken_back_; }
  int screens_taken_back() const { return screens_taken_back_; }

 private:
  int screens_taken_back_ = 0;
  Screen& screen_;
  std::deque<std::optional<Key>> queue_;  // nullopt: the no-key marker
  bool interactive_ = false;
  bool confirm_answer_ = false;
  bool close_requested_ = false;
  int close_checks_ = 0;
  std::vector<std::string> transcript_;
  std::vector<std::string> questions_;
  std::optional<Screen> last_view_;
  std::vector<std::string> notices_;
  bool undo_keys_ = false;
  bool whole_lines_ = false;
  bool scrollback_ = false;
  std::vector<Text> lines_done_;
  std::vector<Awaited> waits_;
  std::vector<int> pauses_;
  std::string title_;
  std::vector<std::string> pictures_;
  std::optional<std::pair<int, std::string>> run_end_;
  int beeps_ = 0;
  int presents_ = 0;
  int fatal_reports_ = 0;
  std::size_t discarded_ = 0;
};

}  // namespace candil
