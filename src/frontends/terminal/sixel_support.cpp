#include "frontends/terminal/sixel_support.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace candil {

namespace {

constexpr int kBandRows = 6;
// Used only to judge whether the picture fits when the terminal gave no cell size.
constexpr int kGuessedCellWidth = 6, kGuessedCellHeight = 12;
constexpr int kGraphicsCell = 8, kCursorLine = 7;  // the 8x8 font's cell; its last line
constexpr std::size_t kLongestReply = 4096;        // anything longer is not an answer to us

// The parameters of the first primary device attributes answer in `reply`
// ("62;4;22" of "ESC [ ? 62;4;22 c"), or nullopt when it holds none yet.
std::optional<std::string_view> DeviceAttributes(std::string_view reply) {
  for (std::size_t start = reply.find("\x1b[?"); start != std::string_view::npos;
       start = reply.find("\x1b[?", start + 1)) {
    const std::size_t first = start + 3;
    std::size_t end = first;
    while (end < reply.size() &&
           (std::isdigit(static_cast<unsigned char>(reply[end])) != 0 || reply[end] == ';')) {
      ++end;
    }
    if (end < reply.size() && reply[end] == 'c') return reply.substr(first, end - first);
  }
  return std::nullopt;
}

// Reads a decimal number at `pos`, moving past it; nullopt when none stands there.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos) {
  int value = 0;
  const char* begin = text.data() + pos;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  if (error != std::errc() || end == begin) return std::nullopt;
  pos += static_cast<std::size_t>(end - begin);
  return value;
}

void WriteQuery(int fd, std::string_view query) {
  while (!query.empty()) {
    const ssize_t n = ::write(fd, query.data(), query.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    query.remove_prefix(static_cast<std::size_t>(n));
  }
}

// What the terminal answers within `timeout_ms`, up to its device attributes, which
// come last since terminals answer in the order they are asked.
std::string ReadReply(int fd, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string reply;
  while (!DeviceAttributes(reply) && reply.size() < kLongestReply) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd input{fd, POLLIN, 0};
    const int ready = poll(&input, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (input.revents & POLLIN) == 0) break;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(n));
  }
  return reply;
}

}  // namespace

std::optional<bool> SixelOverride(const char* value) {
  if (value == nullptr) return std::nullopt;
  if (std::strcmp(value, "1") == 0) return true;
  if (std::strcmp(value, "0") == 0) return false;
  return std::nullopt;
}

bool DeviceAttributesHaveSixel(std::string_view reply) {
  const std::optional<std::string_view> attributes = DeviceAttributes(reply);
  if (!attributes) return false;
  std::string_view rest = *attributes;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    if (rest.substr(0, semicolon) == "4") return true;
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return false;
}

std::optional<std::pair<int, int>> CellSizeFromReply(std::string_view reply) {
  for (std::size_t start = reply.find("\x1b[6;"); start != std::string_view::npos;
       start = reply.find("\x1b[6;", start + 1)) {
    std::size_t pos = start + 4;
    const std::optional<int> height = ReadNumber(reply, pos);
    if (!height || pos >= reply.size() || reply[pos] != ';') continue;
    ++pos;
    const std::optional<int> width = ReadNumber(reply, pos);
    if (!width || pos >= reply.size() || reply[pos] != 't') continue;
    if (*width <= 0 || *height <= 0) return std::nullopt;
    return std::pair{*width, *height};
  }
  return std::nullopt;
}

SixelSupport DetectSixelSupport(int in_fd, int out_fd, int timeout_ms) {
  SixelSupport support;
  const std::optional<bool> forced = SixelOverride(std::getenv("CANDIL_SIXEL"));
  if (forced == false) return support;
  support.available = forced.value_or(false);
  termios saved{};
  if (isatty(in_fd) == 0 || isatty(out_fd) == 0 || tcgetattr(in_fd, &saved) != 0) {
    return support;
  }
  // Raw enough that the answer is neither echoed nor held back for a line end, and
  // that a Ctrl+C typed in these few milliseconds leaves the terminal as it was.
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(in_fd, TCSANOW, &raw) != 0) return support;
  // The cell size first: the device attributes, which every terminal answers, end
  // the wait.
  WriteQuery(out_fd, "\x1b[16t\x1b[c");
  const std::string reply = ReadReply(in_fd, timeout_ms);
  tcsetattr(in_fd, TCSANOW, &saved);
  if (!forced) support.available = DeviceAttributesHaveSixel(reply);
  if (const std::optional<std::pair<int, int>> cell = CellSizeFromReply(reply)) {
    support.cell_width = cell->first;
    support.cell_height = cell->second;
  }
  return support;
}

std::optional<SixelPlacement> PlaceSixel(const SixelSupport& support, int area_left, int area_top,
                                         int area_columns, int area_rows, int terminal_rows) {
  const int rows_free = std::min(area_rows, terminal_rows - 1 - area_top);
  if (area_columns <= 0 || rows_free <= 0) return std::nullopt;
  const bool cell_known = support.cell_width > 0 && support.cell_height > 0;
  const int cell_width = cell_known ? support.cell_width : kGuessedCellWidth;
  const int cell_height = cell_known ? support.cell_height : kGuessedCellHeight;
  const long width_free = static_cast<long>(area_columns) * cell_width;
  const long height_free = static_cast<long>(rows_free) * cell_height;
  auto drawn_height = [](int scale) {
    const long rows = static_cast<long>(Screen::kHeight) * scale;
    return (rows + kBandRows - 1) / kBandRows * kBandRows;
  };
  int scale = cell_known ? static_cast<int>(width_free / Screen::kWidth) : 1;
  while (scale >= 1 && (static_cast<long>(Screen::kWidth) * scale > width_free ||
                        drawn_height(scale) > height_free)) {
    --scale;
  }
  if (scale < 1) return std::nullopt;
  SixelPlacement placement{area_left, area_top, scale};
  if (cell_known) {
    const long width = static_cast<long>(Screen::kWidth) * scale, height = drawn_height(scale);
    placement.column += static_cast<int>((width_free - width) / 2 / cell_width);
    // Centred in the whole area, then lifted if that would reach the last row.
    const long area_height = static_cast<long>(area_rows) * cell_height;
    long row = std::max(0L, (area_height - height) / 2 / cell_height);
    while (row > 0 && row * cell_height + height > height_free) --row;
    placement.row += static_cast<int>(row);
  }
  return placement;
}

std::array<uint8_t, Screen::kPixels> SixelPicture(const Screen& screen) {
  std::array<uint8_t, Screen::kPixels> picture = screen.pixels();
  const int row = screen.cursor_row(), column = screen.cursor_column();
  if (!screen.cursor_visible() || row < 1 || row > Screen::kRows || column < 1 ||
      column > Screen::kGraphicsColumns) {
    return picture;
  }
  const int y = (row - 1) * kGraphicsCell + kCursorLine, x = (column - 1) * kGraphicsCell;
  std::fill_n(picture.begin() + y * Screen::kWidth + x, kGraphicsCell,
              static_cast<uint8_t>(screen.foreground() & 0xFF));
  return picture;
}

}  // namespace candil
