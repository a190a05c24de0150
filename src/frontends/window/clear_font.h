#pragma once
// The text screen drawn with a smooth monospace face (--font clear) for players who find
// the VGA's 8x16 glyphs hard to read: the same 80x25 cells and colours, each cell a
// whole number of times the VGA's, the face's glyphs smoothed into them. The box drawing
// and block characters keep the VGA's shapes, made larger, so that frames still join up.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "console/screen.h"
#include "frontends/monitor/monitor_image.h"

typedef struct _TTF_Font TTF_Font;

namespace candil {

// The face that --font clear draws with: Debian's fonts-dejavu-core.
inline constexpr const char* kClearFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class ClearFont {
 public:
  // Reads the face whole, so that nothing of it is read after the program confines
  // itself. Throws std::runtime_error, naming the file, when it cannot be had.
  explicit ClearFont(const std::filesystem::path& file);
  ~ClearFont();
  ClearFont(const ClearFont&) = delete;
  ClearFont& operator=(const ClearFont&) = delete;

  // The text screen at `scale` (1..4) times the VGA's 640x400; characters that blink
  // drawn or not per `text_on`, as RenderScreenImage does. No cursor.
  void Render(const Screen& screen, bool text_on, int scale, MonitorImage* image);

 private:
  // How much of each pixel of a cell the glyph of `ch` covers, 0..255, row by row.
  const std::vector<uint8_t>& Coverage(uint8_t ch);
  void UseScale(int scale);

  std::vector<uint8_t> file_bytes_;
  TTF_Font* font_ = nullptr;
  int scale_ = 0;
  std::array<std::vector<uint8_t>, 256> coverage_;
  std::array<bool, 256> covered_{};
};

}  // namespace candil
