#pragma once
// --transcript FILE: everything the screen shows, the player's lines included, as UTF-8
// text appended to FILE - a row once the cursor leaves it, as plain mode writes rows.
// It listens in front of whichever listener the screen had, and passes every row on.

#include <fstream>
#include <string>

#include "console/screen.h"

namespace candil {

class Transcript : public ScreenListener {
 public:
  Transcript(Screen& screen, const std::string& path);
  ~Transcript() override;
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;
  bool ok() const { return out_.good(); }

  // Rows are written into the file's buffer; Flush hands them to the system. A write
  // per row cost a turn more than the rest of the turn, so the rows go out at each
  // prompt (the progress keeper's hook), where a kill loses only the turn being played.
  void RowLeft(int row, bool newline) override;
  void Flush() { out_.flush(); }
  // Passed on only: the transcript keeps the session as it went, the rows before the
  // undo included, and the turns after it say the rest.
  void ScreenTakenBack(const Screen& screen) override {
    if (next_ != nullptr) next_->ScreenTakenBack(screen);
  }
  // A line of Candil's own between sessions (the automatic transcripts keep many in one
  // file); never a row of the screen.
  void WriteLine(const std::string& utf8_line) { out_ << utf8_line << '\n' << std::flush; }

 private:
  Screen& screen_;
  ScreenListener* next_;
  std::ofstream out_;
};

}  // namespace candil
