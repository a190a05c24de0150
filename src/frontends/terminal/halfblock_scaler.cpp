#include "frontends/terminal/halfblock_scaler.h"

#include <algorithm>

namespace candil {

namespace {

// How one output pixel of an axis draws on the source pixels. Lengths are counted in
// 1/out units of a source pixel (and so in 1/source units of an output pixel), which
// keeps every weight a whole number.
struct Span {
  int first = 0;
  std::vector<int> weights;  // for source pixels first, first + 1, ...
};

std::vector<Span> AxisSpans(int source, int out) {
  std::vector<Span> spans(static_cast<std::size_t>(out));
  for (int o = 0; o < out; ++o) {
    const long begin = static_cast<long>(o) * source;  // output pixel o covers [begin, end)
    const long end = begin + source;
    Span& span = spans[static_cast<std::size_t>(o)];
    span.first = static_cast<int>(begin / out);
    for (long s = span.first; s < source && s * out < end; ++s) {
      const long overlap = std::min(end, (s + 1) * out) - std::max(begin, s * out);
      span.weights.push_back(static_cast<int>(overlap));
    }
  }
  return spans;
}

}  // namespace

std::vector<Rgb> ScalePicture(std::span<const uint8_t> pixels, int width, int height,
                              const std::array<uint8_t, 768>& palette, int out_width,
                              int out_height) {
  if (width <= 0 || height <= 0 || out_width <= 0 || out_height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return {};
  }
  std::array<Rgb, 256> colours;
  for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = PaletteEntryRgb(palette, i);

  const std::vector<Span> columns = AxisSpans(width, out_width);
  const std::vector<Span> rows = AxisSpans(height, out_height);
  // Every output pixel gathers weights summing to width * height.
  const long total = static_cast<long>(width) * height;

  std::vector<Rgb> out(static_cast<std::size_t>(out_width) * static_cast<std::size_t>(out_height));
  for (int oy = 0; oy < out_height; ++oy) {
    const Span& row = rows[static_cast<std::size_t>(oy)];
    for (int ox = 0; ox < out_width; ++ox) {
      const Span& column = columns[static_cast<std::size_t>(ox)];
      long r = 0, g = 0, b = 0;
      for (std::size_t j = 0; j < row.weights.size(); ++j) {
        const std::size_t line = static_cast<std::size_t>(row.first + static_cast<int>(j)) *
                                 static_cast<std::size_t>(width);
        for (std::size_t i = 0; i < column.weights.size(); ++i) {
          const long weight = static_cast<long>(row.weights[j]) * column.weights[i];
          const Rgb& c = colours[pixels[line + static_cast<std::size_t>(column.first) + i]];
          r += weight * c.r;
          g += weight * c.g;
          b += weight * c.b;
        }
      }
      out[static_cast<std::size_t>(oy) * static_cast<std::size_t>(out_width) +
          static_cast<std::size_t>(ox)] = Rgb{static_cast<uint8_t>((r + total / 2) / total),
                                              static_cast<uint8_t>((g + total / 2) / total),
                                              static_cast<uint8_t>((b + total / 2) / total)};
    }
  }
  return out;
}

}  // namespace candil
