#pragma once
// The front end of a game playing by itself: it shows nothing and feeds each turn the
// input it is given, as a --replay file would (the same text, read the same way), so
// that the input written down for a finding replays exactly. When that input is used up
// inside a turn, every read gets the answer a player in a hurry gives - Enter for a key
// wait, no key for a key poll, an empty line for a line read - and the place is noted,
// so that the explorer can come back and try the other answers there.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "session/input_script.h"

namespace candil {

class ExploreFrontend : public Frontend, public LineSource {
 public:
  enum class ReadKind { kKeyWait, kKeyPoll, kLine };
  // A read beyond the given input: what it was, the input up to it, and how many
  // script commands had been performed when it came.
  struct OpenRead {
    ReadKind kind;
    std::string before;
    std::size_t steps;
  };

  // A new turn: `input` is read first. `steps` tells how many commands have been
  // performed so far (the explorer's count), for the reads it notes.
  void Begin(std::string input, const std::size_t* steps);
  // Whether all of the given input was read (else the turn did not go as it was meant).
  bool UsedUp() const { return script_ && script_->AtEnd(); }
  // The input as read, with the answers given after it: the --replay text of the turn.
  const std::string& given() const { return given_; }
  const std::vector<OpenRead>& open_reads() const { return open_reads_; }
  // The last row with text on the screen when the last read came: an ending's own
  // text was shown before its last key wait, or after its last read.
  const Text& row_at_last_read() const { return row_at_last_read_; }
  // A turn that reads on and on (a loop polling keys) or runs too long is given up.
  void set_limits(int max_reads, std::chrono::milliseconds max_time) {
    max_reads_ = max_reads;
    max_time_ = max_time;
  }

  Capabilities capabilities() override {
    Capabilities what;
    what.whole_lines = this;
    return what;
  }
  void Present(const Screen&) override {}
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override;
  void LineDone(const Text&) override {}
  std::optional<Key> PollKey(const Screen& screen) override;
  bool InputHasEnded() const override { return false; }
  bool CloseRequested() override;
  void DiscardPendingKeys() override {}
  void Pause(int) override {}
  void Beep() override {}
  bool Interactive() const override { return false; }
  void SuspendForCommand() override {}
  void ResumeAfterCommand() override {}

  void Notice(const std::string&) override {}
  bool Confirm(Screen&, const std::string&) override { return false; }
  std::optional<Key> WaitKeyOver(const Screen&, const Overlay&) override {
    return Key::Char(keys::kEnter);
  }
  void ShowFatalReport(Screen&) override {}
  void GameTitle(const std::string&) override {}
  void WritesFolder(const std::filesystem::path&) override {}
  void PictureShown(const std::string&) override {}
  void RunEnded(const Screen&, int, const std::string&) override {}

  std::optional<Text> NextWholeLine(const Screen& screen) override;

 private:
  bool Given() const { return script_ && !script_->AtEnd(); }
  void CountRead(const Screen& screen);
  void Open(ReadKind kind);

  std::optional<InputScript> script_;
  std::string given_;
  std::vector<OpenRead> open_reads_;
  const std::size_t* steps_ = nullptr;
  int reads_ = 0;
  Text row_at_last_read_;
  int max_reads_ = 200;
  std::chrono::milliseconds max_time_{2000};
  std::chrono::steady_clock::time_point started_;
};

// The last row of `screen` that holds text, or the empty text.
Text LastRowWithText(const Screen& screen);

// Thrown out of a turn that read more than the explorer allows.
class TurnGivenUp : public std::exception {
 public:
  const char* what() const noexcept override { return "turn given up"; }
};

}  // namespace candil
