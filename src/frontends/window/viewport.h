#pragma once
// Where the screen's image goes in the window. A VGA monitor showed both the 640x400
// text screen and the 320x200 graphics screen filling a 4:3 tube, so their pixels are
// a little taller than wide; square pixels are the other choice.

namespace candil {

struct ViewRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ViewRect&) const = default;
};

// The largest picture of a `source_width` x `source_height` image that fits in the
// window, centred. The horizontal scale is a whole number whenever one fits (with
// square pixels the vertical one too), so that sharp sampling keeps every glyph column
// the same width; with the 4:3 aspect the rows are then stretched by 1.2 per column
// scale, repeated rows rather than dropped ones. A window too small for even one
// pixel per pixel gets the image shrunk to fit. Without `whole_steps` (--scale fit) the
// picture fills the window, keeping its shape, at any scale.
ViewRect FitImage(int window_width, int window_height, int source_width, int source_height,
                  bool keep_aspect, bool whole_steps = true);

// Whether `view` shows each source column as a whole number of columns: sharp pixels
// look right there; between whole steps they would come out unevenly wide, and smooth
// scaling looks better.
bool ScalesByWholeColumns(const ViewRect& view, int source_width);

// The window size that shows the image at `scale` (a whole number, 1 or more).
void WindowSizeFor(int source_width, int source_height, bool keep_aspect, int scale,
                   int* window_width, int* window_height);

}  // namespace candil
