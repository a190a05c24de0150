/*
 * Loads small GIF and PCX files through the picture commands and checks pixels, palette, text
 * window and file state. CommandPicture takes the name from ArgPicture, while its flags choose the
 * format and between half and whole screen. A GIF load points the memory window at the screen's
 * pixels, and a PCX load points it back at the data area. GIFs are read through file number 9 and
 * PCX files through 10; the number must be free beforehand and is closed again afterwards.
 */
#include "script/picture_display.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "script/commands.h"
#include "support/error_code_of.h"
#include "support/game_fixture.h"

namespace candil {
namespace {

using testing::CodeOf;

// A 2 x 1 GIF87a: two colours, pixels 1 and 2 at the top left, background 0.
const std::string kTinyGif = std::string(
    "GIF87a\x40\x01\xC8\x00\x80\x00\x00"
    "\x00\x00\x00\xFC\x00\x00"
    ",\x00\x00\x00\x00\x02\x00\x01\x00\x00"
    "\x02\x02\x8C\x0A\x00;",
    35);

// A version-5 PCX that fills the screen with 7 and sets a grey ramp palette.
std::string FullPcx() {
  std::string pcx(128, '\0');
  pcx[0] = 10;
  pcx[1] = 5;
  // Two halves of 640 runs of 50 pixels make 64000, which is 320 x 200. No run crosses the middle,
  // so loading can stop after the upper half.
  for (int half = 0; half < 2; ++half) {
    for (int run = 0; run < 32000 / 50; ++run) pcx += "\xF2\x07";  // 50 pixels of 7
  }
  // Three equal bytes for each colour, so the last one is 255; the loader cuts it to six bits, 255
  // / 4 = 63.
  for (int i = 0; i < 768; ++i) pcx += static_cast<char>(i / 3);
  return pcx;
}

class PictureTest : public testing::GameTest {};

TEST_F(PictureTest, GifNameWithoutDotGetsGifAndIsFoundInAnyCase) {
  Write("sala.gif", kTinyGif);
  screen().Put("texto");
  game().args.ArgPicture = "SALA";
  CommandPicture(game(), /*pcx=*/false, /*whole_screen=*/false);
  EXPECT_EQ(screen().kind(), ScreenKind::kGraphics);
  EXPECT_EQ(screen().pixels()[0], 1);
  EXPECT_EQ(screen().pixels()[1], 2);
  EXPECT_EQ(screen().palette()[3], 63);
  // A half picture covers 100 of 200 pixel lines, or 12.5 of 25 text rows, so row 14 is the first
  // one wholly below it.
  EXPECT_EQ(screen().window_top(), 14);
  EXPECT_EQ(screen().window_bottom(), 25);
  EXPECT_EQ(screen().cursor_row(), 14);
  // The memory window is the picture's pixels now.
  EXPECT_TRUE(game().memory.on_screen());
  EXPECT_EQ(game().memory.Read(1), 2);
  EXPECT_FALSE(files().IsOpen(9));
}

// The format comes from the flag, not from the name's ending: a .pic file loads as a GIF.
TEST_F(PictureTest, WholeScreenGifKeepsTheWindowAndANameWithADotIsUsedAsItIs) {
  Write("12.pic", kTinyGif);
  game().args.ArgPicture = "12.pic";
  CommandPicture(game(), false, true);
  EXPECT_EQ(screen().pixels()[0], 1);
  EXPECT_EQ(screen().window_top(), 1);
  EXPECT_EQ(screen().window_bottom(), 24);
}

TEST_F(PictureTest, PcxHalvesAndTheMemoryWindowGoesBackToTheDataArea) {
  Write("SALA.PCX", FullPcx());
  Write("sala.gif", kTinyGif);
  game().args.ArgPicture = "sala";
  CommandPicture(game(), false, true);
  // Without this, the later check that the window has left the screen would prove nothing.
  ASSERT_TRUE(game().memory.on_screen());

  game().args.ArgPicture = "sala.pcx";
  CommandPicture(game(), /*pcx=*/true, /*whole_screen=*/false);
  EXPECT_EQ(screen().pixels()[0], 7);
  // The last pixel of the upper half; the index is line * 320 + column, counted from 0.
  EXPECT_EQ(screen().pixels()[99 * 320 + 319], 7);
  EXPECT_EQ(screen().pixels()[100 * 320], 0);  // the GIF's background below
  EXPECT_EQ(screen().palette()[767], 255 / 4);
  EXPECT_EQ(screen().window_top(), 14);
  EXPECT_FALSE(game().memory.on_screen());
  EXPECT_FALSE(files().IsOpen(10));

  // The file was closed: the same picture loads again, now on both halves.
  CommandPicture(game(), true, true);
  EXPECT_EQ(screen().pixels()[199 * 320 + 319], 7);
}

// The refusal comes before the switch to graphics, so the text on row 1 survives and the message
// appears on row 2.
TEST_F(PictureTest, MissingGifIsNotCreatedAndIsRefusedAsAnEmptyFile) {
  screen().Put("antes");
  screen().NewLine();
  game().args.ArgPicture = "nada";
  EXPECT_THROW(CommandPicture(game(), false, false), PictureRefused);
  EXPECT_FALSE(Exists("nada.gif"));
  EXPECT_EQ(screen().kind(), ScreenKind::kText);
  EXPECT_EQ(screen().RowText(2), "No es GIF87.");
  EXPECT_EQ(screen().cursor_row(), 3);
  EXPECT_FALSE(files().IsOpen(9));
}

TEST_F(PictureTest, MissingPcxIsNotCreatedAndRunsOutOfData) {
  game().args.ArgPicture = "NADA.PCX";
  EXPECT_EQ(CodeOf([&] { CommandPicture(game(), true, true); }), ErrorCode::kIllegalFunctionCall);
  EXPECT_FALSE(Exists("NADA.PCX"));
}

TEST_F(PictureTest, PictureFileNumbersInUseAreFileAlreadyOpen) {
  Write("sala.gif", kTinyGif);
  Write("sala.pcx", FullPcx());
  Write("otro.i", "x\r\n");
  files().Open(9, "otro.i", FileMode::kInput);
  files().Open(10, "otro.i", FileMode::kInput);
  game().args.ArgPicture = "sala";
  // The load must fail here rather than close or reuse a number that the script holds.
  EXPECT_EQ(CodeOf([&] { CommandPicture(game(), false, true); }), ErrorCode::kFileAlreadyOpen);
  game().args.ArgPicture = "sala.pcx";
  EXPECT_EQ(CodeOf([&] { CommandPicture(game(), true, true); }), ErrorCode::kFileAlreadyOpen);
  EXPECT_TRUE(files().IsOpen(9));  // the script's files stay as they were
  EXPECT_TRUE(files().IsOpen(10));
}

TEST_F(PictureTest, EmptyGifNameIsAskedForAndAnEmptyAnswerEndsTheProgram) {
  Write("cueva.gif", kTinyGif);
  keys().TypeLine("cueva");
  ShowGifPicture(game(), "", 199);
  EXPECT_EQ(screen().pixels()[1], 2);
  EXPECT_NE(keys().Output().find("Imagen GIF? cueva"), std::string::npos) << keys().Output();

  // An empty answer is not asked for again but raises InputEnded.
  keys().TypeLine("");
  EXPECT_THROW(ShowGifPicture(game(), "", 199), InputEnded);
}

}  // namespace
}  // namespace candil
