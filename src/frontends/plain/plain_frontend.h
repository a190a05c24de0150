#pragma once
// Plain mode: the game as a stream of UTF-8 lines on stdout, its input from stdin.
// A row is written once the cursor leaves it, trailing blanks removed; while input
// is awaited the row so far (the prompt) is written without a line end. When stdin
// is not a terminal every line read is echoed after its prompt, so the output reads
// as a transcript of the session. Candil's own messages go to stderr, never into that
// transcript.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "console/frontend.h"
#include "console/screen.h"

namespace candil {

class PlainFrontend : public Frontend, public LineSource, public ScreenListener {
 public:
  // Listens to `screen`, which must outlive this front end.
  PlainFrontend(Screen& screen, std::istream& in, std::ostream& out, bool stdin_is_terminal,
                bool stdout_is_terminal);
  // Writes what is owed at the end: the cursor's row if something is on it, or the line
  // end after a prompt; then the report that RunEnded left for stderr.
  ~PlainFrontend() override;
  PlainFrontend(const PlainFrontend&) = delete;
  PlainFrontend& operator=(const PlainFrontend&) = delete;

  // --- Console ---------------------------------------------------------------------
  // Lines come whole, from this front end's LineSource.
  Capabilities capabilities() override;
  void Present(const Screen& screen) override;
  // A key is the next character of stdin: LF (or CR LF) is Enter, 13. At a terminal a
  // key is a whole line (KeyOfTypedLine), so that the Enter after it is no line.
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override;
  void LineDone(const Text& line) override;
  // The same as WaitKey: in plain mode every key is typed ahead.
  std::optional<Key> PollKey(const Screen& screen) override;
  bool InputHasEnded() const override { return ended_; }
  bool CloseRequested() override { return false; }
  void DiscardPendingKeys() override {}
  void Pause(int milliseconds) override { SleepFor(milliseconds); }
  void Beep() override {}
  bool Interactive() const override { return stdin_is_terminal_ && stdout_is_terminal_; }
  void SuspendForCommand() override {}
  void ResumeAfterCommand() override {}

  // --- Voice -----------------------------------------------------------------------
  // On stderr (WriteNotice), never into the transcript on stdout.
  void Notice(const std::string& message_utf8) override;
  // Asked on stdout only when a person is there; "s" or "y" is yes.
  bool Confirm(Screen& screen, const std::string& question_utf8) override;
  // The question on a line of its own; the answer is the first character of a line.
  std::optional<Key> WaitKeyOver(const Screen& screen, const Overlay& overlay) override;
  void ShowFatalReport(Screen& screen) override;
  void GameTitle(const std::string&) override {}
  void WritesFolder(const std::filesystem::path&) override {}
  void PictureShown(const std::string&) override {}
  // When stdout is no terminal (the report would be lost in a file), the report goes to
  // stderr once the output is written whole, at the end of the program.
  void RunEnded(const Screen& screen, int status, const std::string& report_utf8) override;

  // --- LineSource ------------------------------------------------------------------
  // One line of stdin, LF or CR LF ended; at a terminal edited with the usual keys and
  // a history of the lines typed.
  std::optional<Text> NextWholeLine(const Screen& screen) override;

  // --- ScreenListener --------------------------------------------------------------
  void RowLeft(int row, bool newline) override;
  // The text window's rows above the prompt, blank rows at either end left out: a
  // reader who took a turn back learns where they are without a word sent to the game,
  // which would change what it holds.
  void ScreenTakenBack(const Screen& screen) override;

 private:
  friend std::unique_ptr<Frontend> MakePlainFrontend(Screen&, std::istream&, std::ostream&, bool,
                                                     bool);
  void FlushPrompt(const Screen& screen);
  // Stdin a terminal: a line edited after the prompt so far; nullopt at the input's end.
  std::optional<std::string> ReadTypedLineAfterPrompt(const Screen& screen, bool remember);
  std::optional<Key> ReadKey(const Screen& screen);
  void EndPartialLine();
  void WriteOwedOutput();

  Screen& screen_;
  std::istream& in_;
  std::ostream& out_;
  bool stdin_is_terminal_;
  bool stdout_is_terminal_;
  bool ended_ = false;
  bool finished_ = false;
  std::string report_;        // for stderr at the end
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
