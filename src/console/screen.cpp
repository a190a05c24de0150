/*
 * Keeps the game's screen as character cells with colours and, on the graphics screen, also as
 * pixels into which the text is drawn. Put and SetCell both write through WriteCell, which marks
 * the row dirty; LeaveRow later clears the mark and tells the listener. Rows and columns count
 * from 1 in the calls and from 0 in the arrays. A change to what is shown ends in Touch, while
 * setting a colour does not, as it affects only later writes.
 */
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

Screen::Screen() : palette_(VgaStartPalette()) {
  for (int row = 1; row <= kRows; ++row) BlankRow(row, 0);
}

// The values are matched to Image's fields by position, so the two orders must stay the same. The
// scrolled-out rows and the listener are not part of the image, and Restore leaves them alone.
Screen::Image Screen::Capture() const {
  return Image{kind_,           cells_,        pixels_,        palette_, window_top_,
               window_bottom_,  cursor_row_,   cursor_column_, fg_,      bg_,
               cursor_visible_, wrap_pending_, dirty_};
}

void Screen::Restore(const Image& image) {
  kind_ = image.kind;
  cells_ = image.cells;
  pixels_ = image.pixels;
  palette_ = image.palette;
  window_top_ = image.window_top;
  window_bottom_ = image.window_bottom;
  cursor_row_ = image.cursor_row;
  cursor_column_ = image.cursor_column;
  fg_ = image.fg;
  bg_ = image.bg;
  cursor_visible_ = image.cursor_visible;
  wrap_pending_ = image.wrap_pending;
  dirty_ = image.dirty;
  Touch();
}

const Cell& Screen::cell(int row, int column) const {
  Require(row >= 1 && row <= kRows && column >= 1 && column <= columns());
  return cells_[row - 1][column - 1];
}

Text Screen::RowText(int row) const {
  Require(row >= 1 && row <= kRows);
  Text text;
  for (int column = 0; column < columns(); ++column)
    text += static_cast<char>(cells_[row - 1][column].ch);
  return TrimRight(text);
}

void Screen::SetPaletteEntry(int index, uint8_t r, uint8_t g, uint8_t b) {
  // Components have the six bits of the VGA DAC, 0 to 63, not 0 to 255.
  Require(index >= 0 && index < 256 && r < 64 && g < 64 && b < 64);
  palette_[index * 3] = r;
  palette_[index * 3 + 1] = g;
  palette_[index * 3 + 2] = b;
  Touch();
}

void Screen::SetColours(int foreground, int background) {
  Require(kind_ == ScreenKind::kText);
  Require(foreground >= 0 && foreground <= 31 && background >= 0 && background <= 15);
  fg_ = foreground;
  bg_ = background;
}

void Screen::SetForeground(int foreground) {
  // On the graphics screen the foreground is a palette index; on the text screen it is limited to
  // the attribute's values.
  const int highest = kind_ == ScreenKind::kText ? 31 : 255;
  Require(foreground >= 0 && foreground <= highest);
  fg_ = foreground;
}

void Screen::CheckCursorPlace(int row, int column) const {
  Require(((row >= window_top_ && row <= window_bottom_) || row == kRows) && column >= 1 &&
          column <= columns());
}

void Screen::MoveCursor(int row, int column) {
  CheckCursorPlace(row, column);
  // This must come before the new position is stored, since LeaveRow reports the row in
  // cursor_row_.
  if (row != cursor_row_) LeaveRow(false);
  cursor_row_ = row;
  cursor_column_ = column;
  wrap_pending_ = false;
  Touch();
}

// Unlike MoveCursor, this tells the listener nothing and keeps the row's dirty mark. The line
// editor relies on it to move about while redrawing, without each move counting as a row left.
void Screen::PlaceCursor(int row, int column) {
  CheckCursorPlace(row, column);
  cursor_row_ = row;
  cursor_column_ = column;
  wrap_pending_ = false;
  Touch();
}

void Screen::SetTextWindow(int first, int last) {
  Require(first >= 1 && first <= last && last <= kRows);
  if (first != cursor_row_) LeaveRow(false);
  window_top_ = first;
  window_bottom_ = last;
  cursor_row_ = first;
  cursor_column_ = 1;
  wrap_pending_ = false;
  Touch();
}

void Screen::Put(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<uint8_t>(text[i]);
    if (ch == '\r' || ch == '\n') {
      // CR LF is one line end, while LF CR is two.
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      NewLine();
      continue;
    }
    if (wrap_pending_) NewLine();
    WriteCell(cursor_row_, cursor_column_, ch);
    if (cursor_column_ == columns()) {
      // The wrap waits for the next character. A text that exactly fills the row and then ends
      // with a newline therefore moves down one row, not two, because NewLine clears the flag.
      wrap_pending_ = true;
    } else {
      ++cursor_column_;
    }
  }
  Touch();
}

void Screen::NewLine() {
  // The row is reported before any scrolling, while its text still stands at the reported row
  // number.
  LeaveRow(true);
  wrap_pending_ = false;
  cursor_column_ = 1;
  // Below the window only row 25 can hold the cursor (a bottom title line); a line
  // end there goes back into the window as one from its last row would.
  if (cursor_row_ >= window_bottom_) {
    ScrollWindow();
    cursor_row_ = window_bottom_;
  } else {
    ++cursor_row_;
  }
  Touch();
}

// Blanks the characters of the text rows that a picture covers completely, so the cells no longer
// hold text that was painted over. Pixel rows 0 to 99 blank text rows 1 to 12; row 13 takes pixels
// 96 to 103 and keeps its text. The pixels and the cells' colours are not touched.
void Screen::PixelsPainted(int first_pixel_row, int last_pixel_row) {
  if (kind_ != ScreenKind::kGraphics) return;
  constexpr int kCellHeight = kHeight / kRows;  // 8 pixel rows a text row
  for (int row = 1; row <= kRows; ++row) {
    const int top = (row - 1) * kCellHeight;
    if (top < first_pixel_row || top + kCellHeight - 1 > last_pixel_row) continue;
    for (Cell& cell : cells_[row - 1]) cell.ch = ' ';
  }
  Touch();
}

void Screen::ClearScreen() {
  // Only the cursor's row is reported, if it is dirty; marks on other rows are dropped below
  // without a word to the listener.
  LeaveRow(false);
  for (int row = 1; row <= kRows; ++row) BlankRow(row, kind_ == ScreenKind::kText ? bg_ : 0);
  pixels_.fill(0);
  dirty_.fill(false);
  cursor_row_ = window_top_;
  cursor_column_ = 1;
  wrap_pending_ = false;
  Touch();
}

// Asking for the kind already shown does nothing, so it does not clear the screen either. The old
// row is left before kind_ changes, while the cells still belong to the old screen. The kind and
// window are set before ClearScreen because it blanks by the one and puts the cursor at the top of
// the other.
void Screen::Switch(ScreenKind kind) {
  if (kind_ == kind) return;
  LeaveRow(false);
  kind_ = kind;
  if (kind == ScreenKind::kGraphics) {
    // Setting the mode reloads the DAC, as the BIOS did; pictures set their
    // palette after the switch.
    palette_ = VgaStartPalette();
  } else {
    // A palette index cannot be a text attribute: keep the bits the attribute has.
    fg_ &= 0x1F;
  }
  window_top_ = 1;
  window_bottom_ = 24;
  ClearScreen();
}

void Screen::ShowGraphicsScreen() { Switch(ScreenKind::kGraphics); }

void Screen::ShowTextScreen() { Switch(ScreenKind::kText); }

void Screen::SetCell(int row, int column, uint8_t ch) {
  Require(row >= 1 && row <= kRows && column >= 1 && column <= columns());
  WriteCell(row, column, ch);
  Touch();
}

// Does no range check of its own: SetCell checks first, and Put writes at the cursor. The caller
// must also call Touch.
void Screen::WriteCell(int row, int column, uint8_t ch) {
  const bool text = kind_ == ScreenKind::kText;
  cells_[row - 1][column - 1] =
      Cell{ch, static_cast<uint8_t>(fg_), static_cast<uint8_t>(text ? bg_ : 0)};
  if (!text) DrawGlyph(row, column, ch, static_cast<uint8_t>(fg_));
  dirty_[row - 1] = true;
}

// A line end is reported even for an untouched row, so that empty lines reach the listener. A
// plain move reports only a row written to since it was last left.
void Screen::LeaveRow(bool newline) {
  bool& dirty = dirty_[cursor_row_ - 1];
  if (!newline && !dirty) return;
  dirty = false;
  if (listener_ != nullptr) listener_->RowLeft(cursor_row_, newline);
}

void Screen::ScrollWindow() {
  // The top row is saved before it is overwritten, together with its column count, since the
  // screen kind may differ by the time it is read. The oldest row goes once the limit is passed.
  scrolled_->push_back(ScrolledRow{cells_[window_top_ - 1], columns()});
  if (scrolled_->size() > kScrollbackRows) scrolled_->pop_front();
  for (int row = window_top_; row < window_bottom_; ++row) {
    cells_[row - 1] = cells_[row];
    // The marks travel with their rows, so text not yet reported stays marked at its new place.
    dirty_[row - 1] = dirty_[row];
  }
  if (kind_ == ScreenKind::kGraphics) {
    const int line = kWidth * kGlyphSize;
    const auto first = pixels_.begin() + (window_top_ - 1) * line;
    const auto last = pixels_.begin() + window_bottom_ * line;
    // The ranges overlap, but a forward copy is right here because the destination starts before
    // the source.
    std::copy(first + line, last, first);
  }
  BlankRow(window_bottom_, kind_ == ScreenKind::kText ? bg_ : 0);
  dirty_[window_bottom_ - 1] = false;
}

void Screen::DrawGlyph(int row, int column, uint8_t ch, uint8_t colour) {
  // The whole cell is written, glyph in the foreground and the rest in colour 0,
  // as the BIOS wrote text on the 256-colour screen: text over a picture shows on
  // black bars.
  const uint8_t* glyph = Font8x8Glyph(ch);
  // Row 2, column 3 starts at x 16, y 8. In each glyph byte the highest bit is the leftmost pixel.
  const int x0 = (column - 1) * kGlyphSize;
  const int y0 = (row - 1) * kGlyphSize;
  for (int y = 0; y < kGlyphSize; ++y) {
    uint8_t* out = &pixels_[(y0 + y) * kWidth + x0];
    for (int x = 0; x < kGlyphSize; ++x) out[x] = (glyph[y] & (0x80 >> x)) ? colour : 0;
  }
}

// Blank cells take the current foreground, and on the graphics screen the row's pixels go to
// colour 0. The dirty mark is left to the caller.
void Screen::BlankRow(int row, uint8_t bg) {
  for (Cell& c : cells_[row - 1]) c = Cell{' ', static_cast<uint8_t>(fg_), bg};
  if (kind_ == ScreenKind::kGraphics) {
    const int line = kWidth * kGlyphSize;
    std::fill_n(pixels_.begin() + (row - 1) * line, line, 0);
  }
}

}  // namespace candil
