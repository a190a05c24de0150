/*
 * Checks DecodePcx against byte strings built in memory: run decoding, the palette taken from the
 * end of the data, buffer refills, and the errors for data that is too short. MakePcx joins
 * header, pixel data and tail, Fill supplies run-coded pixels, and PoisonedScreen supplies a
 * target on which untouched pixels stay recognisable. The last argument of DecodePcx is the number
 * of 32000-pixel halves to draw, so the data must cover that many.
 */
#include "pictures/pcx_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"
#include "core/errors.h"
#include "support/error_code_of.h"

namespace candil {
namespace {

using testing::CodeOf;

constexpr uint8_t kPoison = 0xEE;
// 100 rows of 320 pixels.
constexpr int kHalf = 32000;

// The tail goes last because a version 5 palette is read back from the end of the data.
std::string MakePcx(uint8_t version, const std::string& data, const std::string& tail = {}) {
  std::string header(128, '\0');
  header[0] = 10;
  header[1] = static_cast<char>(version);
  return header + data + tail;
}

// `count` pixels of `value` as runs of at most 63.
std::string Fill(int count, uint8_t value) {
  std::string out;
  while (count > 0) {
    // 32000 pixels become 507 runs of 63 and one of 59, 1016 bytes in all.
    int run = std::min(count, 63);
    out += static_cast<char>(192 + run);
    out += static_cast<char>(value);
    count -= run;
  }
  return out;
}

// A graphics screen whose pixels all show the poison value.
struct PoisonedScreen {
  // The fill follows the mode switch, so nothing the switch does to the pixels can hide the
  // poison.
  PoisonedScreen() {
    screen.ShowGraphicsScreen();
    screen.pixels().fill(kPoison);
  }
  uint8_t at(int i) const { return screen.pixels()[i]; }
  Screen screen;
};

std::string Palette() {
  std::string palette;
  // Neighbouring bytes still differ after division by 4 (3, 10, 17 give 0, 2, 4), so a palette
  // read from a shifted offset fails the comparison.
  for (int i = 0; i < 768; ++i) palette += static_cast<char>((i * 7 + 3) % 256);
  return palette;
}

TEST(PcxDecoder, RunHeadersAbove192RepeatTheNextByte) {
  PoisonedScreen s;
  // 192 is one pixel of colour 192; 193 7 one pixel of 7; 255 0 sixty-three of 0.
  std::string data = std::string("\xC0\xC1\x07\xFF\x00", 5) + Fill(kHalf - 65, 9);
  DecodePcx(MakePcx(3, data), s.screen, 1);
  EXPECT_EQ(s.at(0), 192);
  EXPECT_EQ(s.at(1), 7);
  for (int i = 2; i < 65; ++i) ASSERT_EQ(s.at(i), 0) << i;
  EXPECT_EQ(s.at(65), 9);
  EXPECT_EQ(s.at(kHalf - 1), 9);
  EXPECT_EQ(s.at(kHalf), kPoison);  // one half: row 100 on stays
}

TEST(PcxDecoder, VersionFiveSetsThePaletteFromTheLast768Bytes) {
  const std::string data = Fill(kHalf, 1) + Fill(kHalf, 1);
  // Version 3 gets the same tail but must keep the start palette.
  for (uint8_t version : {5, 3}) {
    PoisonedScreen s;
    DecodePcx(MakePcx(version, data, Palette()), s.screen, 2);
    std::vector<uint8_t> expected(VgaStartPalette().begin(), VgaStartPalette().end());
    if (version == 5) {
      const std::string palette = Palette();
      // The cast comes before the division because a signed char would turn 255 into -1 and give 0
      // instead of 63.
      for (int i = 0; i < 768; ++i) expected[i] = static_cast<uint8_t>(palette[i]) / 4;
    }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), s.screen.palette().begin()))
        << "version " << int(version);
    EXPECT_EQ(std::count(s.screen.pixels().begin(), s.screen.pixels().end(), 1), 2 * kHalf);
  }
}

TEST(PcxDecoder, RunSpillingPastAHalfIsOverwrittenByTheNextHalf) {
  // Half 1 ends with a run of 20 that starts 10 bytes before its end.
  const std::string data = Fill(kHalf - 10, 1) + Fill(20, 2) + Fill(kHalf, 3);
  {
    PoisonedScreen s;
    // The run covers pixels 31990 to 32009, yet half 2 still begins at 32000.
    DecodePcx(MakePcx(3, data), s.screen, 2);
    EXPECT_EQ(s.at(kHalf - 11), 1);
    EXPECT_EQ(s.at(kHalf - 1), 2);
    EXPECT_EQ(s.at(kHalf), 3);
    EXPECT_EQ(s.at(kHalf + 9), 3);
  }
  {
    PoisonedScreen s;
    DecodePcx(MakePcx(3, data), s.screen, 1);
    EXPECT_EQ(s.at(kHalf), 2);  // the spill stays on row 100
    EXPECT_EQ(s.at(kHalf + 9), 2);
    EXPECT_EQ(s.at(kHalf + 10), kPoison);
  }
}

TEST(PcxDecoder, RefillsItsBufferEvery2000Bytes) {
  // The run header is the buffer's 2000th byte, its value the first of the next fill;
  // the rest are single bytes, one per pixel, through thirty more refills.
  std::string data(1999, '\x01');
  data += "\xC1\x09";
  // Values stay at or below 190, so no byte is taken for a run header.
  for (int i = 2000; i < 2 * kHalf; ++i) data += static_cast<char>(i % 191);
  PoisonedScreen s;
  DecodePcx(MakePcx(3, data), s.screen, 2);
  EXPECT_EQ(s.at(1998), 1);
  EXPECT_EQ(s.at(1999), 9);
  for (int i = 2000; i < 2 * kHalf; ++i) ASSERT_EQ(s.at(i), i % 191) << i;
}

TEST(PcxDecoder, RunningOutOfDataIsIllegalFunctionCall) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty (or missing) file", ""},
      {"header only", MakePcx(3, "")},
      {"one half of data for two", MakePcx(3, Fill(kHalf, 1))},
      {"run header without its value", MakePcx(3, Fill(kHalf - 1, 1) + "\xC2")},
  };
  for (const auto& [name, file] : cases) {
    PoisonedScreen s;
    EXPECT_EQ(CodeOf([&] { DecodePcx(file, s.screen, 2); }), ErrorCode::kIllegalFunctionCall)
        << name;
  }
}

TEST(PcxDecoder, VersionFiveShorterThanItsPaletteIsBadRecordNumber) {
  PoisonedScreen s;
  // 300 pixels take five runs, so the file is only 128 + 10 bytes.
  const std::string file = MakePcx(5, Fill(300, 1));
  ASSERT_LT(file.size(), 768u);
  EXPECT_EQ(CodeOf([&] { DecodePcx(file, s.screen, 1); }), ErrorCode::kBadRecordNumber);
  // The error must come before any palette entry or the first pixel changes.
  EXPECT_TRUE(
      std::equal(VgaStartPalette().begin(), VgaStartPalette().end(), s.screen.palette().begin()));
  EXPECT_EQ(s.at(0), kPoison);
}

}  // namespace
}  // namespace candil
