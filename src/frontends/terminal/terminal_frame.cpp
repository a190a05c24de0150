#include "frontends/terminal/terminal_frame.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/cp437.h"
#include "console/word_wrap.h"
#include "core/own_messages.h"
#include "frontends/terminal/halfblock_scaler.h"

namespace candil {

namespace {

constexpr int kAreaColumns = Screen::kTextColumns;  // terminal cells of one screen width
constexpr int kAreaRows = Screen::kRows;
// The usual terminal has one row less than the old screen: one row of it is hidden.
constexpr int kLeastRows = kAreaRows - 1;

// NUL shows as a blank on the old screen, not as its code page glyph.
char32_t ShownCharacter(uint8_t ch) { return ch == 0 ? U' ' : Cp437ToUnicode(ch); }

bool IsBlank(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 0xFF; }

TerminalFrame SizeRequest(int width, int height) {
  TerminalFrame frame(width, height);
  const std::string request =
      Fill(Tr("Please enlarge the terminal to at least {}x{} (it is {}x{})"),
           {std::to_string(kAreaColumns), std::to_string(kLeastRows), std::to_string(width),
            std::to_string(height)});
  std::size_t pos = 0;
  for (int x = 0; x < width && pos < request.size(); ++x) {
    frame.at(x, 0).ch = DecodeUtf8(request, pos).value_or(U'?');
  }
  return frame;
}

// The terminal row (from the top of the screen's area) of each screen row, -1 for the
// one hidden; and how many rows the area has.
struct RowPlaces {
  std::array<int, Screen::kRows + 1> of{};  // 1-based by screen row
  int rows = Screen::kRows;
};

RowPlaces PlaceRows(const Screen& screen, int height) {
  RowPlaces places;
  const int hidden = HiddenRow(screen, height);
  int y = 0;
  for (int row = 1; row <= Screen::kRows; ++row) places.of[row] = row == hidden ? -1 : y++;
  places.rows = y;
  return places;
}

constexpr int kRowPixels = Screen::kHeight / Screen::kRows;  // pixel rows of a text row

// The picture's pixels without those of the row left out, if any. Scaling the whole
// picture into one row less would let each text row's letters spill into the terminal
// rows beside it, as grey smudges between the rows; without the hidden row's pixels
// every text row is exactly one terminal row, and the picture loses what the text
// there loses.
std::vector<uint8_t> ShownPixelRows(const Screen& screen, const RowPlaces& places) {
  std::vector<uint8_t> shown;
  shown.reserve(static_cast<std::size_t>(Screen::kWidth) * kRowPixels * places.rows);
  const auto& pixels = screen.pixels();
  for (int row = 1; row <= Screen::kRows; ++row) {
    if (places.of[row] < 0) continue;
    const auto first =
        pixels.begin() + static_cast<std::ptrdiff_t>((row - 1) * kRowPixels) * Screen::kWidth;
    shown.insert(shown.end(), first,
                 first + static_cast<std::ptrdiff_t>(kRowPixels) * Screen::kWidth);
  }
  return shown;
}

TerminalFrame TextFrame(const Screen& screen, int width, int height) {
  TerminalFrame frame(width, height);
  const RowPlaces places = PlaceRows(screen, height);
  const int left = (width - kAreaColumns) / 2, top = (height - places.rows) / 2;
  for (int row = 1; row <= Screen::kRows; ++row) {
    if (places.of[row] < 0) continue;
    for (int column = 1; column <= Screen::kTextColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      TerminalCell& out = frame.at(left + column - 1, top + places.of[row]);
      out.ch = ShownCharacter(cell.ch);
      out.fg = TerminalColour::Text(cell.fg & 15);
      out.bg = TerminalColour::Text(cell.bg & 15);
      out.blink = (cell.fg & 16) != 0;
    }
  }
  const int cursor_row = std::clamp(screen.cursor_row(), 1, Screen::kRows);
  if (screen.cursor_visible() && places.of[cursor_row] >= 0) {
    const int column = std::clamp(screen.cursor_column(), 1, Screen::kTextColumns);
    frame.cursor_x = left + column - 1;
    frame.cursor_y = top + places.of[cursor_row];
  }
  return frame;
}

TerminalFrame GraphicsFrame(const Screen& screen, int width, int height) {
  TerminalFrame frame(width, height);
  const CellArea area = GraphicsArea(width, height);
  const int scale = area.width / kAreaColumns;
  const RowPlaces places = PlaceRows(screen, height);
  const int area_width = area.width, area_height = area.height;
  const int left = area.left, top = area.top;

  const std::vector<Rgb> picture =
      ScalePicture(ShownPixelRows(screen, places), Screen::kWidth, kRowPixels * places.rows,
                   screen.palette(), area_width, area_height * 2);
  for (int y = 0; y < area_height; ++y) {
    for (int x = 0; x < area_width; ++x) {
      TerminalCell& out = frame.at(left + x, top + y);
      out.fg = TerminalColour::Picture(picture[static_cast<std::size_t>(2 * y * area_width + x)]);
      out.bg =
          TerminalColour::Picture(picture[static_cast<std::size_t>((2 * y + 1) * area_width + x)]);
      // One colour in both halves is a blank: what the terminal selects and copies
      // between the letters of a text row is then spaces, not half blocks.
      out.ch = out.fg == out.bg ? U' ' : kUpperHalfBlock;
    }
  }

  // Where in its block of 2s x s cells a text cell's character stands: the middle,
  // leaning up and left, so that at s = 1 it is the block's first cell.
  const int block_width = 2 * scale, block_height = scale;
  const int char_x = (block_width - 1) / 2, char_y = (block_height - 1) / 2;
  for (int row = 1; row <= Screen::kRows; ++row) {
    if (places.of[row] < 0) continue;
    // The blanks between the words of a row are text too: drawn as the picture they
    // would cut the row apart for the terminal's selection ("C a m i n o ▀▀d e").
    int first = Screen::kGraphicsColumns + 1, last = 0;
    for (int column = 1; column <= Screen::kGraphicsColumns; ++column) {
      if (IsBlank(screen.cell(row, column).ch)) continue;
      first = std::min(first, column);
      last = column;
    }
    for (int column = first; column <= last; ++column) {
      const Cell& cell = screen.cell(row, column);
      const int x0 = left + (column - 1) * block_width, y0 = top + places.of[row] * block_height;
      const TerminalColour fg = TerminalColour::Picture(PaletteEntryRgb(screen.palette(), cell.fg));
      const TerminalColour bg = TerminalColour::Picture(PaletteEntryRgb(screen.palette(), cell.bg));
      for (int y = 0; y < block_height; ++y) {
        for (int x = 0; x < block_width; ++x) {
          frame.at(x0 + x, y0 + y) = TerminalCell{U' ', fg, bg, false};
        }
      }
      frame.at(x0 + char_x, y0 + char_y).ch = ShownCharacter(cell.ch);
    }
  }
  const int cursor_row = std::clamp(screen.cursor_row(), 1, Screen::kRows);
  if (screen.cursor_visible() && places.of[cursor_row] >= 0) {
    const int column = std::clamp(screen.cursor_column(), 1, Screen::kGraphicsColumns);
    frame.cursor_x = left + (column - 1) * block_width + char_x;
    frame.cursor_y = top + places.of[cursor_row] * block_height + char_y;
  }
  return frame;
}

}  // namespace

TerminalFrame::TerminalFrame(int w, int h)
    : width(w), height(h), cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

bool TerminalLargeEnough(int width, int height) {
  return width >= kAreaColumns && height >= kLeastRows;
}

int HiddenRow(const Screen& screen, int height) {
  if (height >= kAreaRows) return 0;
  // The window's oldest row goes, which is the one a player has read - unless its
  // bottom row is still empty (text grows down from a cleared window) or is about to be
  // written on its top row: then the bottom row goes, and nothing written is hidden.
  const int top = screen.window_top(), bottom = screen.window_bottom();
  if (top == bottom) return top == 1 ? Screen::kRows : 1;  // no row of the window to spare
  const int cursor = screen.cursor_row();
  if (cursor == top) return bottom;
  bool bottom_empty = cursor != bottom;
  for (int column = 1; bottom_empty && column <= screen.columns(); ++column) {
    bottom_empty = IsBlank(screen.cell(bottom, column).ch);
  }
  return bottom_empty ? bottom : top;
}

TerminalFrame ComposeFrame(const Screen& screen, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!TerminalLargeEnough(width, height)) return SizeRequest(width, height);
  if (screen.kind() == ScreenKind::kGraphics) return GraphicsFrame(screen, width, height);
  return TextFrame(screen, width, height);
}

CellArea GraphicsArea(int width, int height) {
  // One row short: a row of cells for each text row shown (the hidden row's pixels are
  // left out with it), the columns kept so that every text cell keeps its two.
  if (height < kAreaRows) {
    return CellArea{(width - kAreaColumns) / 2, 0, kAreaColumns, std::max(height, 1)};
  }
  const int scale = std::max(1, std::min(width / kAreaColumns, height / kAreaRows));
  const int area_width = kAreaColumns * scale, area_height = kAreaRows * scale;
  return CellArea{(width - area_width) / 2, (height - area_height) / 2, area_width, area_height};
}

void BlankArea(TerminalFrame& frame, const CellArea& area) {
  const int right = std::min(area.left + area.width, frame.width);
  const int bottom = std::min(area.top + area.height, frame.height);
  for (int y = std::max(area.top, 0); y < bottom; ++y) {
    for (int x = std::max(area.left, 0); x < right; ++x) frame.at(x, y) = TerminalCell{};
  }
  if (frame.cursor_x >= area.left && frame.cursor_x < right && frame.cursor_y >= area.top &&
      frame.cursor_y < bottom) {
    frame.cursor_x = frame.cursor_y = -1;
  }
}

namespace {

void OverlayLines(TerminalFrame& frame, const std::vector<Text>& texts, bool at_top,
                  bool cursor_after) {
  if (frame.width <= 0 || frame.height <= 0 || texts.empty()) return;
  std::vector<std::u32string> rows;
  for (const Text& text : texts) {
    for (const Text& line : WrapWords(text, static_cast<std::size_t>(frame.width))) {
      std::u32string row;
      for (uint8_t byte : line) row += ShownCharacter(byte);
      rows.push_back(std::move(row));
    }
  }
  const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(frame.height));
  const int top = at_top ? 0 : frame.height - static_cast<int>(shown);
  for (std::size_t i = 0; i < shown; ++i) {
    const std::u32string& row = rows[at_top ? i : rows.size() - shown + i];
    const int y = top + static_cast<int>(i);
    for (int x = 0; x < frame.width; ++x) {
      const char32_t ch =
          x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : U' ';
      frame.at(x, y) = TerminalCell{ch, TerminalColour::Text(0), TerminalColour::Text(7), false};
    }
  }
  if (cursor_after) {
    frame.cursor_x = std::min(static_cast<int>(rows.back().size()), frame.width - 1);
    frame.cursor_y = top + static_cast<int>(shown) - 1;
  }
}

}  // namespace

void OverlayBottomLines(TerminalFrame& frame, const std::vector<Text>& texts, bool cursor_after) {
  OverlayLines(frame, texts, false, cursor_after);
}

void OverlayTopLines(TerminalFrame& frame, const std::vector<Text>& texts) {
  OverlayLines(frame, texts, true, false);
}

}  // namespace candil
