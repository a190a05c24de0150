// What the end-to-end window tests need of the X server that xdotool does not give:
// the pixels a window shows, and the window manager's polite close (WM_DELETE_WINDOW),
// which is what the close button of a window frame sends.
//
//   x_window capture WINDOW GOLDEN.png [SECONDS]
//       waits until the window shows the golden image (the cursor blinks, output
//       takes a moment), at most SECONDS (10); on a mismatch the last image is left
//       beside the golden one. CANDIL_UPDATE_GOLDEN=1: writes it after SECONDS/5.
//   x_window close WINDOW

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "golden_png.h"

namespace candil {
namespace {

bool Capture(Display* display, Window window, RgbImage* image) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  XImage* ximage = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                             unsigned(attributes.height), AllPlanes, ZPixmap);
  if (!ximage) return false;
  image->width = attributes.width;
  image->height = attributes.height;
  image->pixels.resize(std::size_t(image->width) * std::size_t(image->height));
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(ximage, x, y);
      // The server's TrueColor masks, whatever order they have.
      auto channel = [pixel](unsigned long mask) {
        if (!mask) return 0u;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const unsigned long value = (pixel & mask) >> shift, top = mask >> shift;
        return unsigned(value * 255 / top);
      };
      image->pixels[std::size_t(y) * std::size_t(image->width) + std::size_t(x)] =
          channel(ximage->red_mask) << 16 | channel(ximage->green_mask) << 8 |
          channel(ximage->blue_mask);
    }
  }
  XDestroyImage(ximage);
  return true;
}

int CaptureUntilGolden(Display* display, Window window, const char* golden, double seconds) {
  using Clock = std::chrono::steady_clock;
  const char* update = std::getenv("CANDIL_UPDATE_GOLDEN");
  if (update && std::strcmp(update, "1") == 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 5));
  }
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  RgbImage golden_image;
  const bool have_golden = ReadPng(golden, &golden_image);
  RgbImage shown;
  for (;;) {
    if (!Capture(display, window, &shown)) {
      std::cerr << "x_window: cannot read the window's pixels\n";
      return 1;
    }
    if ((have_golden && shown == golden_image) || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  const std::string why = CompareWithGolden(golden, shown);
  if (!why.empty()) {
    std::cerr << "x_window: " << why << "\n";
    return 1;
  }
  return 0;
}

int Close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  return 0;
}

}  // namespace
}  // namespace candil

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (!((mode == "capture" && (argc == 4 || argc == 5)) || (mode == "close" && argc == 3))) {
    std::cerr << "usage: x_window capture WINDOW GOLDEN.png [SECONDS] | close WINDOW\n";
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::cerr << "x_window: no display\n";
    return 1;
  }
  const Window window = Window(std::strtoul(argv[2], nullptr, 0));
  const int status = mode == "close"
                         ? candil::Close(display, window)
                         : candil::CaptureUntilGolden(display, window, argv[3],
                                                      argc == 5 ? std::atof(argv[4]) : 10);
  XCloseDisplay(display);
  return status;
}
