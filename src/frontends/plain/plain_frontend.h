#pragma once
// Plain mode: the game as a stream of UTF-8 lines on stdout, its input from stdin.
// A row is written once the cursor leaves it, trailing blanks removed; while input
// is awaited the row so far (the prompt) is written without a line end. When stdin
// is not a terminal every line read is echoed after its prompt, so the output reads
// as a transcript of the session. Candil's own messages go to stderr (the seam's
// default Notice), never into that transcript.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "console/frontend.h"
#include "console/screen.h"

namespace candil {

class PlainFrontend : public Frontend, public ScreenListener {
 public:
  // Listens to `screen`, which must outlive this front end.
  PlainFrontend(Screen& screen, std::istream& in, std::ostream& out, bool stdin_is_terminal,
                bool stdout_is_terminal);
  // Finishes the output (see Finish) and stops listening.
  ~PlainFrontend() override;
  PlainFrontend(const PlainFrontend&) = delete;
  PlainFrontend& operator=(const PlainFrontend&) = delete;

  // Writes what is owed at the end of the program: the cursor's row if something is
  // on it, or the line end after a prompt. Later calls write nothing.
  void Finish();

  void Present(const Screen& screen) override;
  // A key is the next character of stdin: LF (or CR LF) is Enter, 13. At a terminal a
  // key is a whole line (KeyOfTypedLine), so that the Enter after it is no line.
  std::optional<Key> WaitKey(const Screen& screen) override;
  // The same as WaitKey: in plain mode every key is typed ahead.
  std::optional<Key> PollKey(const Screen& screen) override;
  void Beep() override {}
  bool Interactive() const override { return stdin_is_terminal_ && stdout_is_terminal_; }
  bool InputHasEnded() const override { return ended_; }
  // One line of stdin, LF or CR LF ended, at most 255 characters kept; at a terminal
  // edited with the usual keys and a history of the lines typed.
  std::optional<Text> ReadLine(Screen& screen, LineHistory& history) override;
  // Asked on stdout only when a person is there; "s" or "y" is yes.
  bool Confirm(Screen& screen, const std::string& question_utf8) override;

  void RowLeft(int row, bool newline) override;

 private:
  friend std::unique_ptr<Frontend> MakePlainFrontend(Screen&, std::istream&, std::ostream&, bool,
                                                     bool);
  void FlushPrompt(const Screen& screen);
  // Stdin a terminal: a line edited after the prompt so far; nullopt at the input's end.
  std::optional<std::string> ReadTypedLineAfterPrompt(const Screen& screen, bool remember);
  std::optional<Key> ReadKey(const Screen& screen);
  void EndPartialLine();

  Screen& screen_;
  std::istream& in_;
  std::ostream& out_;
  bool stdin_is_terminal_;
  bool stdout_is_terminal_;
  bool ended_ = false;
  bool finished_ = false;
  bool silent_ = false;       // rows the terminal has shown already (typed lines)
  int partial_row_ = 0;       // the row written without its line end, 0 for none
  std::string partial_text_;  // what of it was written
  // At a terminal, the line editor that reads stdin (the program's own stdin only);
  // without one a typed line is the next line of `in`.
  std::optional<std::string> (*read_typed_)(const std::string& prompt, bool remember) = nullptr;
};

// A key typed at a terminal, where plain mode reads whole lines: the line's first
// character; an empty line is Enter; a key's name in braces as --record writes it
// ("{Esc}", "{F1}", "{Up}") is that key. nullopt for a line that gives no key.
std::optional<Key> KeyOfTypedLine(const std::string& line_utf8);

std::unique_ptr<Frontend> MakePlainFrontend(Screen& screen, std::istream& in, std::ostream& out,
                                            bool stdin_is_terminal, bool stdout_is_terminal);

}  // namespace candil
