/*
 * Converts small PNG and GIF pictures, then loads the results with the game's own decoders, so a
 * picture counts as right when the game's screen shows it, not when its bytes match. The fixture
 * gives each test a scratch folder; inputs are generated there by Stripes and WritePng or written
 * with giflib. Shown decodes an output onto a fresh screen, and ExpectShownAsInput compares that
 * screen with the input pixel by pixel. Other tests call PrepareIndexedImage directly to check
 * sizes and colour reduction, or ConvertPicture to check its refusals.
 */
#include "authoring/picture_convert.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "console/screen.h"
#include "pictures/gif_decoder.h"
#include "pictures/pcx_decoder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

class PictureConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes running at the same time out of each other's folder;
    // within one process the tests run in turn, and TearDown empties the place for the next.
    dir_ = fs::temp_directory_path() / ("candil-convert-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // What the game shows of the file: a fresh graphics screen after the loader.
  static std::unique_ptr<Screen> Shown(const std::string& path) {
    auto screen = std::make_unique<Screen>();
    screen->ShowGraphicsScreen();
    const std::string bytes = Bytes(path);
    if (path.ends_with(".gif")) {
      DecodeGif(bytes, *screen, 199);
    } else {
      // Whatever does not end in .gif goes to the PCX decoder, including names without an
      // extension such as "12".
      DecodePcx(bytes, *screen, 2);
    }
    return screen;
  }

  static void WritePng(const std::string& path, const RgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng work it out from the width, so the image must hold width *
    // height * 3 bytes. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr));
  }

  fs::path dir_;
};

// A picture of `colours` different colours, each a run of pixels, on width x height.
RgbImage Stripes(int width, int height, int colours) {
  RgbImage image{width, height, {}};
  for (int p = 0; p < width * height; ++p) {
    // Runs are 3 pixels long, so all the colours appear only if width * height is at least about 3
    // * colours. Blue alone tells them apart up to 256, since 255 - k never repeats. For k = 17:
    // red 629 wraps to 117, green 187 + 90 = 277 wraps to 21, blue is 238.
    const int k = (p / 3) % colours;
    image.rgb.push_back(static_cast<uint8_t>(k * 37));
    image.rgb.push_back(static_cast<uint8_t>(k * 11 + (k >> 4) * 90));
    image.rgb.push_back(static_cast<uint8_t>(255 - k));
  }
  return image;
}

// Adding 127 before the division rounds to the nearest step instead of down: 2 gives 253 / 255 =
// 0, 3 gives 316 / 255 = 1, and 255 gives 63.
uint8_t SixBitsOf(uint8_t v) { return static_cast<uint8_t>((v * 63 + 127) / 255); }

// Every pixel the game draws has the input's colour, rounded to the screen's 6 bits;
// pixels outside the picture are colour 0.
void ExpectShownAsInput(const Screen& screen, const RgbImage& input) {
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      const uint8_t index = screen.pixels()[y * Screen::kWidth + x];
      if (x >= input.width || y >= input.height) {
        // A picture that gets here is narrower or lower than the screen, so it leaves the bottom
        // right pixel uncovered, and that pixel can serve as the reference for the rest of the
        // surroundings.
        ASSERT_EQ(index, screen.pixels()[Screen::kPixels - 1]) << x << "," << y;
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        // Compared through the palette, not by index: the converter may number the colours in
        // whatever order it likes.
        ASSERT_EQ(screen.palette()[3 * index + c],
                  SixBitsOf(input.rgb[3 * (y * input.width + x) + c]))
            << x << "," << y << " channel " << c;
      }
    }
  }
}

TEST_F(PictureConvertTest, PngShownAsItsPixels) {
  struct Case {
    const char* out;
    int width, height, colours;
    bool keep_text_colours;
  };
  // The counts sit at the limits: 256 colours fill the palette, and 240 are just what is left once
  // 16 entries are kept for text.
  const Case cases[] = {
      {"full.gif", 320, 200, 256, false},
      {"small.gif", 7, 5, 3, false},
      {"text.gif", 40, 30, 240, true},
      {"full.pcx", 320, 200, 200, false},
      {"small.pcx", 9, 4, 5, true},
      {"12", 320, 200, 7, false},  // a PCX location picture's name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const RgbImage input = Stripes(c.width, c.height, c.colours);
    WritePng(Path("in.png"), input);
    std::string error;
    ASSERT_EQ(ConvertPicture(Path("in.png"), Path(c.out), {false, c.keep_text_colours}, &error), 0)
        << error;
    const std::string bytes = Bytes(Path(c.out));
    if (std::string(c.out).ends_with(".gif")) {
      EXPECT_EQ(bytes.substr(0, 6), "GIF87a");
    }
    std::unique_ptr<Screen> shown = Shown(Path(c.out));
    ExpectShownAsInput(*shown, input);
    // Entries the picture leaves keep the start palette: the text colours of the game.
    if (c.keep_text_colours) {
      // 48 values are entries 0 to 15 with three components each. The picture's own pixels must
      // then start at entry 16, which the next loop checks along the top row.
      for (int i = 0; i < 48; ++i) EXPECT_EQ(shown->palette()[i], VgaStartPalette()[i]) << i;
      for (int p = 0; p < c.width; ++p) EXPECT_GE(shown->pixels()[p], 16);
    }
  }
}

// What the checker suggests for a GIF the game refuses: the same file, converted.
TEST_F(PictureConvertTest, InterlacedGif89aBecomesTheSamePictureAsGif87a) {
  constexpr int kWidth = 12, kHeight = 20;
  GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {40, 80, 200}};
  RgbImage expected{kWidth, kHeight, {}};
  {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(Path("old.gif").c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    // Has to come before the screen descriptor, because giflib writes the version in the header at
    // that point.
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(4, colours);
    ASSERT_EQ(EGifPutScreenDesc(gif, kWidth, kHeight, 2, 0, map), GIF_OK);
    ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, true, nullptr), GIF_OK);
    // Interlaced rows are written in the order of the four passes.
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    // The interlace flag only marks the file; giflib stores rows in the order they are given. For
    // 20 rows the passes write 3, 2, 5 and 10 of them: 0, 8, 16, then 4, 12, then 2, 6 and so on,
    // then the odd ones.
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = starts[pass]; y < kHeight; y += steps[pass]) {
        GifPixelType row[kWidth];
        for (int x = 0; x < kWidth; ++x) row[x] = static_cast<GifPixelType>((x / 3 + y) % 4);
        ASSERT_EQ(EGifPutLine(gif, row, kWidth), GIF_OK);
      }
    }
    // giflib made its own copy for the screen descriptor, so this one is still the test's to free.
    GifFreeMapObject(map);
    // Closing writes the end of the file, so it must happen before ConvertPicture reads it.
    ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const GifColorType& c = colours[(x / 3 + y) % 4];
      expected.rgb.insert(expected.rgb.end(), {c.Red, c.Green, c.Blue});
    }
  }
  std::string error;
  ASSERT_EQ(ConvertPicture(Path("old.gif"), Path("new.gif"), {}, &error), 0) << error;
  EXPECT_EQ(Bytes(Path("new.gif")).substr(0, 6), "GIF87a");
  // Shown in the upper part, as a location: every row is there, not one in eight.
  auto screen = std::make_unique<Screen>();
  screen->ShowGraphicsScreen();
  DecodeGif(Bytes(Path("new.gif")), *screen, 99);
  ExpectShownAsInput(*screen, expected);
}

TEST_F(PictureConvertTest, ManyColoursReducedToThePaletteShownExactly) {
  RgbImage input{64, 64, {}};
  // No two pixels share a colour: red gives p modulo 64 and green gives p / 16, which together fix
  // p. That makes 4096 colours for 256 entries at most, so a reduction is unavoidable. Pixel 100
  // is red 400 - 256 = 144, green 6, blue 2 * 30 = 60.
  for (int p = 0; p < 64 * 64; ++p) {
    input.rgb.push_back(static_cast<uint8_t>(p * 4));
    input.rgb.push_back(static_cast<uint8_t>(p / 16));
    input.rgb.push_back(static_cast<uint8_t>(p % 7 * 30));
  }
  // The reduced picture, not the input, is the reference below: which colours get merged is left
  // open, but indices and palette must come through the file and the decoder unchanged.
  const IndexedImage reduced = PrepareIndexedImage(input, {}, false);
  WriteGif87a(reduced, Path("many.gif"));
  std::unique_ptr<Screen> shown = Shown(Path("many.gif"));
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(shown->pixels()[y * Screen::kWidth + x], reduced.pixels[y * 64 + x]);
    }
  }
  EXPECT_EQ(shown->palette(), reduced.palette);
}

TEST_F(PictureConvertTest, LargePicturesFitTheScreenUnlessKept) {
  const RgbImage input = Stripes(640, 500, 4);
  // The tighter side sets the scale: 320 / 640 is 0.5 but 200 / 500 is 0.4, so 640x500 becomes
  // 256x200 with its proportions kept.
  EXPECT_EQ(PrepareIndexedImage(input, {}, false).width, 256);
  EXPECT_EQ(PrepareIndexedImage(input, {}, false).height, 200);
  EXPECT_EQ(PrepareIndexedImage(input, {true, false}, false).width, 640);
  // With the last argument true the result has the full screen size even for a 10x10 input, and a
  // picture kept larger than that is refused with an exception.
  const IndexedImage pcx = PrepareIndexedImage(Stripes(10, 10, 2), {}, true);
  EXPECT_EQ(pcx.width, 320);
  EXPECT_EQ(pcx.height, 200);
  EXPECT_THROW(PrepareIndexedImage(input, {true, false}, true), std::runtime_error);
}

TEST_F(PictureConvertTest, RefusalsSayWhy) {
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // conversion opens it.
  std::ofstream(Path("not.png")) << "hello";
  WritePng(Path("in.png"), Stripes(2, 2, 2));
  struct Case {
    std::string in, out, says;
  };
  // Each row has one fault to report. in.bmp is never created, so its refusal can rest only on the
  // name, while in.png is a good picture and leaves the output path as the sole reason.
  const Case cases[] = {
      {Path("not.png"), Path("o.gif"), "not a PNG picture"},
      {Path("missing.gif"), Path("o.gif"), "not a GIF picture"},
      {Path("in.png"), Path("o.bmp"), "must end in .gif or .pcx, or have no extension"},
      {Path("in.bmp"), Path("o.gif"), "give a .png or .gif picture"},
      {Path("in.png"), Path("no/such/folder/o.pcx"), "cannot be written"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ConvertPicture(c.in, c.out, {}, &error), 1) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace candil
