#pragma once
// Xlib kept out of the test files: its macros (None, Bool, Status) clash with GoogleTest.

namespace candil {

// Over a connection of its own, sends a message to a window just destroyed and waits
// for the X server's answer (an error, to whatever handler the process has). False when
// no display can be opened.
bool SendToAWindowThatHasGone();

// Over a connection of its own, asks the clipboard's owner for its text into a window
// that it destroys straight after, as a program may that quits right after a paste.
bool AskForTheClipboardFromAWindowThatHasGone();

}  // namespace candil
