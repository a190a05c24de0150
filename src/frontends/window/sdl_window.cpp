#include "frontends/window/sdl_window.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "frontends/window/viewport.h"
#include "frontends/window/window_manager.h"

namespace candil {

namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// The largest whole scale, up to 2, whose window fits on the desktop with room for
// the window's frame and a panel.
int StartScale(int base_width, int base_height, bool keep_aspect) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  constexpr int kFrameRoom = 64;
  for (int scale = 2; scale > 1; --scale) {
    int width, height;
    WindowSizeFor(base_width, base_height, keep_aspect, scale, &width, &height);
    if (width <= usable.w - kFrameRoom && height <= usable.h - kFrameRoom) return scale;
  }
  return 1;
}

// Whether the renderer is OpenGL drawn by the CPU (Mesa's llvmpipe or softpipe, as in
// virtual machines and on Xvfb). That redraws the whole window for every frame: the
// cursor's blink alone then costs some 4 % of a core while the player thinks, against
// under 0.5 % with SDL's own software renderer.
bool RendersWithSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  if (!SDL_GL_GetCurrentContext()) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string renderer_name(reinterpret_cast<const char*>(name));
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (renderer_name.find(software) != std::string::npos) return true;
  }
  return false;
}

// Whether (x, y) lies on one of the desktop's displays: a place remembered from a
// monitor that is gone would put the window where nobody sees it.
bool OnSomeDisplay(int x, int y) {
  const SDL_Point point{x, y};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) {
      return true;
    }
  }
  return false;
}

}  // namespace

SdlWindow::SdlWindow(int base_width, int base_height, bool keep_aspect, bool fullscreen,
                     bool whole_steps, const WindowState* place)
    : keep_aspect_(keep_aspect), whole_steps_(whole_steps) {
  // Sharp pixels, as the tube showed them; set before any texture exists.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  int width, height;
  WindowSizeFor(base_width, base_height, keep_aspect,
                StartScale(base_width, base_height, keep_aspect), &width, &height);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (place != nullptr) {
    width = place->width;
    height = place->height;
    if (OnSomeDisplay(place->x, place->y)) {
      x = place->x;
      y = place->y;
    }
  }
  // Hidden until the renderer is settled: trading GL for SDL's software renderer makes
  // SDL build the window anew, and a window shown meanwhile flashes up and vanishes (one
  // that a desktop or a test had already taken for Candil's).
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Candil", x, y, width, height, flags);
  if (!window_) Fail("cannot open a window");
  int min_width, min_height;
  WindowSizeFor(base_width / 2, base_height / 2, keep_aspect, 1, &min_width, &min_height);
  SDL_SetWindowMinimumSize(window_, min_width, min_height);
  // No vsync: presenting must never hold the interpreter back by a frame.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && RendersWithSoftwareGl(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    // Straight to the window's pixels, not through GL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    Fail("cannot draw in the window");
  }
  SDL_ShowWindow(window_);
  if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
}

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::Show(const std::vector<uint32_t>& pixels, int width, int height) {
  if (!texture_ || texture_width_ != width || texture_height_ != height) {
    DropTexture();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (!texture_) return;  // nothing to show with; the next image tries again
    texture_width_ = width;
    texture_height_ = height;
  }
  SDL_UpdateTexture(texture_, nullptr, pixels.data(), width * int(sizeof(uint32_t)));
  Redraw();
}

void SdlWindow::ShowPart(const std::vector<uint32_t>& pixels, int x, int y, int width, int height) {
  if (!texture_) return;
  const SDL_Rect rect{x, y, width, height};
  SDL_UpdateTexture(texture_, &rect, pixels.data() + std::size_t(y) * texture_width_ + x,
                    texture_width_ * int(sizeof(uint32_t)));
  Redraw();
}

void SdlWindow::DropTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  texture_width_ = texture_height_ = 0;
}

void SdlWindow::Draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (!texture_) return;
  int output_width, output_height;
  if (SDL_GetRendererOutputSize(renderer_, &output_width, &output_height) != 0) return;
  const ViewRect view = FitImage(output_width, output_height, texture_width_, texture_height_,
                                 keep_aspect_, whole_steps_);
  SDL_SetTextureScaleMode(texture_, ScalesByWholeColumns(view, texture_width_)
                                        ? SDL_ScaleModeNearest
                                        : SDL_ScaleModeLinear);
  const SDL_Rect dest{view.x, view.y, view.width, view.height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
}

void SdlWindow::Redraw() {
  Draw();
  SDL_RenderPresent(renderer_);
}

std::vector<uint32_t> SdlWindow::ReadBack(int* width, int* height) {
  Draw();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  std::vector<uint32_t> pixels(std::size_t(std::max(w, 0)) * std::max(h, 0));
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                           w * int(sizeof(uint32_t))) != 0) {
    pixels.clear();
    w = h = 0;
  }
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  SDL_RenderPresent(renderer_);
  *width = w;
  *height = h;
  return pixels;
}

void SdlWindow::OutputSize(int* width, int* height) const {
  if (SDL_GetRendererOutputSize(renderer_, width, height) != 0) *width = *height = 0;
}

void SdlWindow::ToggleFullscreen() {
  const bool full =
      own_fullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_Rect display;
  if (own_fullscreen_) {
    own_fullscreen_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  } else if (!full && WithoutWindowManager(window_) &&
             SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) == 0) {
    own_fullscreen_ = true;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
  } else {
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  Redraw();
}

void SdlWindow::Resize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  Redraw();
}

CellPoint SdlWindow::CellAt(int x, int y, int columns, bool nearest) const {
  int window_width = 0, window_height = 0, output_width = 0, output_height = 0;
  SDL_GetWindowSize(window_, &window_width, &window_height);
  if (!texture_ || SDL_GetRendererOutputSize(renderer_, &output_width, &output_height) != 0 ||
      window_width <= 0 || window_height <= 0 || columns <= 0) {
    return {};
  }
  // A high-density display has more pixels than the window has points.
  int pixel_y = y * output_height / window_height;
  int pixel_x = x * output_width / window_width;
  const ViewRect view = FitImage(output_width, output_height, texture_width_, texture_height_,
                                 keep_aspect_, whole_steps_);
  if (view.height <= 0 || view.width <= 0) return {};
  const bool inside = pixel_y >= view.y && pixel_y < view.y + view.height && pixel_x >= view.x &&
                      pixel_x < view.x + view.width;
  if (!inside && !nearest) return {};
  pixel_x = std::clamp(pixel_x, view.x, view.x + view.width - 1);
  pixel_y = std::clamp(pixel_y, view.y, view.y + view.height - 1);
  return {1 + (pixel_y - view.y) * 25 / view.height, 1 + (pixel_x - view.x) * columns / view.width};
}

WindowState SdlWindow::Place() const {
  WindowState place;
  SDL_GetWindowPosition(window_, &place.x, &place.y);
  // A window manager puts the corner of its frame where the window is asked to open,
  // while SDL says where the window's inside stands: kept as it is, the place would
  // move down by the title bar at every run.
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
    place.x -= left;
    place.y -= top;
  }
  SDL_GetWindowSize(window_, &place.width, &place.height);
  place.fullscreen =
      own_fullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  return place;
}

void SdlWindow::SetTitle(const std::string& title_utf8) {
  SDL_SetWindowTitle(window_, title_utf8.c_str());
}

}  // namespace candil
