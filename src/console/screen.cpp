#include "console/screen.h"

#include <algorithm>

#include "console/fonts.h"
#include "core/errors.h"

namespace candil {
namespace {

constexpr int kGlyphSize = 8;  // graphics-screen text cells are 8x8 pixels

[[noreturn]] void IllegalFunctionCall() { throw RunTimeError(ErrorCode::kIllegalFunctionCall); }

// Callers check their arguments before they change anything, so a refused call leaves the screen
// as it was.
void Require(bool ok) {
  if (!ok) IllegalFunctionCall();
}

std::array<uint8_t, 768> BuildVgaStartPalette() {
  // Zero-filled, which is what makes the entries after the last ring black: 16 + 16 + 9 * 24 = 248
  // are added, leaving 8.
  std::array<uint8_t, 768> palette{};
  int index = 0;
  const auto add = [&](int r, int g, int b) {
    palette[index * 3] = static_cast<uint8_t>(r);
    palette[index * 3 + 1] = static_cast<uint8_t>(g);
    palette[index * 3 + 2] = static_cast<uint8_t>(b);
    ++index;
  };
  // 0..15: the sixteen EGA colours (6 is brown, not dark yellow).
  constexpr int kEga[16][3] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
      {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
      {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
      {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F}};
  for (const auto& c : kEga) add(c[0], c[1], c[2]);
  // 16..31: a grey ramp.
  constexpr int kGreys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                              0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
  for (int grey : kGreys) add(grey, grey, grey);
  // 32..247: nine hue rings of 24 colours, for three brightnesses (the last level
  // 0x3F, 0x1C, 0x10) at three saturations each. A ring runs blue, magenta, red,
  // yellow, green, cyan and back, moving one component at a time over the five
  // levels from low (first) to high (last).
  constexpr int kLevels[9][5] = {{0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F},
                                 {0x2D, 0x31, 0x36, 0x3A, 0x3F}, {0x00, 0x07, 0x0E, 0x15, 0x1C},
                                 {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
                                 {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10},
                                 {0x0B, 0x0C, 0x0D, 0x0F, 0x10}};
  // Each of the six legs leaves out its end colour, because the next leg starts with it; that
  // gives 6 * 4 = 24 colours without a repeat. The first ring starts at (0, 0, 0x3F), and its
  // second leg at (0x3F, 0, 0x3F).
  for (const auto& level : kLevels) {
    const int lo = level[0], hi = level[4];
    for (int step = 0; step < 4; ++step) add(level[step], lo, hi);  // blue -> magenta
    for (int step = 4; step > 0; --step) add(hi, lo, level[step]);  // magenta -> red
    for (int step = 0; step < 4; ++step) add(hi, level[step], lo);  // red -> yellow
    for (int step = 4; step > 0; --step) add(level[step], hi, lo);  // yellow -> green
    for (int step = 0; step < 4; ++step) add(lo, hi, level[step]);  // green -> cyan
    for (int step = 4; step > 0; --step) add(lo, level[step], hi);  // cyan -> blue
  }
  // 248..255 stay black.
  return palette;
}

}  // namespace

const std::array<uint8_t, 768>& VgaStartPalette() {
  static const std::array<uint8_t, 768> palette = BuildVgaStartPalette();
  return palette;
}

Screen::Screen() {
  s_.palette = VgaStartPalette();
  for (int row = 1; row <= kRows; ++row) BlankRow(row, 0);
}

void Screen::Restore(const Image& image) {
  s_ = image;
  pixels_blank_ = false;
  PixelRowsChanged(0, kHeight - 1);
  Touch();
}

std::array<uint8_t, Screen::kPixels>& Screen::pixels() {
  pixels_blank_ = false;
  PixelRowsChanged(0, kHeight - 1);
  Touch();
  return s_.pixels;
}

void Screen::SetPixel(int index, uint8_t value) {
  Require(index >= 0 && index < kPixels);
  pixels_blank_ = false;
  pixel_band_changed_[static_cast<std::size_t>(index / kPixelsPerBand)] = ChangeClock::Tick();
  s_.pixels[static_cast<std::size_t>(index)] = value;
  Touch();
}

void Screen::PixelRowsChanged(int first, int last) {
  constexpr int kBandRows = kHeight / kPixelBands;
  const uint64_t now = ChangeClock::Tick();
  for (int band = first / kBandRows; band <= last / kBandRows; ++band) {
    pixel_band_changed_[static_cast<std::size_t>(band)] = now;
  }
}

const Cell& Screen::cell(int row, int column) const {
  Require(row >= 1 && row <= kRows && column >= 1 && column <= columns());
  return s_.cells[row - 1][column - 1];
}

Text Screen::RowText(int row) const {
  Require(row >= 1 && row <= kRows);
  Text text;
  for (int column = 0; column < columns(); ++column)
    text += static_cast<char>(s_.cells[row - 1][column].ch);
  return TrimRight(text);
}

void Screen::SetPaletteEntry(int index, uint8_t r, uint8_t g, uint8_t b) {
  Require(index >= 0 && index < 256 && r < 64 && g < 64 && b < 64);
  s_.palette[index * 3] = r;
  s_.palette[index * 3 + 1] = g;
  s_.palette[index * 3 + 2] = b;
  Touch();
}

void Screen::SetColours(int foreground, int background) {
  Require(s_.kind == ScreenKind::kText);
  Require(foreground >= 0 && foreground <= 31 && background >= 0 && background <= 15);
  s_.fg = foreground;
  s_.bg = background;
}

void Screen::SetForeground(int foreground) {
  const int highest = s_.kind == ScreenKind::kText ? 31 : 255;
  Require(foreground >= 0 && foreground <= highest);
  s_.fg = foreground;
}

void Screen::CheckCursorPlace(int row, int column) const {
  Require(((row >= s_.window_top && row <= s_.window_bottom) || row == kRows) && column >= 1 &&
          column <= columns());
}

void Screen::MoveCursor(int row, int column) {
  CheckCursorPlace(row, column);
  if (row != s_.cursor_row) LeaveRow(false);
  s_.cursor_row = row;
  s_.cursor_column = column;
  s_.wrap_pending = false;
  Touch();
}

void Screen::PlaceCursor(int row, int column) {
  CheckCursorPlace(row, column);
  s_.cursor_row = row;
  s_.cursor_column = column;
  s_.wrap_pending = false;
  Touch();
}

void Screen::SetTextWindow(int first, int last) {
  Require(first >= 1 && first <= last && last <= kRows);
  if (first != s_.cursor_row) LeaveRow(false);
  s_.window_top = first;
  s_.window_bottom = last;
  s_.cursor_row = first;
  s_.cursor_column = 1;
  s_.wrap_pending = false;
  Touch();
}

void Screen::Put(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<uint8_t>(text[i]);
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      NewLine();
      continue;
    }
    if (s_.wrap_pending) NewLine();
    WriteCell(s_.cursor_row, s_.cursor_column, ch);
    if (s_.cursor_column == columns()) {
      s_.wrap_pending = true;
    } else {
      ++s_.cursor_column;
    }
  }
  Touch();
}

void Screen::NewLine() {
  LeaveRow(true);
  s_.wrap_pending = false;
  s_.cursor_column = 1;
  // Below the window only row 25 can hold the cursor (a bottom title line); a line
  // end there goes back into the window as one from its last row would.
  if (s_.cursor_row >= s_.window_bottom) {
    ScrollWindow();
    s_.cursor_row = s_.window_bottom;
  } else {
    ++s_.cursor_row;
  }
  Touch();
}

void Screen::PixelsPainted(int first_pixel_row, int last_pixel_row) {
  if (s_.kind != ScreenKind::kGraphics) return;
  constexpr int kCellHeight = kHeight / kRows;  // 8 pixel rows a text row
  const auto wiped = [&](int row) {
    const int top = (row - 1) * kCellHeight;
    return top >= first_pixel_row && top + kCellHeight - 1 <= last_pixel_row;
  };
  // A game that shows each place's picture over the whole screen wipes its text window
  // so, rather than by a clear: what it wipes goes to the scrollback as a clear's rows.
  // From its first written row: a picture painted again over rows it blanked already
  // keeps nothing more.
  int first_kept = 0, last_kept = 0;
  for (int row = s_.window_top; row <= s_.window_bottom; ++row) {
    if (!wiped(row) || !RowWritten(row)) continue;
    if (first_kept == 0) first_kept = row;
    last_kept = row;
  }
  for (int row = first_kept; row != 0 && row <= last_kept; ++row) {
    if (wiped(row)) KeepRow(row);
  }
  for (int row = 1; row <= kRows; ++row) {
    if (!wiped(row)) continue;
    for (Cell& cell : s_.cells[row - 1]) cell.ch = ' ';
  }
  Touch();
}

void Screen::ClearScreen() {
  LeaveRow(false);
  KeepWindowRows();
  for (int row = 1; row <= kRows; ++row) BlankRow(row, s_.kind == ScreenKind::kText ? s_.bg : 0);
  if (!pixels_blank_) {
    s_.pixels.fill(0);
    PixelRowsChanged(0, kHeight - 1);
    pixels_blank_ = true;
  }
  s_.dirty.fill(false);
  s_.cursor_row = s_.window_top;
  s_.cursor_column = 1;
  s_.wrap_pending = false;
  Touch();
}

void Screen::Switch(ScreenKind kind) {
  if (s_.kind == kind) return;
  LeaveRow(false);
  s_.kind = kind;
  if (kind == ScreenKind::kGraphics) {
    // Setting the mode reloads the DAC, as the BIOS did; pictures set their
    // palette after the switch.
    s_.palette = VgaStartPalette();
  } else {
    // A palette index cannot be a text attribute: keep the bits the attribute has.
    s_.fg &= 0x1F;
  }
  s_.window_top = 1;
  s_.window_bottom = 24;
  ClearScreen();
}

void Screen::ShowGraphicsScreen() { Switch(ScreenKind::kGraphics); }

void Screen::ShowTextScreen() { Switch(ScreenKind::kText); }

void Screen::SetCell(int row, int column, uint8_t ch) {
  Require(row >= 1 && row <= kRows && column >= 1 && column <= columns());
  WriteCell(row, column, ch);
  Touch();
}

void Screen::WriteCell(int row, int column, uint8_t ch) {
  const bool text = s_.kind == ScreenKind::kText;
  s_.cells[row - 1][column - 1] =
      Cell{ch, static_cast<uint8_t>(s_.fg), static_cast<uint8_t>(text ? s_.bg : 0)};
  if (!text) DrawGlyph(row, column, ch, static_cast<uint8_t>(s_.fg));
  s_.dirty[row - 1] = true;
}

void Screen::LeaveRow(bool newline) {
  bool& dirty = s_.dirty[s_.cursor_row - 1];
  if (!newline && !dirty) return;
  dirty = false;
  if (listener_ != nullptr) listener_->RowLeft(s_.cursor_row, newline);
}

void Screen::KeepRow(int row) {
  scrolled_->push_back(ScrolledRow{s_.cells[row - 1], columns()});
  if (scrolled_->size() > kScrollbackRows) scrolled_->pop_front();
}

bool Screen::RowWritten(int row) const {
  for (int column = 1; column <= columns(); ++column) {
    const uint8_t ch = s_.cells[row - 1][column - 1].ch;
    if (ch != 0 && ch != ' ' && ch != 0xFF) return true;
  }
  return false;
}

void Screen::KeepWindowRows() {
  int last = s_.window_bottom;
  while (last >= s_.window_top && !RowWritten(last)) --last;
  for (int row = s_.window_top; row <= last; ++row) KeepRow(row);
}

void Screen::ScrollWindow() {
  KeepRow(s_.window_top);
  for (int row = s_.window_top; row < s_.window_bottom; ++row) {
    s_.cells[row - 1] = s_.cells[row];
    s_.dirty[row - 1] = s_.dirty[row];
  }
  if (s_.kind == ScreenKind::kGraphics) {
    const int line = kWidth * kGlyphSize;
    const auto first = s_.pixels.begin() + (s_.window_top - 1) * line;
    const auto last = s_.pixels.begin() + s_.window_bottom * line;
    std::copy(first + line, last, first);
    pixels_blank_ = false;
    PixelRowsChanged((s_.window_top - 1) * kGlyphSize, s_.window_bottom * kGlyphSize - 1);
  }
  BlankRow(s_.window_bottom, s_.kind == ScreenKind::kText ? s_.bg : 0);
  s_.dirty[s_.window_bottom - 1] = false;
}

void Screen::DrawGlyph(int row, int column, uint8_t ch, uint8_t colour) {
  // The whole cell is written, glyph in the foreground and the rest in colour 0,
  // as the BIOS wrote text on the 256-colour screen: text over a picture shows on
  // black bars.
  const uint8_t* glyph = Font8x8Glyph(ch);
  const int x0 = (column - 1) * kGlyphSize;
  const int y0 = (row - 1) * kGlyphSize;
  pixels_blank_ = false;
  PixelRowsChanged(y0, y0 + kGlyphSize - 1);
  for (int y = 0; y < kGlyphSize; ++y) {
    uint8_t* out = &s_.pixels[(y0 + y) * kWidth + x0];
    for (int x = 0; x < kGlyphSize; ++x) out[x] = (glyph[y] & (0x80 >> x)) ? colour : 0;
  }
}

void Screen::BlankRow(int row, uint8_t bg) {
  for (Cell& c : s_.cells[row - 1]) c = Cell{' ', static_cast<uint8_t>(s_.fg), bg};
  if (s_.kind == ScreenKind::kGraphics) {
    const int line = kWidth * kGlyphSize;
    std::fill_n(s_.pixels.begin() + (row - 1) * line, line, 0);
    PixelRowsChanged((row - 1) * kGlyphSize, row * kGlyphSize - 1);
  }
}

}  // namespace candil
