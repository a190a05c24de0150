// Every picture in the fixtures folder, written by other programs' encoders, decoded
// and compared byte for byte with the screen and palette beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "pictures/gif_decoder.h"
#include "pictures/pcx_decoder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened comes back as an empty string, not as an error; the test notices it
// when a parse or a size check fails.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(CANDIL_FIXTURES_DIR)) {
    if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
  }
  // The folder is walked in no fixed order; sorting keeps the cases in the same order from run to
  // run.
  std::sort(names.begin(), names.end());
  return names;
}

// Writes what came out beside the test's working folder, for a look.
void WriteActual(const std::string& file_name, const uint8_t* bytes, std::size_t size) {
  std::ofstream out(file_name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

class PictureFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(PictureFixture, MatchesTheExpectedScreenAndPalette) {
  const std::string name = GetParam();
  const fs::path base = fs::path(CANDIL_FIXTURES_DIR) / name;
  // The .case file holds a word and a number, such as "gif 0"; the number goes to the decoder as
  // it is.
  std::istringstream what(ReadAll(base.string() + ".case"));
  std::string kind;
  int argument = 0;
  ASSERT_TRUE(what >> kind >> argument) << name << ".case";

  Screen screen;
  if (kind == "gif") {
    DecodeGif(ReadAll(base.string() + ".gif"), screen, argument);
  } else {
    // A kind other than gif must be pcx, so a mistyped word stops here instead of being decoded.
    ASSERT_EQ(kind, "pcx");
    screen.ShowGraphicsScreen();
    DecodePcx(ReadAll(base.string() + ".pcx"), screen, argument);
  }

  const std::string expected_screen = ReadAll(base.string() + ".screen");
  const std::string expected_palette = ReadAll(base.string() + ".palette");
  // Both sizes must agree before the comparisons below, which take their length from the screen's
  // side and would read past the end of a shorter file.
  ASSERT_EQ(expected_screen.size(), screen.pixels().size());
  ASSERT_EQ(expected_palette.size(), screen.palette().size());

  const auto& pixels = screen.pixels();
  auto [at, _] = std::mismatch(pixels.begin(), pixels.end(),
                               reinterpret_cast<const uint8_t*>(expected_screen.data()));
  if (at != pixels.end()) {
    WriteActual(name + ".screen.actual", pixels.data(), pixels.size());
    const auto i = at - pixels.begin();
    // The index counts along rows of 320 pixels: 650 is row 2, column 10.
    ADD_FAILURE() << name << ": first differing pixel at row " << i / 320 << ", column " << i % 320
                  << " (" << int(*at) << " instead of "
                  << int(static_cast<uint8_t>(expected_screen[i])) << "); wrote " << name
                  << ".screen.actual";
  }
  // ADD_FAILURE does not end the test, so the palette is still compared after a pixel differed,
  // and one run can write both files.
  const auto& palette = screen.palette();
  if (!std::equal(palette.begin(), palette.end(),
                  reinterpret_cast<const uint8_t*>(expected_palette.data()))) {
    WriteActual(name + ".palette.actual", palette.data(), palette.size());
    ADD_FAILURE() << name << ": palette differs; wrote " << name << ".palette.actual";
  }
}

// GoogleTest accepts letters, digits and underscores in a parameter's name, so the fixtures' file
// names have to keep to them.
INSTANTIATE_TEST_SUITE_P(Fixtures, PictureFixture, ::testing::ValuesIn(FixtureNames()),
                         [](const auto& info) { return info.param; });

// A folder that lost its fixtures would otherwise pass with no case at all.
TEST(PictureFixtures, FolderIsNotEmpty) { EXPECT_FALSE(FixtureNames().empty()); }

}  // namespace
}  // namespace candil
