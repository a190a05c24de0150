#pragma once
// The seam between the interpreter and whatever shows it. The interpreter writes only
// into the Screen and reads keys through this class; a front end presents the screen
// and supplies keys. Every call happens on the one interpreter thread.
//
// The seam has a second half, ScreenListener (console/screen.h): the rows of the text
// window pushed to a listener as the cursor leaves them. Front ends that write a
// stream rather than show a screen (plain mode, the test front end, transcripts)
// listen there instead of reading the screen in Present.
//
// A front end that wraps another derives from ForwardingFrontend, so that a call added
// here reaches the wrapped one; add every new call to ForwardingFrontend and to the
// table of seam calls in its test.

#include <iosfwd>
#include <optional>
#include <string>

#include "console/keys.h"
#include "console/screen.h"
#include "core/text.h"

namespace candil {

class LineHistory;

// Writes `message_utf8` to `out`, each of its lines after "candil: ".
void WriteNotice(std::ostream& out, const std::string& message_utf8);

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Shows the screen as it is now. Called after output and before every key read;
  // cheap when screen.change_count() has not moved.
  virtual void Present(const Screen& screen) = 0;

  // Blocks until a key arrives, without a busy wait. nullopt: the input has ended
  // (the interpreter then ends the program normally).
  virtual std::optional<Key> WaitKey(const Screen& screen) = 0;

  // Returns at once: a waiting key, or nullopt when none is waiting.
  virtual std::optional<Key> PollKey(const Screen& screen) = 0;

  // True once no key can ever arrive again (end of stdin, the key list used up):
  // *Read key now* then ends the program rather than let a polling loop spin.
  virtual bool InputHasEnded() const { return false; }

  // Asked now and then while the script runs without reading keys (a long pass, or a
  // game caught in an endless loop of jumps): whether the person has asked to end the
  // program, by closing the window. A front end with a window keeps it responsive here.
  virtual bool CloseRequested() { return false; }

  // Drops keys typed ahead (before the key wait of an error report).
  virtual void DiscardPendingKeys() {}

  // Waits `milliseconds` without taking keys. A front end whose thread must not block
  // (the browser page's) overrides it with a wait that lets its events run.
  virtual void Pause(int milliseconds);

  virtual void Beep() = 0;

  // Whether a person is there: decides "Hit any key to return to system" and whether
  // a game may ask before running a command line.
  virtual bool Interactive() const = 0;

  // Reads one edited line. The default edits at the cursor of `screen` with WaitKey
  // (insert, delete, cursor keys, Home/End, Esc clears, Up/Down recall `history`),
  // echoing into the screen. Plain mode overrides it to take a line of stdin.
  // At most 255 characters; nullopt when the input has ended.
  virtual std::optional<Text> ReadLine(Screen& screen, LineHistory& history);

  // Asks the person a yes/no question, shown in UTF-8; true for yes. A front end
  // without a person answers no.
  virtual bool Confirm(Screen& screen, const std::string& question_utf8);

  // The game is about to run an external command line (CARGAx), which may write to the
  // terminal the program runs in: give it up until ResumeAfterCommand. Front ends that
  // own no terminal have nothing to do.
  virtual void SuspendForCommand() {}
  // The command has ended: take the terminal back; the next Present shows the screen
  // whole again.
  virtual void ResumeAfterCommand() {}

  // One of Candil's own messages (a notice, the answer to one of its commands), UTF-8,
  // possibly of several lines. It never enters the screen model, so that screenshots,
  // snapshots and transcripts stay the game's. The default writes each line to stderr
  // after "candil: ", as plain mode does.
  virtual void Notice(const std::string& message_utf8);

  // The game has shown a picture (a location's or a script command's), its name as the
  // file was opened, UTF-8. The pixels are in the screen already; a front end that
  // reports events rather than showing pixels (--ui json) says which picture it was.
  virtual void PictureShown(const std::string& name_utf8) { (void)name_utf8; }

  // Candil's undo and redo keys (Ctrl+Z, Ctrl+Y): switched on around the prompt's line
  // read only, where the line editor ends the line at once with that key alone (the
  // progress keeper reads it as /deshacer or /rehacer). A front end whose Ctrl+Z is a
  // key (the window, the page) keeps the switch; the terminal's Ctrl+Z suspends the
  // program, so by default the keys stay off.
  virtual void SetUndoKeys(bool on) { (void)on; }
  virtual bool UndoKeysOn() const { return false; }

  // A run-time error report is on the screen: keep it visible until a key (or the
  // window's close). Called only when Interactive().
  virtual void ShowFatalReport(Screen& screen);

  // The game's title (its title line, UTF-8, the padding between its parts made " — "),
  // once base.i is loaded: a window shows it in its title bar.
  virtual void GameTitle(const std::string& /*title_utf8*/) {}

  // PgUp while a line is edited: shows the rows that scrolled out of the text window over
  // the screen (the screen model untouched), PgUp and PgDn turning the pages, until any
  // other key, which it returns to be taken as typed then; nullopt when the input ends.
  // A front end without a scrollback returns `page_key` at once.
  virtual std::optional<Key> ScrollBack(const Screen& /*screen*/, Key page_key) { return page_key; }
};

}  // namespace candil
