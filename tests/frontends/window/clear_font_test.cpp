/*
 * Checks both ends of the clear font: files that hold no face make the constructor throw, and a
 * real face draws a text screen at three scales.
 */
#include "frontends/window/clear_font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace candil {
namespace {

// A face that is not there or is no face is said, naming the file; the window then
// keeps the VGA's font.
TEST(ClearFontTest, AFaceThatCannotBeReadIsSaid) {
  // The process id keeps test programs running side by side out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("clear_font_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // The temporary stream closes as the statement ends, so the bytes are on disk before ClearFont
  // reads them.
  std::ofstream(folder / "junk.ttf") << "no es una letra";
  std::ofstream(folder / "empty.ttf");
  for (const char* name : {"missing.ttf", "junk.ttf", "empty.ttf"}) {
    const std::filesystem::path file = folder / name;
    try {
      ClearFont font(file);
      ADD_FAILURE() << name << " was taken for a face";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(ClearFontTest, DrawsTheTextScreenAtTheScaleAsked) {
  // The face comes from the machine, so its absence skips the test.
  if (!std::filesystem::exists(kClearFontFile)) GTEST_SKIP() << "no " << kClearFontFile;
  ClearFont font(kClearFontFile);
  Screen screen;
  screen.SetColours(14, 1);
  screen.Put("\xA8Qu\x82?");
  for (int scale : {1, 2, 3}) {
    MonitorImage image;
    font.Render(screen, /*text_on=*/true, scale, &image);
    ASSERT_EQ(image.width, 640 * scale);
    ASSERT_EQ(image.height, 400 * scale);
    EXPECT_EQ(image.pixels[0], 0x0000AAu) << "the first cell's blue, at " << scale;
    // Only five cells were written, so the last keeps the screen's initial black.
    EXPECT_EQ(image.pixels.back(), 0x000000u) << "the last cell's black, at " << scale;
  }
}

}  // namespace
}  // namespace candil
