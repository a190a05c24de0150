/*
 * Turns source and window sizes into the rectangle where the image is drawn, and a chosen scale
 * into a window size. Both directions take the height from the same shape rule and round it alike,
 * so a window sized for scale 2 gets scale 2 back. Nothing is stored between calls.
 */
#include "frontends/window/viewport.h"

#include <algorithm>
#include <cmath>

namespace candil {

namespace {

// The height a picture `width` wide has on screen.
double ShownHeight(double width, int source_width, int source_height, bool keep_aspect) {
  return keep_aspect ? width * 3.0 / 4.0 : width * source_height / source_width;
}

ViewRect Centred(int window_width, int window_height, int width, int height) {
  return ViewRect{(window_width - width) / 2, (window_height - height) / 2, width, height};
}

}  // namespace

ViewRect FitImage(int window_width, int window_height, int source_width, int source_height,
                  bool keep_aspect, bool whole_steps) {
  if (window_width <= 0 || window_height <= 0 || source_width <= 0 || source_height <= 0) {
    return ViewRect{};
  }
  // Zero skips the whole-step search and leads to the fill below.
  int scale = whole_steps ? window_width / source_width : 0;
  // Width already fits, so only height lowers the scale: 640x400 at 4:3 in 1300x900 starts at 2,
  // needs 960 rows, and drops to 1 (640x480).
  while (scale >= 1 && std::lround(ShownHeight(double(source_width) * scale, source_width,
                                               source_height, keep_aspect)) > window_height) {
    --scale;
  }
  if (scale >= 1) {
    const int width = source_width * scale;
    const int height =
        int(std::lround(ShownHeight(width, source_width, source_height, keep_aspect)));
    return Centred(window_width, window_height, width, height);
  }
  // Too small for whole pixels, or asked to fill the window: the largest picture of the
  // right shape.
  const double shape = ShownHeight(1.0, source_width, source_height, keep_aspect);
  int width = window_width;
  int height = int(std::lround(width * shape));
  // In 600x300 at 4:3, full width needs 450 rows, so height becomes 300 and width 400.
  if (height > window_height) {
    height = window_height;
    width = int(std::lround(height / shape));
  }
  return Centred(window_width, window_height, std::max(width, 1), std::max(height, 1));
}

bool ScalesByWholeColumns(const ViewRect& view, int source_width) {
  // The size test rejects an empty view, whose zero width would pass the remainder test.
  return source_width > 0 && view.width >= source_width && view.width % source_width == 0;
}

void WindowSizeFor(int source_width, int source_height, bool keep_aspect, int scale,
                   int* window_width, int* window_height) {
  *window_width = source_width * scale;
  *window_height = int(std::lround(
      ShownHeight(double(source_width) * scale, source_width, source_height, keep_aspect)));
}

}  // namespace candil
