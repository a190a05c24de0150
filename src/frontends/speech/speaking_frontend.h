#pragma once
// --speech: the text a turn brings is read aloud, around whichever front end shows it.
// What the game wrote since the player last typed is read when it waits for them (a
// line, a key, a poll that finds none), the prompt so far included; the first key the
// player gives stops the reading. The line the player typed is never read back: rows
// left while a line is read are its echo. Candil's own notices and questions are read
// where they come. After an undo, a redo or a load the text window is read again as it
// now stands, so that a listener knows where they are.
//
// Rows with no letter or digit (a frame, a rule of dashes) are passed over, and runs of
// blanks are read as one: a game lays its screen out with them, and a voice would read
// each box-drawing character by name.

#include <memory>
#include <optional>
#include <string>

#include "console/forwarding_frontend.h"
#include "console/screen.h"
#include "frontends/speech/speech_service.h"

namespace candil {

class SpeakingFrontend : public ForwardingFrontend, public LineSource, public ScreenListener {
 public:
  // Listens to `screen` (which must outlive this front end) in front of its listener.
  SpeakingFrontend(std::unique_ptr<Frontend> inner, Screen& screen,
                   std::unique_ptr<SpeechService> voice);
  ~SpeakingFrontend() override;
  SpeakingFrontend(const SpeakingFrontend&) = delete;
  SpeakingFrontend& operator=(const SpeakingFrontend&) = delete;

  // --- Console ---------------------------------------------------------------------
  // The wrapped front end's, with speech; whole lines come through this wrapper.
  Capabilities capabilities() override;
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override;
  void LineDone(const Text& line) override;
  std::optional<Key> PollKey(const Screen& screen) override;

  // --- Voice -----------------------------------------------------------------------
  void Notice(const std::string& message_utf8) override;
  bool Confirm(Screen& screen, const std::string& question_utf8) override;
  void ShowFatalReport(Screen& screen) override;
  void RunEnded(const Screen& screen, int status, const std::string& report_utf8) override;

  // --- LineSource ------------------------------------------------------------------
  std::optional<Text> NextWholeLine(const Screen& screen) override;

  // --- ScreenListener --------------------------------------------------------------
  void RowLeft(int row, bool newline) override;
  void ScreenTakenBack(const Screen& screen) override;

 private:
  // A line or a key is awaited: reads what is owed and the cursor's row so far.
  void SpeakBeforeWait();
  // The player has typed: what is being read gives way.
  void Heard(bool typed);
  void Owe(const Text& cp437);
  void OweUtf8(const std::string& utf8);
  void SayOwed();
  // Once, when the service has gone away: the player hears nothing more and should know.
  void TellIfLost();

  Screen& screen_;
  ScreenListener* next_;
  std::unique_ptr<SpeechService> voice_;
  LineSource* inner_lines_ = nullptr;
  std::string owed_;  // UTF-8, a row a line
  // The cursor's row, read up to this column at the last wait: when the row is left,
  // only the rest of it is new.
  int said_row_ = 0;
  std::size_t said_columns_ = 0;
  bool in_line_ = false;    // between a line read's first wait and its LineDone
  bool speaking_ = false;   // something said since the last cancel
  bool told_lost_ = false;  // the notice that the voice has gone was given
};

}  // namespace candil
