#pragma once
// What SDL does not say about the desktop the window stands on.

struct SDL_Window;

namespace candil {

// Whether the window is on an X display where no window manager runs (a bare X server,
// a kiosk). SDL's full screen only asks a window manager to make the window fill the
// screen; with none there, SDL would draw for the screen's size into the window's own
// smaller size, which then shows one corner of the image. False on other displays.
bool WithoutWindowManager(SDL_Window* window);

}  // namespace candil
