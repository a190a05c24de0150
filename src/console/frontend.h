#pragma once
// The seam between the interpreter and whatever shows it: two interfaces that a front end
// implements whole, and a struct that says what it can do besides.
//
//  - Console is the old PC's screen and keyboard as the game has them: the screen shown,
//    keys waited for and polled, the pauses, the beep, a command line given the terminal.
//  - Voice is Candil's own voice over the game: its notices and questions, the fatal
//    report's wait, the scrollback. None of it enters the screen model, so that
//    screenshots, snapshots and transcripts stay the game's.
//  - Capabilities: whole lines (a LineSource), the undo keys, a scrollback, pixels,
//    speech. The console's line reading asks them, so that no front end can drop a
//    feature by forgetting to override a call.
//
// Every call is pure: a front end that lacks one does not compile. Every call happens on
// the one interpreter thread. The rows of the text window also reach a ScreenListener
// (console/screen.h) as the cursor leaves them; front ends that write a stream rather than
// show a screen (plain mode, transcripts) listen there instead of reading it in Present.
//
// A front end that wraps another derives from ForwardingFrontend, which forwards every
// call; its test drives every call of both interfaces, and fails on a call added here
// that its table lacks.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "console/keys.h"
#include "console/screen.h"
#include "core/text.h"

namespace candil {

class LineSource;

// What a front end can do beyond the calls every front end answers.
struct Capabilities {
  // Where the player's lines come from whole (a stream of lines, a recording), or
  // nullptr: lines are edited key by key on the screen by the line editor.
  LineSource* whole_lines = nullptr;
  // Ctrl+Z and Ctrl+Y come as keys (a terminal's Ctrl+Z suspends the program instead):
  // at the prompt they take a turn back and forth.
  bool undo_keys = false;
  // PgUp while a line is edited may show the rows that scrolled out of the text window.
  bool scrollback = false;
  // The graphics screen is shown as pixels, not as text cells.
  bool pixels = false;
  // What the game writes is also told to screen readers.
  bool speech = false;
};

// What a key wait is for.
enum class Awaited {
  kKey,   // a key alone: a key wait or a menu of the game's, a key to go on
  kLine,  // a key of a line being edited, until LineDone
};

// The old screen and keyboard.
class Console {
 public:
  virtual ~Console() = default;

  // Asked at each line read and when a run is set up; the same answer all along, except
  // that a recording being replayed gives its lines whole.
  virtual Capabilities capabilities() = 0;

  // Shows the screen as it is now. Called after output and before every key read;
  // cheap when screen.change_count() has not moved.
  virtual void Present(const Screen& screen) = 0;

  // Blocks until a key arrives, without a busy wait. nullopt: the input has ended (the
  // interpreter then ends the program normally). `awaited` says whether the key is one
  // of a line: a front end may show that a line is wanted, count one wait per line, or
  // record the line whole at LineDone rather than its keys.
  virtual std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) = 0;

  // The line is taken, edited or given whole, and on the screen with its line end:
  // `line` as the game gets it (Ctrl+Z or Ctrl+Y alone for the undo keys). Once per line
  // read; not called when the input ended in the middle of it.
  virtual void LineDone(const Text& line) = 0;

  // Returns at once: a waiting key, or nullopt when none is waiting.
  virtual std::optional<Key> PollKey(const Screen& screen) = 0;

  // True once no key can ever arrive again (end of stdin, the key list used up):
  // *Read key now* then ends the program rather than let a polling loop spin.
  virtual bool InputHasEnded() const = 0;

  // Asked now and then while the script runs without reading keys (a long pass, or a
  // game caught in an endless loop of jumps): whether the person has asked to end the
  // program, by closing the window. A front end with a window keeps it responsive here.
  virtual bool CloseRequested() = 0;

  // Drops keys typed ahead (before the key wait of an error report, before a question).
  virtual void DiscardPendingKeys() = 0;

  // Waits `milliseconds` without taking keys. A front end whose thread must not block
  // (the browser page's) waits so that its events run.
  virtual void Pause(int milliseconds) = 0;

  virtual void Beep() = 0;

  // Whether a person is there: decides "Hit any key to return to system" and whether
  // a game may ask before running a command line.
  virtual bool Interactive() const = 0;

  // The game is about to run an external command line (CARGAx), which may write to the
  // terminal the program runs in: give it up until ResumeAfterCommand. Front ends that
  // own no terminal have nothing to do.
  virtual void SuspendForCommand() = 0;
  // The command has ended: take the terminal back; the next Present shows the screen
  // whole again.
  virtual void ResumeAfterCommand() = 0;
};

// Shown over the game's screen while Candil waits for a key of its own.
struct Overlay {
  // Shown in the screen's place (the scrollback's turned-back copy), or nullptr.
  const Screen* view = nullptr;
  // A question for the person, UTF-8, over the screen (or over `view`); empty for none.
  std::string question_utf8;
};

// Candil's own voice over the game.
class Voice {
 public:
  virtual ~Voice() = default;

  // One of Candil's own messages (a notice, the answer to one of its commands), UTF-8,
  // possibly of several lines. Plain mode writes each line to stderr after "candil: "
  // (WriteNotice); a front end with a screen shows it over the game's until a key.
  virtual void Notice(const std::string& message_utf8) = 0;

  // Asks the person a yes/no question, shown in UTF-8; true for yes. Asked only when
  // Interactive(). Front ends whose keys answer it use AskYesNo (console/over_screen.h).
  virtual bool Confirm(Screen& screen, const std::string& question_utf8) = 0;

  // Waits for a key as WaitKey(kKey) does while `overlay` is shown over `screen`, and
  // takes it; the overlay is gone from then on (the next Present shows `screen` as it
  // is). nullopt when the input has ended. The one primitive of the question's and the
  // scrollback's loops (console/over_screen.h).
  virtual std::optional<Key> WaitKeyOver(const Screen& screen, const Overlay& overlay) = 0;

  // A run-time error report is on the screen: keep it visible until a key (or the
  // window's close). Called only when Interactive().
  virtual void ShowFatalReport(Screen& screen) = 0;

  // The game's title (its title line, UTF-8, the padding between its parts made " — "),
  // once base.i is loaded: a window shows it in its title bar.
  virtual void GameTitle(const std::string& title_utf8) = 0;

  // Where the game's files are written, known once the game is (one picked from the
  // library after the front end was made): a front end that writes files of its own at
  // the person's asking (F12's screenshots) writes them there from now on.
  virtual void WritesFolder(const std::filesystem::path& folder) = 0;

  // The game has shown a picture (a location's or a script command's), its name as the
  // file was opened, UTF-8. The pixels are in the screen already; a front end that
  // reports events rather than showing pixels (--ui json) says which picture it was.
  virtual void PictureShown(const std::string& name_utf8) = 0;

  // The run has ended, `status` the program's exit status and `report_utf8` the report
  // of a run-time error (empty after a normal end); `screen` as the game left it. A front
  // end whose screen may vanish with the program (a window, a terminal given back) or
  // whose output may be a file also leaves the report on stderr, after what it shows
  // itself. The last call of a run.
  virtual void RunEnded(const Screen& screen, int status, const std::string& report_utf8) = 0;
};

// A front end: both halves of the seam.
class Frontend : public Console, public Voice {};

// The player's lines whole, for the front ends that receive them so (a stream of lines,
// a recording); found through Capabilities::whole_lines.
class LineSource {
 public:
  virtual ~LineSource() = default;

  // The next line, given whole and not yet on the screen: the line reader keeps its
  // first 255 characters and writes them there as if typed, the same for every source.
  // nullopt: this line is not given whole, and its keys come through WaitKey(kLine),
  // which also tells the input's end.
  virtual std::optional<Text> NextWholeLine(const Screen& screen) = 0;
};

// Writes `message_utf8` to `out`, each of its lines after "candil: ".
void WriteNotice(std::ostream& out, const std::string& message_utf8);

// Waits `milliseconds` on this thread: the Pause of the front ends that may block.
void SleepFor(int milliseconds);

}  // namespace candil
