/*
 * Both functions leave the X server with a request or a reply aimed at a window that no longer
 * exists, then wait until it has worked through the queue.
 */
#include "x_gone_window.h"

#include <X11/Xlib.h>

namespace candil {

bool SendToAWindowThatHasGone() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, gone);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gone;
  event.xclient.format = 32;
  XSendEvent(display, gone, False, NoEventMask, &event);
  // XSync waits for a round trip, so the error handler has run before the connection closes;
  // XFlush would only send.
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

bool AskForTheClipboardFromAWindowThatHasGone() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False),
                    XInternAtom(display, "UTF8_STRING", False),
                    XInternAtom(display, "CANDIL_PASTED", False), gone, CurrentTime);
  // Destroyed only after the request, which therefore still names a live window.
  XDestroyWindow(display, gone);
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

}  // namespace candil
