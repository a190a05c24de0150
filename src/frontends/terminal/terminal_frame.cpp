#include "frontends/terminal/terminal_frame.h"

#include <algorithm>
#include <string>

#include "console/cp437.h"
#include "frontends/terminal/halfblock_scaler.h"

namespace candil {

namespace {

constexpr int kAreaColumns = Screen::kTextColumns;  // terminal cells of one screen width
constexpr int kAreaRows = Screen::kRows;

// NUL shows as a blank on the old screen, not as its code page glyph.
char32_t ShownCharacter(uint8_t ch) { return ch == 0 ? U' ' : Cp437ToUnicode(ch); }

bool IsBlank(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 0xFF; }

TerminalFrame SizeRequest(int width, int height) {
  TerminalFrame frame(width, height);
  const std::string request = "Please enlarge the terminal to at least " +
                              std::to_string(kAreaColumns) + "x" + std::to_string(kAreaRows) +
                              " (it is " + std::to_string(width) + "x" + std::to_string(height) +
                              ")";
  for (int x = 0; x < width && x < static_cast<int>(request.size()); ++x) {
    frame.at(x, 0).ch = static_cast<unsigned char>(request[static_cast<std::size_t>(x)]);
  }
  return frame;
}

TerminalFrame TextFrame(const Screen& screen, int width, int height) {
  TerminalFrame frame(width, height);
  const int left = (width - kAreaColumns) / 2, top = (height - kAreaRows) / 2;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kTextColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      TerminalCell& out = frame.at(left + column - 1, top + row - 1);
      out.ch = ShownCharacter(cell.ch);
      out.fg = TerminalColour::Text(cell.fg & 15);
      out.bg = TerminalColour::Text(cell.bg & 15);
      out.blink = (cell.fg & 16) != 0;
    }
  }
  if (screen.cursor_visible()) {
    const int row = std::clamp(screen.cursor_row(), 1, Screen::kRows);
    const int column = std::clamp(screen.cursor_column(), 1, Screen::kTextColumns);
    frame.cursor_x = left + column - 1;
    frame.cursor_y = top + row - 1;
  }
  return frame;
}

TerminalFrame GraphicsFrame(const Screen& screen, int width, int height) {
  TerminalFrame frame(width, height);
  const CellArea area = GraphicsArea(width, height);
  const int scale = area.width / kAreaColumns;
  const int area_width = area.width, area_height = area.height;
  const int left = area.left, top = area.top;

  const std::vector<Rgb> picture = ScalePicture(screen.pixels(), Screen::kWidth, Screen::kHeight,
                                                screen.palette(), area_width, area_height * 2);
  for (int y = 0; y < area_height; ++y) {
    for (int x = 0; x < area_width; ++x) {
      TerminalCell& out = frame.at(left + x, top + y);
      out.ch = kUpperHalfBlock;
      out.fg = TerminalColour::Picture(picture[static_cast<std::size_t>(2 * y * area_width + x)]);
      out.bg =
          TerminalColour::Picture(picture[static_cast<std::size_t>((2 * y + 1) * area_width + x)]);
    }
  }

  // Where in its block of 2s x s cells a text cell's character stands: the middle,
  // leaning up and left, so that at s = 1 it is the block's first cell.
  const int block_width = 2 * scale, block_height = scale;
  const int char_x = (block_width - 1) / 2, char_y = (block_height - 1) / 2;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kGraphicsColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      if (IsBlank(cell.ch)) continue;
      const int x0 = left + (column - 1) * block_width, y0 = top + (row - 1) * block_height;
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
  if (screen.cursor_visible()) {
    const int row = std::clamp(screen.cursor_row(), 1, Screen::kRows);
    const int column = std::clamp(screen.cursor_column(), 1, Screen::kGraphicsColumns);
    frame.cursor_x = left + (column - 1) * block_width + char_x;
    frame.cursor_y = top + (row - 1) * block_height + char_y;
  }
  return frame;
}

}  // namespace

TerminalFrame::TerminalFrame(int w, int h)
    : width(w), height(h), cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

bool TerminalLargeEnough(int width, int height) {
  return width >= kAreaColumns && height >= kAreaRows;
}

TerminalFrame ComposeFrame(const Screen& screen, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!TerminalLargeEnough(width, height)) return SizeRequest(width, height);
  if (screen.kind() == ScreenKind::kGraphics) return GraphicsFrame(screen, width, height);
  return TextFrame(screen, width, height);
}

CellArea GraphicsArea(int width, int height) {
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

void OverlayBottomLines(TerminalFrame& frame, const std::vector<std::u32string>& texts,
                        bool cursor_after) {
  if (frame.width <= 0 || frame.height <= 0 || texts.empty()) return;
  const std::size_t shown = std::min(texts.size(), static_cast<std::size_t>(frame.height));
  const int top = frame.height - static_cast<int>(shown);
  for (std::size_t i = 0; i < shown; ++i) {
    const std::u32string& text = texts[texts.size() - shown + i];
    const int y = top + static_cast<int>(i);
    for (int x = 0; x < frame.width; ++x) {
      const char32_t ch =
          x < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(x)] : U' ';
      frame.at(x, y) = TerminalCell{ch, TerminalColour::Text(0), TerminalColour::Text(7), false};
    }
  }
  if (cursor_after) {
    frame.cursor_x = std::min(static_cast<int>(texts.back().size()), frame.width - 1);
    frame.cursor_y = frame.height - 1;
  }
}

}  // namespace candil
