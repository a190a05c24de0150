#include "frontends/terminal/terminal_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "console/screen_rgb.h"

namespace candil {

namespace {

Rgb RgbOf(uint32_t rgb) {
  return Rgb{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
             static_cast<uint8_t>(rgb)};
}

// Colours compared as the eye compares them: in the Oklab space, where equal distances
// look equally different. In plain RGB a dark blue of a night sky is nearer a grey of
// the 256-colour ramp than any blue of the cube, and the picture loses its colour.
struct Lab {
  float l, a, b;
};

float Linear(uint8_t channel) {
  const float c = static_cast<float>(channel) / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Lab LabOf(Rgb rgb) {
  const float r = Linear(rgb.r), g = Linear(rgb.g), b = Linear(rgb.b);
  const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return Lab{0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
             1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
             0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

float Distance(const Lab& x, const Lab& y) {
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

struct Candidate {
  int number;
  Lab lab;
};

int Nearest(const std::vector<Candidate>& candidates, Rgb rgb) {
  const Lab lab = LabOf(rgb);
  int best = candidates.front().number;
  float best_distance = std::numeric_limits<float>::max();
  for (const Candidate& c : candidates) {
    const float distance = Distance(lab, c.lab);
    if (distance < best_distance) {
      best_distance = distance;
      best = c.number;
    }
  }
  return best;
}

// The six levels of each channel of the 256-colour cube.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// Entries 16..255: the 6x6x6 cube and the grey ramp 8, 18, ..., 238.
const std::vector<Candidate>& Xterm256Candidates() {
  static const std::vector<Candidate> candidates = [] {
    std::vector<Candidate> all;
    for (int n = 16; n < 256; ++n) {
      Rgb rgb;
      if (n < 232) {
        const int i = n - 16;
        rgb = Rgb{static_cast<uint8_t>(kCubeLevels[i / 36]),
                  static_cast<uint8_t>(kCubeLevels[i / 6 % 6]),
                  static_cast<uint8_t>(kCubeLevels[i % 6])};
      } else {
        const auto level = static_cast<uint8_t>(8 + 10 * (n - 232));
        rgb = Rgb{level, level, level};
      }
      all.push_back({n, LabOf(rgb)});
    }
    return all;
  }();
  return candidates;
}

// The terminal's 16 colours, taken to look like the VGA's, by terminal number.
const std::vector<Candidate>& Ansi16Candidates() {
  static const std::vector<Candidate> candidates = [] {
    std::vector<Candidate> all;
    all.reserve(16);
    for (int vga = 0; vga < 16; ++vga)
      all.push_back({AnsiColourOfVga(vga), LabOf(VgaTextRgb(vga))});
    return all;
  }();
  return candidates;
}

// Among the terminal's first `count` colours (16 or 8), by plain RGB distance: their
// levels lie on a grid in RGB (0, 85, 170, 255), which the ordered dither below walks
// step by step, and Oklab would trade a grey for a blue of the same lightness there.
int NearestAnsiRgb(Rgb rgb, int count) {
  int best = 0, best_distance = std::numeric_limits<int>::max();
  for (int vga = 0; vga < 16; ++vga) {
    const int ansi = AnsiColourOfVga(vga);
    if (ansi >= count) continue;
    // A terminal of 8 colours is no VGA: its colour 3 is a yellow, which makes its
    // colours the corners of a cube that the dither walks channel by channel.
    const Rgb c = count < 16 && vga == 6 ? Rgb{0xAA, 0xAA, 0x00} : VgaTextRgb(vga);
    const int dr = c.r - rgb.r, dg = c.g - rgb.g, db = c.b - rgb.b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = ansi;
    }
  }
  return best;
}

// 4x4 Bayer matrix: the order in which a cell's neighbours take the next colour up.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint8_t Shifted(uint8_t channel, int offset) {
  return static_cast<uint8_t>(std::clamp(channel + offset, 0, 255));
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

int NearestAnsi16(Rgb rgb) { return Nearest(Ansi16Candidates(), rgb); }

int NearestXterm256(Rgb rgb) { return Nearest(Xterm256Candidates(), rgb); }

int PictureColourNumber(Rgb rgb, int colours, int x, int y) {
  if (colours >= 256) return NearestXterm256(rgb);
  // Few colours, far apart: neighbouring pixels between two of them take one or the
  // other in a fixed pattern, so that a picture's shades survive as a mix of both.
  // Half the step between the levels: 85 with 16 colours, 170 with 8.
  const int spread = colours >= 16 ? 42 : 85;
  const int offset = (2 * kBayer[y & 3][x & 3] + 1 - 16) * spread / 16;
  const Rgb shifted{Shifted(rgb.r, offset), Shifted(rgb.g, offset), Shifted(rgb.b, offset)};
  return NearestAnsiRgb(shifted, colours >= 16 ? 16 : 8);
}

std::string IndexedColourSgr(int foreground, int background, bool blink, int colours) {
  std::string sgr = "\x1b[0;";
  if (colours >= 256) {
    sgr += "38;5;" + std::to_string(foreground) + ";48;5;" + std::to_string(background);
  } else {
    sgr += std::to_string(foreground < 8 ? 30 + foreground : 90 + foreground - 8) + ';' +
           std::to_string(background < 8 ? 40 + background : 100 + background - 8);
  }
  if (blink) sgr += ";5";
  sgr += 'm';
  return sgr;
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
