#pragma once
// --record FILE and --replay FILE: the player's lines and keys as a text file, one
// stream of typed characters. A line is its text and a line end; a key is its character,
// or its name in braces for the keys that have none ({Esc}, {F1}, {Up}); {none} is a key
// poll that found no key, so that key menus and key jumps replay exactly; "{{" is a
// brace. The file is UTF-8.

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "console/forwarding_frontend.h"
#include "console/keys.h"

namespace candil {

// One key as the file writes it ("\n" for Enter).
std::string KeyToken(std::optional<Key> key);

// Reads keys and lines back from the text of a recording.
class InputScript {
 public:
  explicit InputScript(std::string utf8) : text_(std::move(utf8)) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The next token as a key poll sees it: nullopt for {none}.
  std::optional<Key> NextKey();
  // The rest of the current line (tokens as their text, {none} dropped).
  Text NextLine();

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// Wraps the real front end: feeds a recording first, records what the player gives.
// When the recording is used up, the real front end takes over, or, when
// `end_after_replay` (a front end of whole lines: plain mode), the input ends. The lines
// of a recording come whole; the lines typed after it are recorded whole at LineDone,
// however they were typed.
class RecordReplayFrontend : public ForwardingFrontend, public LineSource {
 public:
  RecordReplayFrontend(std::unique_ptr<Frontend> inner, std::optional<std::string> replay_utf8,
                       const std::string& record_path, bool end_after_replay);
  bool record_ok() const { return !recording_ || record_.good(); }

  Capabilities capabilities() override;
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override;
  void LineDone(const Text& line) override;
  std::optional<Key> PollKey(const Screen& screen) override;
  bool InputHasEnded() const override;
  void DiscardPendingKeys() override;
  std::optional<Text> NextWholeLine(const Screen& screen) override;

 private:
  bool Replaying() const { return replay_ && !replay_->AtEnd(); }
  bool Ended() const { return replay_ && replay_->AtEnd() && end_after_replay_; }
  void Record(const std::string& token);

  std::optional<InputScript> replay_;
  bool end_after_replay_;
  bool recording_;
  std::ofstream record_;
};

}  // namespace candil
