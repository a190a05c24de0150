#pragma once
// The SDL window, its renderer and the one texture that holds the screen's image.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/window/text_selection.h"
#include "frontends/window/window_state.h"

namespace candil {

class SdlWindow {
 public:
  // SDL's video subsystem must be up. Throws std::runtime_error with SDL's reason when
  // no window can be had. `base_width` x `base_height` is the image the window is sized
  // for at start (the text screen's 640x400).
  // `whole_steps` false: the image fills the window at any scale (--scale fit).
  // `place`: where and how large the window was last time (nullptr: a first run); a
  // place on no display of this desktop is not taken.
  SdlWindow(int base_width, int base_height, bool keep_aspect, bool fullscreen,
            bool whole_steps = true, const WindowState* place = nullptr);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows `width` x `height` pixels of 0xRRGGBB, scaled into the window.
  void Show(const std::vector<uint32_t>& pixels, int width, int height);
  // Shows the image with the pixels of one rectangle of it changed (the blinking
  // cursor): only those go to the texture. `pixels` is the whole image, as for Show.
  void ShowPart(const std::vector<uint32_t>& pixels, int x, int y, int width, int height);
  // Draws the image again (after a resize or an expose).
  void Redraw();
  // Draws the last image and reads back what the renderer made of it, as 0xRRGGBB.
  std::vector<uint32_t> ReadBack(int* width, int* height);

  // The window's size in pixels (more than its points on a high-density display).
  void OutputSize(int* width, int* height) const;
  void ToggleFullscreen();
  void Resize(int width, int height);
  void SetTitle(const std::string& title_utf8);
  // Where the window stands and how large it is now, and whether it fills the screen.
  WindowState Place() const;
  // The cell of a screen of `columns` under a point of the window, in the window's
  // coordinates as the mouse gives them; {0, 0} when the point is off the screen's image,
  // or with `nearest` the cell nearest to it (a drag that runs past the edge).
  CellPoint CellAt(int x, int y, int columns, bool nearest) const;
  Uint32 id() const { return SDL_GetWindowID(window_); }
  // The texture is gone (a lost device): nothing shows until the next Show.
  void DropTexture();

 private:
  void Draw();

  bool keep_aspect_;
  bool whole_steps_;
  // Full screen made here, by moving and sizing the window over its display, where no
  // window manager would make it; `windowed_` is where it stood before.
  bool own_fullscreen_ = false;
  SDL_Rect windowed_{};
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0, texture_height_ = 0;
};

}  // namespace candil
