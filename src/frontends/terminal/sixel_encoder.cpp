#include "frontends/terminal/sixel_encoder.h"

#include <algorithm>
#include <vector>

#include "frontends/terminal/terminal_colours.h"

namespace candil {

namespace {

constexpr int kBandRows = 6;
constexpr char kFirstSixel = '?';  // the sixel of no pixels; each row adds 1 << row

// Sixel colours are percentages; rounding to the nearest keeps 255 at 100.
int Percent(uint8_t value) { return (value * 100 + 127) / 255; }

void AppendNumber(std::string& out, int number) { out += std::to_string(number); }

// A run of `count` equal sixels: "!n" pays once a run is longer than the three
// bytes it costs.
void AppendRun(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    AppendNumber(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

std::string EncodeSixel(std::span<const uint8_t> pixels, int width, int height,
                        const std::array<uint8_t, 768>& palette, int scale) {
  if (width <= 0 || height <= 0 || scale <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return {};
  }
  const int out_width = width * scale, out_height = height * scale;
  auto pixel_at = [&](int x, int y) {
    return pixels[static_cast<std::size_t>((y / scale) * width + x / scale)];
  };

  std::array<bool, 256> used{};
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) used[pixels[i]] = true;
  std::array<int, 256> register_of{};
  std::string out = "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, out_width);
  out += ';';
  AppendNumber(out, out_height);
  int registers = 0;
  for (int index = 0; index < 256; ++index) {
    if (!used[static_cast<std::size_t>(index)]) continue;
    register_of[static_cast<std::size_t>(index)] = registers;
    const Rgb rgb = PaletteEntryRgb(palette, index);
    out += '#';
    AppendNumber(out, registers);
    out += ";2;";
    AppendNumber(out, Percent(rgb.r));
    out += ';';
    AppendNumber(out, Percent(rgb.g));
    out += ';';
    AppendNumber(out, Percent(rgb.b));
    ++registers;
  }

  // One band at a time: for every column, which of its six rows each colour covers.
  std::vector<uint8_t> bits(static_cast<std::size_t>(out_width) * 256);
  for (int top = 0; top < out_height; top += kBandRows) {
    std::fill(bits.begin(), bits.end(), 0);
    std::array<bool, 256> in_band{};
    const int rows = std::min(kBandRows, out_height - top);
    for (int row = 0; row < rows; ++row) {
      for (int x = 0; x < out_width; ++x) {
        const uint8_t index = pixel_at(x, top + row);
        in_band[index] = true;
        bits[static_cast<std::size_t>(index) * out_width + x] |= static_cast<uint8_t>(1 << row);
      }
    }
    if (top > 0) out += '-';
    bool first_colour = true;
    for (int index = 0; index < 256; ++index) {
      if (!in_band[static_cast<std::size_t>(index)]) continue;
      if (!first_colour) out += '$';
      first_colour = false;
      out += '#';
      AppendNumber(out, register_of[static_cast<std::size_t>(index)]);
      const uint8_t* columns = &bits[static_cast<std::size_t>(index) * out_width];
      // The blank columns after a colour's last pixel are left out: "$" or "-" follows.
      int end = out_width;
      while (end > 0 && columns[end - 1] == 0) --end;
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && columns[x + run] == columns[x]) ++run;
        AppendRun(out, static_cast<char>(kFirstSixel + columns[x]), run);
        x += run;
      }
    }
  }
  out += "\x1b\\";
  return out;
}

}  // namespace candil
