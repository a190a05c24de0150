#include "authoring/picture_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/screen.h"

namespace candil {
namespace {

// An 8-bit 320x200 PCX of colour 0 throughout, with a 256-colour palette of black but
// for entry 7.
std::string BlackPcxWithEntry7(uint8_t red, uint8_t green, uint8_t blue) {
  std::string bytes(128, '\0');
  bytes[0] = 10;
  bytes[1] = 5;  // version 5: the palette follows the pixels
  bytes[2] = 1;  // run-length code
  bytes[3] = 8;
  bytes[8] = static_cast<char>((Screen::kWidth - 1) & 0xFF);
  bytes[9] = static_cast<char>((Screen::kWidth - 1) >> 8);
  bytes[10] = static_cast<char>(Screen::kHeight - 1);
  bytes[65] = 1;
  for (int row = 0; row < Screen::kHeight; ++row) {
    for (int left = Screen::kWidth; left > 0; left -= 63) {
      bytes += static_cast<char>(0xC0 | std::min(left, 63));
      bytes += '\0';
    }
  }
  std::string palette(768, '\0');
  palette[3 * 7] = static_cast<char>(red);
  palette[3 * 7 + 1] = static_cast<char>(green);
  palette[3 * 7 + 2] = static_cast<char>(blue);
  return bytes + '\x0C' + palette;
}

// Text drawn in the colour of the background cannot be read, whichever component of the
// two colours would tell them apart.
TEST(PictureChecksTest, TheTextColourAsTheBackgroundInAllThreeComponents) {
  struct Case {
    uint8_t red, green, blue;
    bool unreadable;
  };
  for (const Case& c : {Case{0, 0, 0, true}, Case{0x40, 0, 0, false}, Case{0, 0x40, 0, false},
                        Case{0, 0, 0x40, false}}) {
    SCOPED_TRACE(testing::Message() << int{c.red} << "," << int{c.green} << "," << int{c.blue});
    std::vector<std::string> findings;
    CheckPictureBytes(
        BlackPcxWithEntry7(c.red, c.green, c.blue),
        PictureUse{"aventura.i", 1, "CARGAi+.PCX", "negro.pcx", false, false, 7},
        [&](const Text&, int, bool, const std::string& message) { findings.push_back(message); });
    ASSERT_EQ(findings.size(), c.unreadable ? 1u : 0u) << (findings.empty() ? "" : findings[0]);
    if (c.unreadable) {
      EXPECT_NE(findings[0].find("the colour of entry 0"), std::string::npos) << findings[0];
    }
  }
}

}  // namespace
}  // namespace candil
