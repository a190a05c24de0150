/*
 * Draws on a Screen, writes it with WriteScreenshot into a scratch folder and reads the file back.
 * The extension chooses between a text dump and a PNG, and the screen's mode decides what the PNG
 * holds: palette indices at 320 by 200 for graphics, RGB pixels at 640 by 400 for text.
 */
#include "screenshot/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/fonts.h"
#include "console/screen_rgb.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

struct Png {
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, colour_type = 0;
  std::vector<png_color> palette;
  std::vector<uint8_t> bytes;  // rows of bytes as stored
};

// Read back with the full libpng interface, which shows the file as it is (the
// simplified one would convert it).
bool ReadPng(const fs::path& path, Png& png) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(read);
  std::vector<png_bytep> rows;
  // libpng reports an error by jumping back here, so this branch frees the reader and closes the
  // file for failures in the calls below.
  if (setjmp(png_jmpbuf(read))) {
    png_destroy_read_struct(&read, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(read, file);
  png_read_info(read, info);
  png.width = png_get_image_width(read, info);
  png.height = png_get_image_height(read, info);
  png.bit_depth = png_get_bit_depth(read, info);
  png.colour_type = png_get_color_type(read, info);
  png_colorp palette = nullptr;
  int entries = 0;
  // The palette belongs to libpng's info structure, so it is copied before that is destroyed.
  if (png_get_PLTE(read, info, &palette, &entries) != 0)
    png.palette.assign(palette, palette + entries);
  const std::size_t stride = png_get_rowbytes(read, info);
  png.bytes.resize(stride * png.height);
  // The buffer has its final size before pointers into it are taken; growing it later would leave
  // them dangling.
  for (png_uint_32 y = 0; y < png.height; ++y) rows.push_back(&png.bytes[y * stride]);
  png_read_image(read, rows.data());
  png_destroy_read_struct(&read, &info, nullptr);
  std::fclose(file);
  return true;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ScreenshotTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the tests of this fixture out of each other's folders.
    dir_ =
        fs::temp_directory_path() /
        ("candil_screenshot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  Screen screen_;
};

TEST_F(ScreenshotTest, TextDumpHoldsTheRowsInUtf8) {
  screen_.Put(Utf8ToCp437("Año ╔═╗   "));
  screen_.MoveCursor(25, 80);
  screen_.Put("z");
  WriteScreenshot(screen_, dir_ / "shot.TXT");
  // Blanks at the end of a row are dropped, those before a character kept: row 1 loses its three
  // spaces, rows 2 to 24 are empty lines, and row 25 has 79 spaces before the z.
  std::string expected = "Año ╔═╗\n" + std::string(23, '\n') + std::string(79, ' ') + "z\n";
  EXPECT_EQ(ReadText(dir_ / "shot.TXT"), expected);

  screen_.ShowGraphicsScreen();
  screen_.Put(std::string(45, 'g'));
  WriteScreenshot(screen_, dir_ / "g.txt");
  // Rows are 40 characters wide in graphics mode, so 45 letters wrap as 40 and 5, and the other 23
  // rows are empty.
  expected = std::string(40, 'g') + "\nggggg\n" + std::string(23, '\n');
  EXPECT_EQ(ReadText(dir_ / "g.txt"), expected);
}

TEST_F(ScreenshotTest, GraphicsPngIsIndexedWithTheWidenedPalette) {
  screen_.ShowGraphicsScreen();
  screen_.SetPaletteEntry(200, 63, 32, 1);
  // The cast keeps the value modulo 256, and as 7 is odd the pixels run through all 256 indices.
  for (int i = 0; i < Screen::kPixels; ++i) screen_.pixels()[i] = static_cast<uint8_t>(i * 7);
  const fs::path path = dir_ / "g.png";
  WriteScreenshot(screen_, path);
  Png png;
  ASSERT_TRUE(ReadPng(path, png));
  EXPECT_EQ(png.width, 320u);
  EXPECT_EQ(png.height, 200u);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.bit_depth, 8);
  ASSERT_EQ(png.palette.size(), 256u);
  // Repeating the top two of six bits at the bottom stretches 0..63 to 0..255: 63 gives 252 + 3 =
  // 255, 32 gives 128 + 2 = 130, and 1 gives 4 + 0 = 4.
  const auto widen = [](uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
  for (int i = 0; i < 256; ++i) {
    const uint8_t* p = &screen_.palette()[i * 3];
    ASSERT_EQ(png.palette[i].red, widen(p[0])) << i;
    ASSERT_EQ(png.palette[i].green, widen(p[1])) << i;
    ASSERT_EQ(png.palette[i].blue, widen(p[2])) << i;
  }
  EXPECT_EQ(png.palette[200].red, 255);
  EXPECT_EQ(png.palette[200].green, 130);
  EXPECT_EQ(png.palette[200].blue, 4);
  EXPECT_TRUE(std::equal(png.bytes.begin(), png.bytes.end(), screen_.pixels().begin()));
}

TEST_F(ScreenshotTest, TextPngDrawsCellsWithTheVgaFontAndColours) {
  screen_.SetColours(14 + 16, 1);  // blinking yellow on blue: drawn visible
  screen_.Put("A");
  const fs::path path = dir_ / "t.png";
  WriteScreenshot(screen_, path);
  Png png;
  ASSERT_TRUE(ReadPng(path, png));
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 400u);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_RGB);
  const auto pixel = [&](int x, int y) {
    const uint8_t* p = &png.bytes[(y * 640 + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  };
  const uint8_t* glyph = Font8x16Glyph('A');
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The leftmost pixel of a glyph row is its highest bit: x = 0 tests 0x80, x = 7 tests 0x01.
      ASSERT_EQ(pixel(x, y), (glyph[y] & (0x80 >> x)) ? 0xFFFF55u : 0x0000AAu) << x << "," << y;
    }
  }
  // Cells that were not written stay black: setting the colours paints nothing by itself.
  EXPECT_EQ(pixel(8, 0), 0x000000u);
  EXPECT_EQ(pixel(639, 399), 0x000000u);

  // The blink phase hides the glyph for the window front end.
  const std::vector<uint32_t> hidden = RenderTextScreenRgb(screen_, false);
  // This buffer has one value per pixel, not three bytes; the index is pixel (3, 3), inside the
  // cell of the A.
  EXPECT_EQ(hidden[3 * 640 + 3], 0x0000AAu);
}

TEST_F(ScreenshotTest, RefusesOtherNamesAndUnwritablePlaces) {
  EXPECT_THROW(WriteScreenshot(screen_, dir_ / "shot.bmp"), std::runtime_error);
  EXPECT_THROW(WriteScreenshot(screen_, dir_ / "shot"), std::runtime_error);
  // A missing folder is not created but is an error, for both formats.
  EXPECT_THROW(WriteScreenshot(screen_, dir_ / "missing" / "shot.txt"), std::runtime_error);
  EXPECT_THROW(WriteScreenshot(screen_, dir_ / "missing" / "shot.png"), std::runtime_error);
}

}  // namespace
}  // namespace candil
