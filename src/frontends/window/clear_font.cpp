/*
 * Turns a screen of character cells into an RGB image, blending each cell's two colours by a
 * coverage map for its character. Render settles the scale through UseScale, then asks Coverage
 * for each cell's map. The maps are built on first use and kept until the scale changes, so a
 * repeated character costs only the blending. The constructor loads the face whole, and the open
 * font goes on reading from those bytes.
 */
#include "frontends/window/clear_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "console/cp437.h"
#include "console/fonts.h"
#include "console/screen_rgb.h"
#include "core/own_messages.h"

namespace candil {

namespace {

constexpr int kCellWidth = 8, kCellHeight = 16;

// Box drawing, block elements and shades: drawn to the cell's edges, so that they join
// their neighbours as on the VGA; a face's glyphs stop short of the cell.
bool JoinsNeighbours(char32_t code_point) { return code_point >= 0x2500 && code_point <= 0x259F; }

// Works on each 8-bit channel by itself: coverage 0 gives bg, 255 exactly fg. From 0 to 170 at
// coverage 128, 170 * 128 / 255 gives 85.
uint32_t Mix(uint32_t bg, uint32_t fg, int coverage) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int b = int((bg >> shift) & 0xFF), f = int((fg >> shift) & 0xFF);
    out |= uint32_t(b + (f - b) * coverage / 255) << shift;
  }
  return out;
}

}  // namespace

ClearFont::ClearFont(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  file_bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) file_bytes_.clear();
  if (file_bytes_.empty()) {
    throw std::runtime_error(
        Fill(Tr("the clear font cannot be read: {}; the text stays in the VGA's font"),
             {file.string()}));
  }
  if (TTF_Init() != 0) {
    throw std::runtime_error(
        Fill(Tr("the clear font cannot be drawn: {}; the text stays in the VGA's font"),
             {TTF_GetError()}));
  }
  UseScale(1);
  if (font_ == nullptr) {
    // The reason is copied before TTF_Quit, which is called here because a constructor that throws
    // never reaches the destructor.
    const std::string why = TTF_GetError();
    TTF_Quit();
    throw std::runtime_error(
        Fill(Tr("the clear font cannot be read: {}; the text stays in the VGA's font"),
             {file.string() + ": " + why}));
  }
}

ClearFont::~ClearFont() {
  if (font_ != nullptr) TTF_CloseFont(font_);
  TTF_Quit();
}

// Leaves font_ null when the face cannot be opened, which the constructor checks. At scale 2 the
// cell is 16x32, so sizes are tried from 32 down; if none fits, the last size set stays.
void ClearFont::UseScale(int scale) {
  if (scale == scale_ && font_ != nullptr) return;
  const int width = kCellWidth * scale, height = kCellHeight * scale;
  // The largest size whose glyphs fit the cell: a monospace face's advance is the
  // narrower bound, its height (ascent and descent) the other.
  for (int size = height; size > 4; --size) {
    if (font_ == nullptr) {
      // SDL reads these bytes in place, so file_bytes_ must stay unchanged while the font is open;
      // freesrc frees only the SDL_RWops around them.
      font_ = TTF_OpenFontRW(SDL_RWFromConstMem(file_bytes_.data(), int(file_bytes_.size())),
                             /*freesrc=*/1, size);
      if (font_ == nullptr) return;
    } else if (TTF_SetFontSize(font_, size) != 0) {
      continue;
    }
    int advance = 0;
    if (TTF_GlyphMetrics32(font_, 'M', nullptr, nullptr, nullptr, nullptr, &advance) == 0 &&
        advance <= width && TTF_FontHeight(font_) <= height) {
      break;
    }
  }
  scale_ = scale;
  // Maps made for the old cell size are stale; Coverage rebuilds each when next asked.
  covered_.fill(false);
}

const std::vector<uint8_t>& ClearFont::Coverage(uint8_t ch) {
  std::vector<uint8_t>& coverage = coverage_[ch];
  if (covered_[ch]) return coverage;
  // Set before drawing, so a character that cannot be drawn stays blank at this scale rather than
  // being tried again at every frame.
  covered_[ch] = true;
  const int width = kCellWidth * scale_, height = kCellHeight * scale_;
  coverage.assign(std::size_t(width) * height, 0);
  const char32_t code_point = Cp437ToUnicode(ch);
  if (JoinsNeighbours(code_point)) {
    const uint8_t* glyph = Font8x16Glyph(ch);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The top bit is the leftmost pixel. At scale 2, x = 5 falls in font column 2, mask 0x20.
        if (glyph[y / scale_] & (0x80 >> (x / scale_))) coverage[std::size_t(y) * width + x] = 255;
      }
    }
    return coverage;
  }
  if (code_point == ' ' || code_point == 0 || !TTF_GlyphIsProvided32(font_, code_point)) {
    return coverage;
  }
  SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font_, code_point, SDL_Color{255, 255, 255, 255});
  if (drawn == nullptr) return coverage;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(drawn);
  if (argb == nullptr) return coverage;
  // Centred in the cell, the face's line (ascent to descent) in the middle of its height.
  const int left = (width - argb->w) / 2, top = (height - TTF_FontHeight(font_)) / 2;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const int cell_y = top + y;
    // Parts of a glyph outside its cell are cut; they would land in other rows or beyond the map.
    if (cell_y < 0 || cell_y >= height) continue;
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        std::ptrdiff_t(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const int cell_x = left + x;
      if (cell_x < 0 || cell_x >= width) continue;
      // The glyph is drawn in opaque white, so its shape lies in the alpha byte alone.
      coverage[std::size_t(cell_y) * width + cell_x] = uint8_t(row[x] >> 24);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return coverage;
}

void ClearFont::Render(const Screen& screen, bool text_on, int scale, MonitorImage* image) {
  UseScale(std::clamp(scale, 1, 4));
  const int cell_width = kCellWidth * scale_, cell_height = kCellHeight * scale_;
  image->width = Screen::kTextColumns * cell_width;
  image->height = Screen::kRows * cell_height;
  image->pixels.assign(std::size_t(image->width) * image->height, 0);
  const auto& colours = VgaTextColours();
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kTextColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      const uint32_t fg = colours[cell.fg & 0x0F], bg = colours[cell.bg & 0x0F];
      // Bit 0x10 of the foreground marks blinking; while text_on is false such a cell shows bare
      // background.
      const bool show_glyph = (cell.fg & 0x10) == 0 || text_on;
      const std::vector<uint8_t>& coverage = Coverage(cell.ch);
      for (int y = 0; y < cell_height; ++y) {
        uint32_t* out = &image->pixels[(std::size_t(row - 1) * cell_height + y) * image->width +
                                       std::size_t(column - 1) * cell_width];
        const uint8_t* cover = &coverage[std::size_t(y) * cell_width];
        for (int x = 0; x < cell_width; ++x) {
          out[x] = show_glyph && cover[x] != 0 ? Mix(bg, fg, cover[x]) : bg;
        }
      }
    }
  }
}

}  // namespace candil
