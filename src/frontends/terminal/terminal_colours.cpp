#include "frontends/terminal/terminal_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>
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

// How different `candidate` looks from `source`. Plain distance in Oklab trades colour
// for lightness: the 256-colour cube's darkest blue is much bluer than a night sky, so
// the sky went to the grey ramp and the grass with it. Here losing saturation costs
// far more than gaining some, and turning the hue costs more still, so that a coloured
// shade keeps its colour; a grey, though, must not take on a colour it never had.
float LookDistance(const Lab& source, const Lab& candidate) {
  constexpr float kChromatic = 0.03f;  // below this chroma a colour reads as a grey
  const float dl = source.l - candidate.l;
  const float source_chroma = std::hypot(source.a, source.b);
  const float dc = std::hypot(candidate.a, candidate.b) - source_chroma;
  const float da = source.a - candidate.a, db = source.b - candidate.b;
  const float hue = std::max(0.0f, da * da + db * db - dc * dc);
  const bool chromatic = source_chroma > kChromatic;
  const float chroma_weight = dc < 0 ? (chromatic ? 8.0f : 1.0f) : (chromatic ? 1.0f : 12.0f);
  return dl * dl + chroma_weight * dc * dc + 4.0f * hue;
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
    const float distance = LookDistance(lab, c.lab);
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

// The first `count` colours (16 or 8) of a terminal, by terminal number. A terminal of
// 8 colours is no VGA: its colour 3 is a yellow, not a brown.
std::vector<Candidate> FewColourCandidates(int count) {
  std::vector<Candidate> all;
  for (int vga = 0; vga < 16; ++vga) {
    const int ansi = AnsiColourOfVga(vga);
    if (ansi >= count) continue;
    const Rgb c = count < 16 && vga == 6 ? Rgb{0xAA, 0xAA, 0x00} : VgaTextRgb(vga);
    all.push_back({ansi, LabOf(c)});
  }
  return all;
}

// 4x4 Bayer matrix: the order in which a block's pixels take the second colour.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A shade shown with few colours: `second` on `sixteenths` of each 4x4 block (0 to 8),
// `first` on the rest.
struct Mix {
  int first = 0, second = 0, sixteenths = 0;
};

// The pair of colours, and their share, whose blend looks most like `rgb`. Blends are
// made and judged as the eye sees them (in Oklab), so a dark blue sky is black and blue,
// not black and grey, and a grey stays a blend of greys. Each step of the second colour
// costs a little, so that a colour the terminal has is shown flat, and the pattern only
// appears where it brings the shade nearer; and a step costs more the more its two
// colours differ, since that is how much the pattern shows (grey between the greys,
// not between black and white).
Mix BestMix(Rgb rgb, const std::vector<Candidate>& candidates) {
  constexpr float kPatternCost = 0.02f;
  const Lab source = LabOf(rgb);
  Mix best;
  float best_distance = std::numeric_limits<float>::max();
  for (const Candidate& first : candidates) {
    for (const Candidate& second : candidates) {
      const float contrast = std::sqrt(LookDistance(first.lab, second.lab));
      for (int k = first.number == second.number ? 0 : 1; k <= 8; ++k) {
        const float t = static_cast<float>(k) / 16.0f;
        const Lab blend{first.lab.l + t * (second.lab.l - first.lab.l),
                        first.lab.a + t * (second.lab.a - first.lab.a),
                        first.lab.b + t * (second.lab.b - first.lab.b)};
        const float distance = LookDistance(source, blend) + kPatternCost * t * contrast;
        if (distance < best_distance) {
          best_distance = distance;
          best = Mix{first.number, second.number, k};
        }
        if (first.number == second.number) break;
      }
    }
  }
  return best;
}

// BestMix weighs a few thousand blends: worth remembering for the colours of the
// pictures on screen, which are painted again at every frame. Bounded, since a picture
// scaled by a box filter can make many shades.
const Mix& CachedMix(Rgb rgb, int count) {
  static std::unordered_map<uint32_t, Mix> cache;
  static const std::vector<Candidate> sixteen = FewColourCandidates(16);
  static const std::vector<Candidate> eight = FewColourCandidates(8);
  const uint32_t key =
      (count >= 16 ? 1u << 24 : 0u) | (uint32_t{rgb.r} << 16) | (uint32_t{rgb.g} << 8) | rgb.b;
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  if (cache.size() >= 1u << 16) cache.clear();
  return cache.emplace(key, BestMix(rgb, count >= 16 ? sixteen : eight)).first->second;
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
  // Few colours, far apart: a shade between two of them is a fixed pattern of both.
  const Mix& mix = CachedMix(rgb, colours);
  return kBayer[y & 3][x & 3] < mix.sixteenths ? mix.second : mix.first;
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
