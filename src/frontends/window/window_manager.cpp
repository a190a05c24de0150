#include "frontends/window/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace candil {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Xlib's handler as the program started: never SDL's, which hands on to the one it
// found (this file's) and would go round for ever.
XErrorHandler xlib_handler = nullptr;

// Whatever the request: the clipboard's answer to another program writes the text on
// the window that asked (X_ChangeProperty) before the message that says so, and that
// program may have closed the window in between.
int ForgivingHandler(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return xlib_handler != nullptr ? xlib_handler(display, error) : 0;
}

}  // namespace
#endif

void ForgiveMessagesToClosedWindows() {
#if defined(SDL_VIDEO_DRIVER_X11)
  const XErrorHandler previous = XSetErrorHandler(ForgivingHandler);
  if (xlib_handler == nullptr) xlib_handler = previous;
#endif
}

bool WithoutWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  // A manager that follows the desktop's conventions names its own window on the root.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &items, &after, &data);
  const bool named = status == Success && data != nullptr && items == 1;
  if (data != nullptr) XFree(data);
  return !named;
#else
  (void)window;
  return false;
#endif
}

}  // namespace candil
