#pragma once
// The screen model: a virtual VGA. The interpreter writes only here; front ends
// present it. An 80x25 text screen of cells, or a 320x200 graphics screen of palette
// indices on which text is drawn into the pixels with the 8x8 font in 40 columns
// (the characters are kept in cells too, for text-only front ends).
//
// Rows and columns are 1-based, as the old LOCATE counted them. Every out-of-range
// value is "Illegal function call", thrown before anything changes.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "core/change_clock.h"
#include "core/text.h"

namespace candil {

enum class ScreenKind { kText, kGraphics };

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;  // 0..31 on the text screen (16..31 blink); palette index on graphics
  uint8_t bg = 0;  // 0..15
  bool operator==(const Cell&) const = default;
};

class Screen;

// The second half of the seam between the interpreter and a front end (the first is
// Frontend): told about rows the cursor leaves, so that plain output, the test front
// end and transcripts can write a row once it is complete, in the order the game
// wrote them, without comparing screens. `newline` is true when the row is left by a line end or a
// wrap (always written, even empty), false when left by a cursor move, a window set,
// a clear or a switch (written only if something was printed on it since the cursor
// came).
class ScreenListener {
 public:
  virtual ~ScreenListener() = default;
  virtual void RowLeft(int row, bool newline) = 0;
  // An earlier screen was taken back on the player's word (undo, redo, a kept game, a
  // resume): the rows told before no longer say where the player is, and a stream of
  // rows may write the text window again as `screen` now holds it.
  virtual void ScreenTakenBack(const Screen& screen) = 0;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kTextColumns = 80;
  static constexpr int kGraphicsColumns = 40;
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  static constexpr int kPixels = kWidth * kHeight;

  Screen();

  // --- State, for front ends and tests -------------------------------------------
  ScreenKind kind() const { return s_.kind; }
  int columns() const { return s_.kind == ScreenKind::kText ? kTextColumns : kGraphicsColumns; }
  const Cell& cell(int row, int column) const;  // 1-based; column up to columns()
  // The text of a row (characters only), trailing blanks removed.
  Text RowText(int row) const;
  const std::array<uint8_t, kPixels>& pixels() const { return s_.pixels; }
  // Every band counts as changed: a picture's loader paints them all.
  std::array<uint8_t, kPixels>& pixels();
  // One pixel, 0..kPixels-1, changing only its band: the memory window writes so.
  void SetPixel(int index, uint8_t value);
  // The graphics screen's pixels in bands of one text row (8 pixel rows), each with the
  // change count it last changed at: a snapshot copies only the bands that changed.
  static constexpr int kPixelBands = kRows;
  static constexpr int kPixelsPerBand = kPixels / kPixelBands;
  uint64_t pixel_band_changed_at(int band) const {
    return pixel_band_changed_[static_cast<std::size_t>(band)];
  }
  // 256 entries of red, green, blue, six bits each; starts as the VGA start-up palette.
  const std::array<uint8_t, 768>& palette() const { return s_.palette; }
  void SetPaletteEntry(int index, uint8_t r, uint8_t g, uint8_t b);
  int window_top() const { return s_.window_top; }
  int window_bottom() const { return s_.window_bottom; }
  int cursor_row() const { return s_.cursor_row; }
  int cursor_column() const { return s_.cursor_column; }
  // After a character in the last column the cursor stays there until the next
  // character (or line end) takes it to the next row, so that a row filled to its
  // end followed by a line end gives no empty row and the bottom-right cell can be
  // written without scrolling.
  bool wrap_pending() const { return s_.wrap_pending; }
  // Whether something was written on `row` since it was last told to the listener
  // or blanked: what a transcript still owes at the end of the program.
  bool row_dirty(int row) const { return row >= 1 && row <= kRows && s_.dirty[row - 1]; }
  // Columns the next character can still take on the cursor's row (0 while a wrap
  // is pending): the ConsoleWriter's item-wrap rule asks this.
  int columns_left() const { return s_.wrap_pending ? 0 : columns() - s_.cursor_column + 1; }
  int foreground() const { return s_.fg; }
  int background() const { return s_.bg; }
  // Whether the cursor should be drawn (a line or key is awaited).
  bool cursor_visible() const { return s_.cursor_visible; }
  void set_cursor_visible(bool on) {
    s_.cursor_visible = on;
    Touch();
  }
  // Grows with every change, so front ends redraw only when it moved.
  uint64_t change_count() const { return changes_; }
  // The kind the program found at start, restored at the end of the program.
  ScreenKind start_kind() const { return ScreenKind::kText; }

  void set_listener(ScreenListener* listener) { listener_ = listener; }
  ScreenListener* listener() const { return listener_; }

  // The rows that left the text window, oldest first, at most kScrollbackRows: those
  // that scrolled out of its top, and those a clear wiped (down to the last row
  // written), so that a game that clears its window at every move keeps its whole
  // story there, in the order it was shown: what a front end's scrollback shows. Not part of the
  // screen's Image (undo and snapshots leave it alone); copies of a screen share it.
  struct ScrolledRow {
    std::array<Cell, kTextColumns> cells{};
    int columns = kTextColumns;  // 40 for a row of the graphics screen
  };
  static constexpr std::size_t kScrollbackRows = 10000;
  const std::deque<ScrolledRow>& scrolled_rows() const { return *scrolled_; }

  // --- Operations -----------------------------------------------------------------
  // Text screen: fg 0..31, bg 0..15. Graphics screen: any call with a background is
  // "Illegal function call".
  void SetColours(int foreground, int background);
  // Graphics screen: 0..255; text screen: 0..31.
  void SetForeground(int foreground);
  // The row must lie in the text window or be row 25; the column 1..columns().
  void MoveCursor(int row, int column);
  // 1 <= first <= last <= 25; moves the cursor to (first, 1).
  void SetTextWindow(int first, int last);
  // Puts bytes at the cursor in the current colours, running on over the row's end
  // onto the next rows (scrolling the window at its last row). No item-wrap here:
  // that is the ConsoleWriter's rule. A CR, an LF or a CR LF pair (the line breaks
  // that quoted multi-line fields hold) is one line end; every other byte shows
  // its glyph.
  void Put(std::string_view text);
  // To column 1 of the next row; on the window's last row the window scrolls up and
  // its last row is blanked in the current background.
  void NewLine();
  // Blanks every row (text and pixels) and puts the cursor at (window top, 1).
  void ClearScreen();
  // Switch to graphics: cleared, window rows 1..24, cursor home, 40 columns. Nothing
  // happens when the graphics screen is shown already.
  void ShowGraphicsScreen();
  // The reverse switch to the 80-column text screen, with the same effects.
  void ShowTextScreen();
  // Writes one character at (row, column) in the current colours without moving the
  // cursor: line editing redraws the line it edits with it.
  void SetCell(int row, int column, uint8_t ch);
  // Shows the cursor at (row, column), with the limits of MoveCursor, without
  // telling the listener: line editing moves within the rows of its own line, which
  // are told when the line ends.
  void PlaceCursor(int row, int column);

  // A picture has painted pixel rows first..last (0-based) of the graphics screen: the
  // characters kept for text-only front ends are gone wherever a cell lies wholly
  // inside them, as the pixels that showed them are; the text window's rows among them
  // go to the scrollback first. The pixels are not touched.
  void PixelsPainted(int first_pixel_row, int last_pixel_row);

  void Touch() { ++changes_; }

  // Everything the screen shows and everything its next operation depends on - but
  // not the listener nor the change count, which belong to whoever watches it. Taking
  // one back (undo, a snapshot) tells the listener nothing: the rows it was told stay
  // told.
  struct Image {
    ScreenKind kind = ScreenKind::kText;
    std::array<std::array<Cell, kTextColumns>, kRows> cells{};
    std::array<uint8_t, kPixels> pixels{};
    std::array<uint8_t, 768> palette{};
    int window_top = 1, window_bottom = 24;
    int cursor_row = 1, cursor_column = 1;
    int fg = 7, bg = 0;
    bool cursor_visible = false;
    bool wrap_pending = false;
    // Per row: something was written on it since it was last told to the listener
    // (or blanked). Kept per row because line editing writes on rows the cursor is
    // not on.
    std::array<bool, kRows> dirty{};
  };
  Image Capture() const { return s_; }
  // The same, without the copy: what a snapshot writes.
  const Image& image() const { return s_; }
  // The caller has checked the image (rows, columns, colours in their ranges).
  void Restore(const Image& image);
  // Says to the listener that the image restored last is the place the player is now;
  // a restore alone does not, as the undo ring restores to compare and to step back.
  void TellTakenBack() const {
    if (listener_ != nullptr) listener_->ScreenTakenBack(*this);
  }

 private:
  void LeaveRow(bool newline);
  std::shared_ptr<std::deque<ScrolledRow>> scrolled_ = std::make_shared<std::deque<ScrolledRow>>();
  void ScrollWindow();
  void KeepRow(int row);
  void KeepWindowRows();
  // Whether a row holds any character other than blanks.
  bool RowWritten(int row) const;
  void DrawGlyph(int row, int column, uint8_t ch, uint8_t colour);
  void BlankRow(int row, uint8_t bg);
  void WriteCell(int row, int column, uint8_t ch);
  void CheckCursorPlace(int row, int column) const;
  void Switch(ScreenKind kind);

  // Marks the pixel bands that rows first..last (0-based pixel rows) lie in as changed.
  void PixelRowsChanged(int first, int last);

  Image s_;
  // When each band of kPixelsPerBand pixels last changed (core/change_clock.h), and
  // whether every pixel is known to be 0: clearing a screen that is clear already, as
  // every text screen's clear is, then changes no band.
  std::array<uint64_t, kPixelBands> pixel_band_changed_{};
  bool pixels_blank_ = true;
  uint64_t changes_ = 0;
  ScreenListener* listener_ = nullptr;
};

// The standard VGA start-up palette (mode 13h): 256 entries, six bits each.
const std::array<uint8_t, 768>& VgaStartPalette();

}  // namespace candil
