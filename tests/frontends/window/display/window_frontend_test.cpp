// The window front end in a real SDL window. Run through with_xvfb.sh; without a
// display every test here skips.

#include "frontends/window/window_frontend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "console/cp437.h"
#include "console/over_screen.h"
#include "console/player_input.h"
#include "console/screen.h"
#include "console/screen_rgb.h"
#include "frontends/monitor/monitor_image.h"
#include "golden_png.h"
#include "x_gone_window.h"

namespace candil {
namespace {

const std::filesystem::path kGolden =
    std::filesystem::path(CANDIL_SOURCE_DIR) / "tests/frontends/window/golden";

class WindowFrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!WindowDisplayAvailable()) GTEST_SKIP() << "no display";
  }

  WindowFrontend& Open(bool keep_aspect, int width, int height, bool scale_fit = false) {
    WindowOptions options;
    options.keep_aspect = keep_aspect;
    options.scale_fit = scale_fit;
    return OpenWith(options, width, height);
  }

  WindowFrontend& OpenWith(WindowOptions options, int width, int height) {
    options.screenshot_folder = folder_;
    frontend_ = std::make_unique<WindowFrontend>(options);
    frontend_->ResizeWindow(width, height);
    return *frontend_;
  }

  RgbImage Shown(const Screen& screen, uint64_t ms) {
    RgbImage image;
    image.pixels = frontend_->RenderAndReadBack(screen, ms, &image.width, &image.height);
    return image;
  }

  static void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  static void PushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  static void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Of this process alone: the binary runs twice side by side, once per renderer.
  std::filesystem::path folder_ =
      std::filesystem::path(::testing::TempDir()) / ("window_test_" + std::to_string(getpid()));
  std::unique_ptr<WindowFrontend> frontend_;
};

// A text screen with what games put on it: a title line in colours, accented letters
// and box drawing of code page 437, every background colour, a blinking word and the
// cursor where a line is awaited.
Screen GameTextScreen() {
  Screen screen;
  screen.SetColours(15, 1);
  screen.MoveCursor(25, 1);
  screen.Put("  La cueva del candil                                             Turno 12  ");
  screen.SetColours(7, 0);
  screen.MoveCursor(1, 1);
  screen.Put("\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  screen.MoveCursor(2, 1);
  screen.Put("\xBA Sala   \xBA  Est\xA0s en una sala h\xA3meda. Una vieja l\xA0mpara cuelga");
  screen.MoveCursor(3, 1);
  screen.Put("\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC  del techo.");
  screen.MoveCursor(5, 1);
  for (int bg = 0; bg < 16; ++bg) {
    screen.SetColours(15 - bg, bg);
    screen.Put(" ab ");
  }
  screen.SetColours(16 + 12, 0);
  screen.MoveCursor(7, 1);
  screen.Put(
      "\xAD"
      "Cuidado!");
  screen.SetColours(14, 0);
  screen.Put(" \xA8Qu\x82 haces ahora, se\xA4or? ");
  screen.set_cursor_visible(true);
  return screen;
}

TEST_F(WindowFrontendTest, TextScreenLooksAsTheGoldenImage) {
  Open(/*keep_aspect=*/false, 640, 400);
  const Screen screen = GameTextScreen();
  // At 0 ms blinking text and cursor are shown; at 24 frames both are hidden.
  EXPECT_EQ(CompareWithGolden(kGolden / "text_screen.png", Shown(screen, 0)), "");
  EXPECT_EQ(CompareWithGolden(kGolden / "text_screen_blink_off.png", Shown(screen, 343)), "");
}

Screen GameGraphicsScreen() {
  Screen screen;
  screen.ShowGraphicsScreen();
  // A picture area of bands through a palette of its own, the text window under it.
  for (int i = 0; i < 64; ++i) {
    screen.SetPaletteEntry(32 + i, uint8_t(i), uint8_t(63 - i), uint8_t(i / 2));
  }
  for (int y = 0; y < 104; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      screen.pixels()[std::size_t(y * Screen::kWidth + x)] = uint8_t(32 + (x / 5 + y / 13) % 64);
    }
  }
  screen.SetTextWindow(14, 25);
  screen.SetForeground(14);
  screen.Put("Est\xA0s en la sala. \xA8Y ahora?");
  screen.NewLine();
  screen.SetForeground(7);
  screen.Put(">");
  screen.set_cursor_visible(true);
  return screen;
}

TEST_F(WindowFrontendTest, GraphicsScreenLooksAsTheGoldenImage) {
  Open(/*keep_aspect=*/false, 640, 400);
  EXPECT_EQ(CompareWithGolden(kGolden / "graphics_screen.png", Shown(GameGraphicsScreen(), 0)), "");
}

// --font clear: the same cells at twice the VGA's pixels in a 1280x800 window, their
// colours the VGA's, the letters smoothed (shades between the text's colour and its
// background), the frame's lines still joined from cell to cell.
TEST_F(WindowFrontendTest, ClearFontDrawsTheSameCellsSmoothly) {
  WindowOptions options;
  options.keep_aspect = false;
  options.clear_font = true;
  OpenWith(options, 1280, 800);
  Screen screen = GameTextScreen();
  screen.set_cursor_visible(false);
  const RgbImage shown = Shown(screen, 0);
  ASSERT_EQ(shown.width, 1280);
  ASSERT_EQ(shown.height, 800);
  auto at = [&](int x, int y) { return shown.pixels[std::size_t(y) * shown.width + x]; };
  // Cell (row, column) spans 16x32 pixels.
  auto cell_pixels = [&](int row, int column, auto&& count) {
    int n = 0;
    for (int y = (row - 1) * 32; y < row * 32; ++y) {
      for (int x = (column - 1) * 16; x < column * 16; ++x) n += count(at(x, y));
    }
    return n;
  };
  // Row 2, column 12 on: "Est s" in light grey on black.
  int shades = 0, letters = 0;
  for (int column = 12; column <= 16; ++column) {
    shades += cell_pixels(2, column, [](uint32_t p) { return p != 0 && p != 0xAAAAAA; });
    letters += cell_pixels(2, column, [](uint32_t p) { return p == 0xAAAAAA; });
  }
  EXPECT_GT(shades, 40) << "no smoothing";
  EXPECT_GT(letters, 5 * 16) << "no letters";
  // The title row's blue, and each background of row 5's cells, as the VGA's.
  EXPECT_EQ(at(5, 24 * 32 + 2), 0x0000AAu);
  for (int bg = 0; bg < 16; ++bg) EXPECT_EQ(at(bg * 4 * 16 + 1, 4 * 32 + 1), VgaTextColours()[bg]);
  // The frame's top edge (row 1, columns 2 to 9) is one unbroken line.
  int line_y = -1;
  for (int y = 0; y < 32 && line_y < 0; ++y) {
    if (at(2 * 16 + 8, y) == 0xAAAAAA) line_y = y;
  }
  ASSERT_GE(line_y, 0);
  for (int x = 16; x < 9 * 16; ++x) EXPECT_EQ(at(x, line_y), 0xAAAAAAu) << x;
}

// --contrast high: the text screen in white on black (black on white where the game
// wrote dark on light), the graphics screen's picture as it was.
TEST_F(WindowFrontendTest, HighContrastChangesTheTextNotThePictures) {
  WindowOptions options;
  options.keep_aspect = false;
  options.high_contrast = true;
  OpenWith(options, 640, 400);
  const RgbImage text = Shown(GameTextScreen(), 0);
  for (uint32_t pixel : text.pixels) {
    ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFF) << std::hex << pixel;
  }
  EXPECT_EQ(text.pixels[std::size_t(24 * 16 + 1) * 640 + 1], 0x000000u) << "the title bar";
  EXPECT_EQ(CompareWithGolden(kGolden / "graphics_screen.png", Shown(GameGraphicsScreen(), 0)), "");
}

// At 4:3 the 320x200 screen fills 640x480: two window columns for every pixel and
// 2.4 rows, so rows are repeated, never dropped, in their order.
TEST_F(WindowFrontendTest, AspectRepeatsRowsInOrder) {
  Open(/*keep_aspect=*/true, 640, 480);
  Screen screen;
  screen.ShowGraphicsScreen();
  for (int i = 0; i < 256; ++i) {
    screen.SetPaletteEntry(i, uint8_t(i / 4), uint8_t(i % 4 * 16), uint8_t(63 - i / 4));
  }
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      screen.pixels()[std::size_t(y * Screen::kWidth + x)] = uint8_t(x + 7 * y);
    }
  }
  MonitorImage source;
  RenderScreenImage(screen, true, &source);
  const RgbImage shown = Shown(screen, 0);
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 480);

  auto source_row_of = [&](int y) {
    for (int row = 0; row < Screen::kHeight; ++row) {
      bool same = true;
      for (int x = 0; x < Screen::kWidth && same; ++x) {
        const uint32_t want = source.pixels[std::size_t(row * Screen::kWidth + x)];
        same = shown.pixels[std::size_t(y * 640 + 2 * x)] == want &&
               shown.pixels[std::size_t(y * 640 + 2 * x + 1)] == want;
      }
      if (same) return row;
    }
    return -1;
  };
  std::vector<int> times_shown(Screen::kHeight);
  int previous = 0;
  for (int y = 0; y < 480; ++y) {
    const int row = source_row_of(y);
    ASSERT_GE(row, previous) << "window row " << y;
    ASSERT_LE(std::abs(row - y * 200 / 480), 1) << "window row " << y;
    ++times_shown[std::size_t(row)];
    previous = row;
  }
  for (int row = 0; row < Screen::kHeight; ++row) {
    EXPECT_GE(times_shown[std::size_t(row)], 2) << "source row " << row;
  }
}

// A window larger than two pixels a pixel: two it is, centred, the rest black.
TEST_F(WindowFrontendTest, ResizedWindowScalesByWholePixels) {
  Open(/*keep_aspect=*/false, 1300, 820);
  const Screen screen = GameTextScreen();
  MonitorImage source;
  RenderScreenImage(screen, true, &source);
  DrawCursor(screen, &source);
  const RgbImage shown = Shown(screen, 0);
  ASSERT_EQ(shown.width, 1300);
  ASSERT_EQ(shown.height, 820);
  int wrong = 0;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const int sx = (x - 10) / 2, sy = (y - 10) / 2;
      const bool inside = x >= 10 && y >= 10 && sx < 640 && sy < 400;
      const uint32_t want = inside ? source.pixels[std::size_t(sy * 640 + sx)] : 0;
      if (shown.pixels[std::size_t(y * shown.width + x)] != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// --scale fit: the picture fills the window's width (1000 of 1000 columns, 625 rows),
// where whole steps would leave it at 640 columns in the middle.
TEST_F(WindowFrontendTest, FitFillsTheWindow) {
  Open(/*keep_aspect=*/false, 1000, 700, /*scale_fit=*/true);
  const Screen screen = GameTextScreen();
  const RgbImage shown = Shown(screen, 0);
  ASSERT_EQ(shown.width, 1000);
  const auto at = [&shown](int x, int y) { return shown.pixels[std::size_t(y * shown.width + x)]; };
  // The title line's blue (76 of the 80 columns) runs across the window's width.
  const int title_y = 37 + 625 - 12;
  EXPECT_EQ(at(2, title_y), 0x0000AAu);
  EXPECT_EQ(at(940, title_y), 0x0000AAu);
  EXPECT_EQ(at(500, 20), 0u);  // above the picture
}

TEST_F(WindowFrontendTest, BeepNeverHoldsTheGameUp) {
  // Without a sound device (as here) the beep is silent; with one it is queued.
  WindowFrontend& frontend = Open(true, 640, 480);
  frontend.Beep();
  frontend.Beep();
  Screen screen;
  PushText("a");
  EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), Key::Char('a'));
}

TEST_F(WindowFrontendTest, KeysArriveAsTheOldCodesInOrder) {
  WindowFrontend& frontend = Open(true, 640, 480);
  Screen screen;
  EXPECT_EQ(frontend.PollKey(screen), std::nullopt);
  PushText("ñá¿");
  PushKey(SDLK_RETURN, KMOD_LALT);  // full screen, not a key
  PushKey(SDLK_RETURN, KMOD_LALT);
  PushKey(SDLK_UP);
  PushKey(SDLK_LSHIFT, KMOD_LSHIFT);  // no key of its own
  PushText("!");
  PushKey(SDLK_RETURN);
  const std::vector<Key> expected = {Key::Char(0xA4),   Key::Char(0xA0), Key::Char(0xA8),
                                     Key::Extended(72), Key::Char('!'),  Key::Char(13)};
  for (const Key& key : expected) EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), key);
  EXPECT_EQ(frontend.PollKey(screen), std::nullopt);
  PushText("z");
  EXPECT_EQ(frontend.PollKey(screen), Key::Char('z'));
}

TEST_F(WindowFrontendTest, DiscardedKeysAreGone) {
  WindowFrontend& frontend = Open(true, 640, 480);
  Screen screen;
  PushText("abc");
  frontend.DiscardPendingKeys();
  PushText("d");
  EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), Key::Char('d'));
}

TEST_F(WindowFrontendTest, ClosingTheWindowEndsTheInputForGood) {
  WindowFrontend& frontend = Open(true, 640, 480);
  Screen screen;
  screen.set_cursor_visible(true);
  PushQuit();
  EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), std::nullopt);
  EXPECT_TRUE(frontend.closed());
  PushText("a");
  EXPECT_EQ(frontend.PollKey(screen), std::nullopt);
  EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), std::nullopt);
}

// SDL wakes its waiting loop with a message to the window over a connection of its own;
// when the player closes the window meanwhile, the X server may take the close first
// and answer the message with an error, read only as SDL shuts down. Here a message goes
// to a window just destroyed, while the window is open and after it closed: Xlib's own
// handler would end the test program with status 1. So would the clipboard's answer to
// another program that asked for it from a window gone by the time the answer comes.
TEST_F(WindowFrontendTest, MessageToAWindowThatHasGoneEndsNothing) {
  WindowFrontend& frontend = Open(true, 640, 480);
  ASSERT_TRUE(SendToAWindowThatHasGone());
  // Each look at the clipboard is a round trip over SDL's connection: the first makes the
  // server know SDL as the owner before the other program asks, the second has SDL hold
  // the other program's request, which it answers at the next look for keys.
  auto clipboard = [] {
    char* text = SDL_GetClipboardText();
    const std::string kept = text != nullptr ? text : "";
    SDL_free(text);
    return kept;
  };
  SDL_SetClipboardText("kept");
  EXPECT_EQ(clipboard(), "kept");
  ASSERT_TRUE(AskForTheClipboardFromAWindowThatHasGone());
  EXPECT_EQ(clipboard(), "kept");
  const Screen screen;
  EXPECT_EQ(frontend.PollKey(screen), std::nullopt);
  frontend_.reset();
  ASSERT_TRUE(SendToAWindowThatHasGone());
}

TEST_F(WindowFrontendTest, FatalReportWaitsForAKeyOrTheClose) {
  WindowFrontend& frontend = Open(true, 640, 480);
  Screen screen;
  PushText("x");
  frontend.ShowFatalReport(screen);
  EXPECT_EQ(frontend.PollKey(screen), std::nullopt);  // the key was taken
  PushQuit();
  frontend.ShowFatalReport(screen);
  EXPECT_TRUE(frontend.closed());
}

TEST_F(WindowFrontendTest, F12WritesScreenshotsWithoutOverwriting) {
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  { std::ofstream(folder_ / "candil-0001.png") << "taken"; }
  WindowFrontend& frontend = Open(true, 640, 480);
  const Screen screen = GameTextScreen();
  frontend.Present(screen);
  PushKey(SDLK_F12);
  PushKey(SDLK_F12);
  PushText("k");
  EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), Key::Char('k'));  // F12 is no key of the game
  RgbImage first, second;
  ASSERT_TRUE(ReadPng(folder_ / "candil-0002.png", &first));
  ASSERT_TRUE(ReadPng(folder_ / "candil-0003.png", &second));
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 400);
  EXPECT_EQ(first, second);
  EXPECT_EQ(frontend.last_screenshot(), folder_ / "candil-0003.png");
  std::ifstream kept(folder_ / "candil-0001.png");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "taken");
}

// Candil's own messages: over the screen until the next key, which the game still
// gets; the screen model never holds them. F12's notice names the file it wrote.
TEST_F(WindowFrontendTest, NoticesStayOverTheScreenUntilAKey) {
  std::filesystem::create_directories(folder_);
  WindowFrontend& frontend = Open(/*keep_aspect=*/false, 640, 400);
  Screen screen = GameTextScreen();
  const Screen before = screen;
  frontend.Present(screen);
  frontend.Notice("Partida guardada.\nSegunda l\u00EDnea del aviso");
  EXPECT_EQ(CompareWithGolden(kGolden / "notice.png", Shown(screen, 0)), "");
  for (int row = 1; row <= Screen::kRows; ++row) {
    EXPECT_EQ(screen.RowText(row), before.RowText(row)) << row;
  }
  PushText("k");
  EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), Key::Char('k'));
  EXPECT_EQ(CompareWithGolden(kGolden / "text_screen.png", Shown(screen, 0)), "");

  PushKey(SDLK_F12);
  EXPECT_EQ(frontend.PollKey(screen), std::nullopt);
  EXPECT_NE(CompareWithGolden(kGolden / "text_screen.png", Shown(screen, 0)), "");
  std::filesystem::remove(kGolden / "text_screen.actual.png");
  PushText("k");
  EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), Key::Char('k'));
  EXPECT_EQ(CompareWithGolden(kGolden / "text_screen.png", Shown(screen, 0)), "");
}

// The scrollback (PgUp, or the wheel while a line is edited) leaves the screen model as
// it was, shows the live screen again after it, and hands on the key that ended it;
// PgDn on the newest page only leaves it.
TEST_F(WindowFrontendTest, ScrollbackHandsOnTheKeyThatEndsIt) {
  WindowFrontend& frontend = Open(/*keep_aspect=*/false, 640, 400);
  Screen screen = GameTextScreen();
  const Screen before = screen;
  PushKey(SDLK_PAGEUP);
  PushText("k");
  EXPECT_EQ(BrowseScrollback(frontend, screen, Key::Extended(keys::kPgUp)).typed, Key::Char('k'));
  PushKey(SDLK_PAGEDOWN);
  EXPECT_EQ(BrowseScrollback(frontend, screen, Key::Extended(keys::kPgUp)).typed, std::nullopt);
  EXPECT_EQ(CompareWithGolden(kGolden / "text_screen.png", Shown(screen, 0)), "");
  for (int row = 1; row <= Screen::kRows; ++row) {
    EXPECT_EQ(screen.RowText(row), before.RowText(row)) << row;
  }

  Screen typing;
  for (int i = 0; i < 3; ++i) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
  }
  PushText("x");
  PushKey(SDLK_RETURN);
  LineHistory history;
  EXPECT_EQ(ReadLine(typing, frontend, history), Text("x"));
}

// Dragging the mouse selects characters in reading order, shown reversed while the
// drag lasts; letting go copies them to the clipboard and the primary selection.
TEST_F(WindowFrontendTest, DraggingSelectsCharactersAndCopiesThem) {
  WindowFrontend& frontend = Open(/*keep_aspect=*/false, 640, 400);
  const Screen screen = GameTextScreen();
  frontend.Present(screen);
  auto push = [](Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.state = SDL_BUTTON_LMASK;
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  };
  // A click that stays in its cell copies nothing.
  SDL_SetClipboardText("before");
  push(SDL_MOUSEBUTTONDOWN, 44, 20);
  push(SDL_MOUSEBUTTONUP, 46, 22);
  EXPECT_EQ(frontend.PollKey(screen), std::nullopt);
  char* kept = SDL_GetClipboardText();
  EXPECT_STREQ(kept, "before");
  SDL_free(kept);

  push(SDL_MOUSEBUTTONDOWN, 5 * 8 + 4, 16 + 8);  // row 2, column 6
  push(SDL_MOUSEMOTION, 3 * 8 + 4, 2 * 16 + 3);  // row 3, column 4
  EXPECT_EQ(frontend.PollKey(screen), std::nullopt);
  // Reversed from the first cell to the one under the mouse, and no further: the cell
  // before the first and the one after the last keep their black background.
  const RgbImage dragging = Shown(screen, 0);
  auto background = [&](int row, int column) {
    return dragging.pixels[std::size_t(((row - 1) * 16) * dragging.width + (column - 1) * 8)];
  };
  EXPECT_EQ(background(2, 5), 0x000000u);
  EXPECT_EQ(background(2, 6), 0xAAAAAAu);
  EXPECT_EQ(background(2, 80), 0xAAAAAAu);
  EXPECT_EQ(background(3, 4), 0xAAAAAAu);
  EXPECT_EQ(background(3, 5), 0x000000u);

  push(SDL_MOUSEBUTTONUP, 3 * 8 + 4, 2 * 16 + 3);
  EXPECT_EQ(frontend.PollKey(screen), std::nullopt);  // no key for the game
  const std::string wanted = Cp437ToUtf8(screen.RowText(2).substr(5), false) + "\n" +
                             Cp437ToUtf8(screen.RowText(3).substr(0, 4), false);
  for (char* copied : {SDL_GetClipboardText(), SDL_GetPrimarySelectionText()}) {
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(std::string(copied), wanted);
    SDL_free(copied);
  }
  // Let go, the highlight is gone (a notice in the middle says what was copied).
  const RgbImage after = Shown(screen, 0);
  EXPECT_EQ(after.pixels[std::size_t(16 * after.width + 5 * 8)], 0x000000u);
}

// Ctrl+V, Shift+Ins and the middle button type the clipboard's (or the primary
// selection's) first line at the prompt, its line break ending the line and the rest
// dropped; at a key read Ctrl+V is the game's key.
TEST_F(WindowFrontendTest, PasteTypesOneLineAtThePrompt) {
  WindowFrontend& frontend = Open(/*keep_aspect=*/false, 640, 400);
  LineHistory history;
  SDL_SetClipboardText("coger la l\u00e1mpara\ns\u00ed\n");
  const Key ctrl_v = Key::Char(22);
  {
    Screen screen;
    screen.Put("> ");
    PushKey(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(ReadLine(screen, frontend, history), "coger la l\xA0mpara");
    EXPECT_EQ(frontend.PollKey(screen), std::nullopt) << "what followed the break was typed";
  }
  {
    Screen screen;
    PushText("y ");
    PushKey(SDLK_INSERT, KMOD_LSHIFT);
    EXPECT_EQ(ReadLine(screen, frontend, history), "y coger la l\xA0mpara");
  }
  {
    Screen screen;
    SDL_SetPrimarySelectionText("norte");
    SDL_Event middle{};
    middle.type = SDL_MOUSEBUTTONDOWN;
    middle.button.button = SDL_BUTTON_MIDDLE;
    ASSERT_EQ(SDL_PushEvent(&middle), 1);
    PushKey(SDLK_RETURN);
    EXPECT_EQ(ReadLine(screen, frontend, history), "norte");
  }
  Screen screen;
  PushKey(SDLK_v, KMOD_LCTRL);
  EXPECT_EQ(frontend.WaitKey(screen, Awaited::kKey), ctrl_v);
}

// A line typed, mended with the cursor keys and entered: the default line editing
// driven by the window's keys.
TEST_F(WindowFrontendTest, TypedLineIsEditedOnTheScreen) {
  WindowFrontend& frontend = Open(/*keep_aspect=*/false, 640, 400);
  Screen screen;
  screen.Put("\xA8Qu\x82 haces? ");
  PushText("coger la lave");
  for (int i = 0; i < 3; ++i) PushKey(SDLK_LEFT);
  PushText("l");
  PushKey(SDLK_END);
  PushText(" y el pañuelo");
  PushKey(SDLK_RETURN);
  LineHistory history;
  EXPECT_EQ(LineInput(screen, frontend, history), "coger la llave y el pa\xA4uelo");
  screen.Put("Hecho.");
  screen.NewLine();
  screen.Put("\xA8Qu\x82 haces? ");
  screen.set_cursor_visible(true);
  EXPECT_EQ(CompareWithGolden(kGolden / "typed_line.png", Shown(screen, 0)), "");
}

TEST_F(WindowFrontendTest, ConfirmAsksOverTheScreenAndLeavesItAlone) {
  WindowFrontend& frontend = Open(/*keep_aspect=*/false, 640, 400);
  Screen screen = GameTextScreen();
  const Screen before = screen;
  const struct {
    std::vector<const char*> typed;
    bool quit;
    bool yes;
  } cases[] = {
      {{"x", "s"}, false, true},    {{"Y"}, false, true}, {{"n"}, false, false},
      {{"\x1B", "s"}, false, true}, {{}, true, false},
  };
  for (const auto& c : cases) {
    for (const char* text : c.typed) {
      if (text[0] == 27) {
        PushKey(SDLK_ESCAPE);
      } else {
        PushText(text);
      }
    }
    if (c.quit) PushQuit();
    EXPECT_EQ(frontend.Confirm(screen, "The game wants to run: dir Allow? (y/n)"), c.yes)
        << (c.typed.empty() ? "window closed" : c.typed.back());
    for (int row = 1; row <= Screen::kRows; ++row) {
      EXPECT_EQ(screen.RowText(row), before.RowText(row)) << row;
    }
    // The box is gone from the window too.
    EXPECT_EQ(CompareWithGolden(kGolden / "text_screen.png", Shown(screen, 0)), "");
  }
}

TEST_F(WindowFrontendTest, KeysTypedAheadDoNotAnswerTheQuestion) {
  WindowFrontend& frontend = Open(/*keep_aspect=*/false, 640, 400);
  Screen screen;
  PushText("s");
  frontend.Present(screen);  // the game's output goes on while the key is typed
  PushText("n");
  EXPECT_FALSE(frontend.Confirm(screen, "Allow? (y/n)"));
}

TEST_F(WindowFrontendTest, QuestionOnTheGraphicsScreenToo) {
  WindowFrontend& frontend = Open(/*keep_aspect=*/false, 640, 400);
  Screen screen = GameGraphicsScreen();
  PushText("s");
  EXPECT_TRUE(
      frontend.Confirm(screen,
                       "The game wants to run: a command line much longer than the forty columns "
                       "of this screen Allow? (y/n)"));
  EXPECT_EQ(CompareWithGolden(kGolden / "graphics_screen.png", Shown(screen, 0)), "");
}

}  // namespace
}  // namespace candil
