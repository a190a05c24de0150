#include "frontends/terminal/terminal_painter.h"

#include <curses.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/cp437.h"

namespace candil {

namespace {

void MoveTo(std::string& out, int x, int y) {
  out += "\x1b[";
  out += std::to_string(y + 1);
  out += ';';
  out += std::to_string(x + 1);
  out += 'H';
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; nothing more can be shown
    done += static_cast<std::size_t>(n);
  }
}

int Brightness(Rgb c) { return 3 * c.r + 6 * c.g + c.b; }

class CursesPainter final : public TerminalPainter {
 public:
  CursesPainter() : colours_(has_colors() ? COLORS : 0) {}

  void Paint(const TerminalFrame& frame, bool full) override {
    if (full) clearok(curscr, TRUE);
    for (int y = 0; y < frame.height && y < LINES; ++y) {
      for (int x = 0; x < frame.width && x < COLS; ++x) {
        const TerminalCell& cell = frame.at(x, y);
        attr_t attrs = cell.blink ? A_BLINK : A_NORMAL;
        int pair = 0;
        if (colours_ >= 8) {
          int fg = ColourNumber(cell.fg, x, 2 * y), bg = ColourNumber(cell.bg, x, 2 * y + 1);
          if (colours_ < 16) {
            if (fg >= 8) attrs |= A_BOLD;
            fg &= 7;
            bg &= 7;
          }
          pair = alloc_pair(fg, bg);
          if (pair < 0) pair = 0;
        } else if (Brightness(cell.bg.rgb) > Brightness(cell.fg.rgb)) {
          attrs |= A_REVERSE;
        }
        const wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
        cchar_t shown;
        setcchar(&shown, text, attrs, 0, &pair);
        // The bottom-right cell reports an error because the cursor cannot move on;
        // curses has placed the character all the same.
        mvwadd_wch(stdscr, y, x, &shown);
      }
    }
    if (frame.cursor_shown()) {
      wmove(stdscr, frame.cursor_y, frame.cursor_x);
      curs_set(1);
    } else {
      curs_set(0);
    }
    wnoutrefresh(stdscr);
    doupdate();
  }

 private:
  // (x, pixel_y): where the colour stands in the picture's half-block pixels.
  int ColourNumber(const TerminalColour& colour, int x, int pixel_y) const {
    if (colour.vga >= 0) return AnsiColourOfVga(colour.vga);
    return PictureColourNumber(colour.rgb, colours_, x, pixel_y);
  }

  int colours_;
};

// The escapes of the colours asked for, whatever the terminal's description says.
std::string ColourSgr(const TerminalCell& cell, int colours, int x, int y) {
  if (colours == kTrueColours) return TrueColourSgr(cell.fg.rgb, cell.bg.rgb, cell.blink);
  auto number = [colours, x](const TerminalColour& colour, int pixel_y) {
    return colour.vga >= 0 ? AnsiColourOfVga(colour.vga)
                           : PictureColourNumber(colour.rgb, colours, x, pixel_y);
  };
  return IndexedColourSgr(number(cell.fg, 2 * y), number(cell.bg, 2 * y + 1), cell.blink, colours);
}

class EscapePainter final : public TerminalPainter {
 public:
  EscapePainter(int fd, int colours) : fd_(fd), colours_(colours) {}

  void Paint(const TerminalFrame& frame, bool full) override {
    const bool everything = full || shown_.width != frame.width || shown_.height != frame.height;
    std::string out;
    if (everything) out += "\x1b[0m\x1b[H\x1b[2J";
    int next_x = -1, next_y = -1;
    std::string style;  // the colours the terminal is set to
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const TerminalCell& cell = frame.at(x, y);
        if (!everything && shown_.at(x, y) == cell) continue;
        // Never lean on the terminal's wrap at a row's end: terminals differ there.
        if (x != next_x || y != next_y) MoveTo(out, x, y);
        std::string sgr = ColourSgr(cell, colours_, x, y);
        if (sgr != style) {
          out += sgr;
          style = std::move(sgr);
        }
        AppendUtf8(out, cell.ch);
        next_x = x + 1;
        next_y = y;
      }
    }
    if (frame.cursor_shown()) MoveTo(out, frame.cursor_x, frame.cursor_y);
    // Visibility goes through curses, so that it puts the cursor back when it ends.
    curs_set(frame.cursor_shown() ? 1 : 0);
    WriteAll(fd_, out);
    shown_ = frame;
  }

  void Resized() override {
    // Curses has marked its whole screen for redrawing; let it do so now, or the next
    // key read would do it over the frame painted after this.
    refresh();
    shown_ = TerminalFrame();
  }

 private:
  int fd_;
  int colours_;
  TerminalFrame shown_;
};

}  // namespace

std::unique_ptr<TerminalPainter> MakeCursesPainter() { return std::make_unique<CursesPainter>(); }

std::unique_ptr<TerminalPainter> MakeEscapePainter(int fd, int colours) {
  return std::make_unique<EscapePainter>(fd, colours);
}

}  // namespace candil
