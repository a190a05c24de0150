#pragma once
// The window front end: the old DOS screen in an SDL2 window, looking as a VGA showed
// it, with the keyboard giving the old key codes. No SDL type appears here, so the
// program's start-up can choose this front end without seeing SDL.

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "frontends/window/text_selection.h"
#include "frontends/window/window_state.h"

union SDL_Event;

namespace candil {

struct WindowOptions {
  bool fullscreen = false;
  bool keep_aspect = true;                  // the 4:3 tube; false for square pixels
  bool scale_fit = false;                   // fill the window, not by whole steps only
  std::filesystem::path screenshot_folder;  // where F12 writes candil-0001.png, ...
  // Where the window's place, size and full screen are kept between runs; empty: not kept.
  std::filesystem::path state_file;
  bool clear_font = false;     // --font clear: the text screen in a smooth face
  bool high_contrast = false;  // --contrast high: the text in white and black only
};

// Why no window can be opened, in the player's language: no display is named (DISPLAY
// or WAYLAND_DISPLAY), SDL's video does not start on it, or starts only with a driver
// that shows nothing. Empty when a window can be had.
std::string WhyNoWindow();
// Inline: the program asks this before it opens the window's module (window_module.h).
inline bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}
bool WindowDisplayAvailable();

class ClearFont;
class SdlWindow;
class WindowFrontend;

// The window, or nullptr after printing on stderr why none can be had.
std::unique_ptr<WindowFrontend> MakeWindowFrontend(const WindowOptions& options);

class WindowFrontend : public Frontend {
 public:
  // Throws std::runtime_error with SDL's reason when no window can be had.
  explicit WindowFrontend(const WindowOptions& options);
  ~WindowFrontend() override;

  // --- Console ---------------------------------------------------------------------
  // Ctrl+Z and Ctrl+Y are keys here; PgUp (and the mouse wheel while a line is edited)
  // turns the scrollback; the graphics screen is pixels.
  Capabilities capabilities() override;
  void Present(const Screen& screen) override;
  // Closing the window ends the input: nullopt from then on.
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override;
  void LineDone(const Text& line) override;
  std::optional<Key> PollKey(const Screen& screen) override;
  bool InputHasEnded() const override { return closed_; }
  // Takes the events that came while the script ran (keys stay waiting), so that the
  // window answers and its close button works even in a game's endless loop.
  bool CloseRequested() override {
    DrainEvents();
    return closed_;
  }
  void DiscardPendingKeys() override;
  void Pause(int milliseconds) override { SleepFor(milliseconds); }
  void Beep() override;
  bool Interactive() const override { return true; }
  void SuspendForCommand() override {}
  void ResumeAfterCommand() override {}

  // --- Voice -----------------------------------------------------------------------
  // In a box over the screen until the next key, which then goes to the game as any
  // other; notices that come meanwhile join the box.
  void Notice(const std::string& message_utf8) override;
  // The question in a box over the screen as it is (the game's screen is left as it
  // was); y or s is yes, n or Esc no, and so is closing the window.
  bool Confirm(Screen& screen, const std::string& question_utf8) override;
  // A question in a red box; a view in the screen's place.
  std::optional<Key> WaitKeyOver(const Screen& screen, const Overlay& overlay) override;
  void ShowFatalReport(Screen& screen) override;
  void GameTitle(const std::string& title_utf8) override;
  // The window opens before a game is picked from the library; F12 then follows the game.
  void WritesFolder(const std::filesystem::path& folder) override {
    options_.screenshot_folder = folder;
  }
  void PictureShown(const std::string&) override {}
  // The report also goes to stderr, once the window is gone.
  void RunEnded(const Screen& screen, int status, const std::string& report_utf8) override;

  // --- For tests ----------------------------------------------------------------
  bool closed() const { return closed_; }
  // Draws `screen` as it looks at `ms` milliseconds of the blink clock (0: blinking
  // text and cursor both shown) and reads back the window's pixels, 0xRRGGBB.
  std::vector<uint32_t> RenderAndReadBack(const Screen& screen, uint64_t ms, int* width,
                                          int* height);
  void ResizeWindow(int width, int height);
  // Where the last F12 screenshot went; empty before the first.
  const std::filesystem::path& last_screenshot() const { return last_screenshot_; }

 private:
  struct Frame;

  // The key wait of every kind: closing the window ends the input.
  std::optional<Key> NextKey(const Screen& screen);
  void CloseWindow();
  // Writes the window's place to the state file, when it has one and the place changed.
  void KeepPlace();
  // Takes every event SDL has; keys go to pending_.
  void DrainEvents();
  void HandleEvent(const SDL_Event& event);
  void Typed(const Key& key);
  void NoteWindowedPlace();
  // The left button went down (`x`, `y` in the window), the mouse moved with it held,
  // or it came up: the selection follows, and is copied when it ends.
  void StartSelection(int x, int y);
  void ExtendSelection(int x, int y);
  void EndSelection(int x, int y);
  // A key waiting for the game, or a paste asked for: the paste is made when the key is
  // taken, and only where a line is read; at a key read `key` stands instead (Ctrl+V,
  // Shift+Ins), if any.
  enum class PasteFrom { kNothing, kClipboard, kPrimarySelection };
  struct PendingKey {
    std::optional<Key> key;
    PasteFrom paste = PasteFrom::kNothing;
  };
  std::optional<Key> TakePendingKey();
  void TakeScreenshot();
  // `until_ms` 0: until the next key.
  void ShowNotice(const std::string& message_utf8, uint64_t until_ms);
  void DismissNotice(const Screen& screen);
  // `screen`, or while a notice is shown at `ms` a copy of it with the notice's box.
  const Screen& WithNotice(const Screen& screen, uint64_t ms);
  // Shows `screen` as it looks at `ms` when that differs from what is shown.
  void Draw(const Screen& screen, uint64_t ms);
  // Draws, but in a burst of calls at most once per frame of the tube.
  void DrawThrottled(const Screen& screen);
  // How many times the VGA's size the smooth face draws the text screen: as many as
  // the window has room for, so that it is drawn at the window's own resolution.
  int ClearFontScale() const;
  uint64_t Now() const;

  WindowOptions options_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<ClearFont> clear_font_;  // with --font clear, once it could be read
  std::unique_ptr<Frame> frame_;
  std::deque<PendingKey> pending_;
  bool closed_ = false;
  bool window_dirty_ = true;
  const Screen* last_screen_ = nullptr;
  uint64_t start_ms_ = 0;
  uint64_t last_draw_ms_ = 0;
  std::filesystem::path last_screenshot_;
  Text notice_;  // code page 437, lines apart by '\n'; empty when none is shown
  std::unique_ptr<Screen> notice_screen_;
  const Screen* notice_source_ = nullptr;
  uint64_t notice_source_changes_ = 0;
  uint64_t notice_until_ms_ = 0;
  // The window's place and size when it last stood as a window, not full screen.
  WindowState windowed_;
  WindowState kept_;  // what the state file holds, as this window last wrote it
  bool reading_line_ = false;
  int wheel_steps_ = 0;
  TextSelection selection_;
  uint32_t audio_device_ = 0;
  bool audio_failed_ = false;
  std::string report_;  // for stderr once the window is gone
};

}  // namespace candil
