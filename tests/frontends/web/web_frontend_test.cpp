#include "frontends/web/web_frontend.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/player_input.h"

namespace candil {
namespace {

// The page as the tests see it: keys queued in advance, every call recorded. Its clock
// moves only when the front end waits, so that blinking never changes what is drawn.
class FakeHost : public WebHost {
 public:
  FakeHost& Type(const std::string& cp437) {
    // The cast keeps bytes above 0x7F as codes 128 to 255 where char is signed, so accented
    // letters arrive as their code page 437 keys.
    for (char c : cp437) keys.push_back(Key::Char(static_cast<uint8_t>(c)));
    return *this;
  }

  void ShowImage(const std::vector<uint8_t>& rgba, int width, int height) override {
    image = rgba;
    image_width = width;
    image_height = height;
    ++images;
  }
  void ShowImagePart(const std::vector<uint8_t>& rgba, int width, int height, int x, int y,
                     int part_width, int part_height) override {
    ShowImage(rgba, width, height);
    parts.push_back({x, y, part_width, part_height});
  }
  void ShowRows(const std::vector<std::string>& rows_utf8) override {
    rows = rows_utf8;
    if (on_rows) on_rows();
  }
  void Announce(const std::string& utf8) override { announced.push_back(utf8); }
  void SetState(WebState s, uint64_t w) override {
    state = s;
    waits = w;
    states.push_back(s);
  }
  std::optional<Key> TakeKey() override {
    if (keys.empty()) return std::nullopt;
    const Key key = keys.front();
    keys.pop_front();
    return key;
  }
  void WaitForKey(int timeout_ms) override {
    now += timeout_ms;
    keys.insert(keys.end(), arriving.begin(), arriving.end());
    arriving.clear();
    if (++idle_waits > 100) stop = true;  // a test that forgot a key ends, not hangs
  }
  void Yield() override { ++yields; }
  void Sleep(int ms) override { now += ms; }
  bool StopRequested() override { return stop; }
  uint64_t NowMs() override { return now; }
  bool HasFocus() override { return focused; }
  void Beep() override {}
  void ShowNotice(const std::string& utf8) override { notices.push_back(utf8); }

  std::deque<Key> keys;
  std::deque<Key> arriving;  // given at the next wait
  std::vector<uint8_t> image;
  int image_width = 0, image_height = 0, images = 0, yields = 0, idle_waits = 0;
  std::vector<std::string> rows, announced, notices;
  std::vector<WebState> states;
  std::vector<PixelRect> parts;
  WebState state = WebState::kRunning;
  uint64_t waits = 0, now = 1000;
  bool stop = false;
  bool focused = true;
  std::function<void()> on_rows;
};

struct WebFixture {
  // The front end is built from the screen and the host, so both must stay declared before it:
  // members are built in this order and destroyed in reverse.
  Screen screen;
  FakeHost host;
  WebFrontend frontend{screen, host};
  LineHistory history;

  std::optional<Text> Line() { return ReadLine(screen, frontend, history); }
  void Print(const std::string& text) { screen.Put(text); }
};

TEST(WebFrontendTest, ALineReadIsOneWaitHoweverManyKeysItTakes) {
  WebFixture f;
  f.host.Type("mirar\r");
  EXPECT_EQ(f.Line(), Text("mirar"));
  EXPECT_EQ(f.host.waits, 1u);
  EXPECT_EQ(f.host.states, (std::vector<WebState>{WebState::kLine, WebState::kRunning}));

  f.host.Type("x");
  EXPECT_EQ(f.frontend.WaitKey(f.screen, Awaited::kKey), Key::Char('x'));
  EXPECT_EQ(f.host.waits, 2u);
  EXPECT_EQ(f.host.state, WebState::kRunning);
}

TEST(WebFrontendTest, ARunOfKeyPollsIsOneWaitThatEndsWithTheKey) {
  WebFixture f;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.frontend.PollKey(f.screen), std::nullopt);
    f.host.now += 20;  // the game runs between its polls
  }
  // Three empty polls 20 ms apart share one wait number, and the state stays at kKey between them.
  // Only a poll that returns a key closes the run, so the empty poll after it opens wait 2.
  EXPECT_EQ(f.host.waits, 1u);
  EXPECT_EQ(f.host.state, WebState::kKey);
  EXPECT_GE(f.host.yields, 2) << "a polling game must let the page run";
  f.host.Type("a");
  EXPECT_EQ(f.frontend.PollKey(f.screen), Key::Char('a'));
  EXPECT_EQ(f.host.state, WebState::kRunning);
  EXPECT_EQ(f.frontend.PollKey(f.screen), std::nullopt);
  EXPECT_EQ(f.host.waits, 2u);
}

// What a screen reader hears at each wait: the new text only, never the typed line's
// echo, and a prompt told once even when its row is left later.
TEST(WebFrontendTest, EachWaitAnnouncesOnlyTheNewText) {
  WebFixture f;
  f.Print("Camino de la costa.\n");
  f.Print("> ");
  f.host.Type("norte\r");
  f.Line();
  f.Print("Ante la casa.\n");
  f.Print("Pulsa una tecla");
  f.host.Type(" ");
  f.frontend.WaitKey(f.screen, Awaited::kKey);
  f.Print(" ya.\n\n");
  f.Print(">");
  f.host.Type("\r");
  f.Line();
  EXPECT_EQ(f.host.announced, (std::vector<std::string>{"Camino de la costa.",
                                                        "Ante la casa.\nPulsa una tecla", " ya."}))
      << "a prompt of signs alone is not told";
}

// PgUp at a line read shows the rows that scrolled away, on the canvas and in the text copy;
// the next key typed goes back to the game's screen and into the line.
TEST(WebFrontendTest, PgUpAtALineReadShowsTheRowsThatScrolledAway) {
  WebFixture f;
  for (int i = 1; i <= 60; ++i) f.Print("Fila " + std::to_string(i) + "\n");
  f.host.keys.push_back(Key::Extended(keys::kPgUp));
  // Each key comes once the page shows what the last one did: PgUp again a page back,
  // then x at the top, then Enter once the line shows again with the x in it.
  std::vector<std::vector<std::string>> shown;
  f.host.on_rows = [&] {
    shown.push_back(f.host.rows);
    const std::string& top = f.host.rows[0];
    if (top == "Fila 15") f.host.arriving.push_back(Key::Extended(keys::kPgUp));
    if (top == "Fila 1") f.host.arriving.push_back(Key::Char('x'));
    if (f.host.rows[23] == "x") f.host.arriving.push_back(Key::Char('\r'));
  };
  EXPECT_EQ(f.Line(), Text("x"));
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0][0], "Fila 38") << "the live screen first";
  EXPECT_EQ(shown[1][0], "Fila 15") << "a page back";
  EXPECT_EQ(shown[2][0], "Fila 1") << "and another, as far as the scrollback goes";
  EXPECT_EQ(shown[3][0], "Fila 38") << "and the live screen again, with the line";
}

// A game printing while it polls keys leaves rows for minutes with no wait between: what
// is told at the next wait is the last screenful, marked as the end of more.
TEST(WebFrontendTest, RowsLeftInAPollLoopAreToldAsTheLastScreenful) {
  WebFixture f;
  EXPECT_EQ(f.frontend.PollKey(f.screen), std::nullopt);
  for (int i = 1; i <= 5000; ++i) {
    f.Print("Fila " + std::to_string(i) + "\n");
    if (i % 100 == 0) f.frontend.PollKey(f.screen);
  }
  f.host.Type("\x1b");
  EXPECT_EQ(f.frontend.PollKey(f.screen), Key::Char(0x1b));
  f.host.Type("k");
  f.frontend.WaitKey(f.screen, Awaited::kKey);
  ASSERT_FALSE(f.host.announced.empty());
  const std::string& told = f.host.announced.back();
  EXPECT_EQ(told.rfind("…\nFila 4976\n", 0), 0u) << told;
  EXPECT_EQ(told.substr(told.size() - 10), "\nFila 5000");
}

TEST(WebFrontendTest, TheCanvasAndTheTextCopyFollowTheScreen) {
  WebFixture f;
  f.Print("Hola");
  f.host.Type("k");
  f.frontend.WaitKey(f.screen, Awaited::kKey);
  EXPECT_EQ(f.host.image_width, 640);
  EXPECT_EQ(f.host.image_height, 400);
  ASSERT_EQ(f.host.image.size(), 640u * 400 * 4);
  EXPECT_EQ(f.host.image[3], 0xFF) << "opaque";
  ASSERT_EQ(f.host.rows.size(), 25u);
  EXPECT_EQ(f.host.rows[0], "Hola");

  const int images = f.host.images;
  f.frontend.Present(f.screen);
  f.host.Type("k");
  f.frontend.WaitKey(f.screen, Awaited::kKey);
  EXPECT_EQ(f.host.images, images) << "an unchanged screen is not drawn again";

  f.screen.ShowGraphicsScreen();
  f.frontend.RunEnded(f.screen, 0, "");
  EXPECT_EQ(f.host.image_width, 320);
  EXPECT_EQ(f.host.image_height, 200);
  EXPECT_EQ(f.host.state, WebState::kEnded);
}

TEST(WebFrontendTest, TheCursorIsDrawnWhileALineIsReadAndNotOnceTheGameHasEnded) {
  WebFixture f;
  f.screen.set_cursor_visible(true);
  f.host.Type("k");
  f.frontend.WaitKey(f.screen, Awaited::kKey);
  const std::vector<uint8_t> with_cursor = f.host.image;
  f.frontend.RunEnded(f.screen, 0, "");
  EXPECT_NE(f.host.image, with_cursor);
  // The cursor's scan lines 13 and 14 of the first cell, in its light grey.
  EXPECT_EQ(with_cursor[(13 * 640) * 4], 0xAA);
  EXPECT_EQ(f.host.image[(13 * 640) * 4], 0x00);
}

// Keys typed while the page's text box has no focus go nowhere: no cursor says otherwise.
TEST(WebFrontendTest, TheCursorShowsOnlyWhileThePageGivesTheGameItsKeys) {
  WebFixture f;
  f.screen.set_cursor_visible(true);
  f.host.focused = false;
  f.host.Type("k");
  f.frontend.WaitKey(f.screen, Awaited::kKey);
  EXPECT_EQ(f.host.image[(13 * 640) * 4], 0x00);
  f.host.focused = true;
  f.host.Type("k");
  f.frontend.WaitKey(f.screen, Awaited::kKey);
  EXPECT_EQ(f.host.image[(13 * 640) * 4], 0xAA);
}

// While the player thinks, the cursor blinks by itself: only its cell's two scan lines go
// to the page, never the whole screen again.
TEST(WebFrontendTest, TheBlinkingCursorRedrawsOnlyItsOwnPixels) {
  WebFixture f;
  f.Print("Hola");
  f.screen.set_cursor_visible(true);
  f.host.idle_waits = 95;  // a few blinks, then the fake page stops the run
  EXPECT_EQ(f.frontend.WaitKey(f.screen, Awaited::kKey), std::nullopt);
  EXPECT_EQ(f.host.images - static_cast<int>(f.host.parts.size()), 1) << "one whole image";
  ASSERT_FALSE(f.host.parts.empty());
  for (const PixelRect& part : f.host.parts) {
    EXPECT_EQ(part.x, 4 * 8);
    EXPECT_EQ(part.y, 13);
    EXPECT_EQ(part.width, 8);
    EXPECT_EQ(part.height, 2);
  }
}

TEST(WebFrontendTest, AStoppedPageEndsTheInput) {
  WebFixture f;
  f.host.stop = true;
  EXPECT_EQ(f.frontend.WaitKey(f.screen, Awaited::kKey), std::nullopt);
  EXPECT_TRUE(f.frontend.InputHasEnded());
  EXPECT_TRUE(f.frontend.CloseRequested());
  EXPECT_EQ(f.Line(), std::nullopt);
}

TEST(WebFrontendTest, ANoticeStaysUntilTheNextKeyWhichStillGoesToTheGame) {
  WebFixture f;
  f.frontend.Notice("Partida guardada.");
  EXPECT_EQ(f.host.notices, std::vector<std::string>{"Partida guardada."});
  EXPECT_EQ(f.host.announced, std::vector<std::string>{"Partida guardada."});
  f.host.Type("a");
  EXPECT_EQ(f.frontend.WaitKey(f.screen, Awaited::kKey), Key::Char('a'));
  EXPECT_EQ(f.host.notices, (std::vector<std::string>{"Partida guardada.", ""}));
}

// A command's answer of several notices (/ayuda) shows whole; the next answer starts anew.
TEST(WebFrontendTest, NoticesUntilTheNextKeyShowTogether) {
  WebFixture f;
  f.frontend.Notice("Las órdenes:");
  f.frontend.Notice("/deshacer");
  EXPECT_EQ(f.host.notices.back(), "Las órdenes:\n/deshacer");
  f.host.Type("a");
  f.frontend.WaitKey(f.screen, Awaited::kKey);
  f.frontend.Notice("Partida guardada.");
  EXPECT_EQ(f.host.notices.back(), "Partida guardada.");
}

TEST(WebFrontendTest, AQuestionTakesSYOrNOnlyAndDropsWhatWasTypedAhead) {
  const struct {
    std::string typed_ahead, keys;
    bool yes;
  } cases[] = {
      {"", "s", true},     {"", "Y", true},      {"", "n", false},
      {"", "\x1bs", true}, {"sss", "xn", false}, {"", "", false},  // no key: the page stopped
  };
  for (const auto& c : cases) {
    WebFixture f;
    f.host.Type(c.typed_ahead);
    for (char k : c.keys) f.host.arriving.push_back(Key::Char(static_cast<uint8_t>(k)));
    EXPECT_EQ(f.frontend.Confirm(f.screen, "¿Seguir?"), c.yes) << c.keys;
    EXPECT_EQ(f.host.notices.back(), "");
  }
}

TEST(WebFrontendTest, TypedCharactersBecomeTheirCodePage437Keys) {
  // A valid character outside the code page becomes a question mark, so the player sees that
  // something was typed. Zero and 0x110000, one past the last Unicode code point, give no key at
  // all.
  const struct {
    uint32_t code_point;
    std::optional<Key> key;
  } cases[] = {
      {'a', Key::Char('a')},     {0xF1, Key::Char(0xA4)},   // ñ
      {0xD1, Key::Char(0xA5)},   {0xE1, Key::Char(0xA0)},   // Ñ, á
      {0xBF, Key::Char(0xA8)},   {0x20AC, Key::Char('?')},  // ¿, € (not in the code page)
      {0x1F600, Key::Char('?')}, {0, std::nullopt},        {0x110000, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromCodePoint(c.code_point), c.key) << c.code_point;
}

}  // namespace
}  // namespace candil
