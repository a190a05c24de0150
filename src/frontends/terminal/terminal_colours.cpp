#include "frontends/terminal/terminal_colours.h"

#include <cstdlib>
#include <limits>

#include "console/screen_rgb.h"

namespace candil {

namespace {

int DistanceSquared(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The six levels of each channel of the 256-colour cube.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int NearestCubeLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
  }
  return best;
}

Rgb RgbOf(uint32_t rgb) {
  return Rgb{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
             static_cast<uint8_t>(rgb)};
}

}  // namespace

Rgb VgaTextRgb(int colour) { return RgbOf(VgaTextColours()[colour & 15]); }

Rgb PaletteEntryRgb(const std::array<uint8_t, 768>& palette, int index) {
  return RgbOf(PaletteRgb(palette, index & 255));
}

int AnsiColourOfVga(int colour) {
  colour &= 15;
  return (colour & 0b1010) | ((colour & 1) << 2) | ((colour & 4) >> 2);
}

int NearestAnsi16(Rgb rgb) {
  int best_vga = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (int vga = 0; vga < 16; ++vga) {
    const int distance = DistanceSquared(rgb, VgaTextRgb(vga));
    if (distance < best_distance) {
      best_distance = distance;
      best_vga = vga;
    }
  }
  return AnsiColourOfVga(best_vga);
}

int NearestXterm256(Rgb rgb) {
  const int r = NearestCubeLevel(rgb.r), g = NearestCubeLevel(rgb.g), b = NearestCubeLevel(rgb.b);
  const Rgb cube{static_cast<uint8_t>(kCubeLevels[r]), static_cast<uint8_t>(kCubeLevels[g]),
                 static_cast<uint8_t>(kCubeLevels[b])};
  // The grey ramp runs 8, 18, ..., 238 in 24 steps.
  const int mean = (rgb.r + rgb.g + rgb.b) / 3;
  int step = (mean - 8 + 5) / 10;
  if (step < 0) step = 0;
  if (step > 23) step = 23;
  const uint8_t level = static_cast<uint8_t>(8 + 10 * step);
  const Rgb grey{level, level, level};
  if (DistanceSquared(rgb, grey) < DistanceSquared(rgb, cube)) return 232 + step;
  return 16 + 36 * r + 6 * g + b;
}

std::string TrueColourSgr(Rgb foreground, Rgb background, bool blink) {
  std::string sgr = "\x1b[0;38;2;";
  auto channels = [&sgr](Rgb c) {
    sgr += std::to_string(c.r);
    sgr += ';';
    sgr += std::to_string(c.g);
    sgr += ';';
    sgr += std::to_string(c.b);
  };
  channels(foreground);
  sgr += ";48;2;";
  channels(background);
  if (blink) sgr += ";5";
  sgr += 'm';
  return sgr;
}

}  // namespace candil
