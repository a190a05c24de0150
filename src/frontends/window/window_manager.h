#pragma once
// What SDL does not say about the desktop the window stands on.

struct SDL_Window;

namespace candil {

// Whether the window is on an X display where no window manager runs (a bare X server,
// a kiosk). SDL's full screen only asks a window manager to make the window fill the
// screen; with none there, SDL would draw for the screen's size into the window's own
// smaller size, which then shows one corner of the image. False on other displays.
bool WithoutWindowManager(SDL_Window* window);

// To be called before SDL's video starts, every time. SDL wakes its waiting event loop
// with a message sent to the window over a connection of its own; when the window
// closes meanwhile (the player closed it while the loop waited), a busy X server may
// take the close first and answer the message with an error, which Xlib's own handler
// turns into the end of the program with status 1 as SDL shuts down; the clipboard's
// answer to a program that asked from a window it closed straight after meets the same.
// A request naming a window that has gone is forgiven; every other error ends the
// program as before. SDL keeps the handler it found in place of its own when it shuts
// down, so this one must be there first.
void ForgiveMessagesToClosedWindows();

}  // namespace candil
