#pragma once
// What the browser page gives the web front end: its canvas, its text copy of the screen
// for screen readers, its key queue and its event loop. The WebAssembly build talks to
// the page's script through it; tests give a host of their own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/keys.h"

namespace candil {

// What the page's script and its tests see of the run (window.candil.state).
// kFailed: the game stopped on a run-time error (or a refused picture).
enum class WebState { kRunning, kLine, kKey, kEnded, kFailed };

class WebHost {
 public:
  virtual ~WebHost() = default;

  // Puts `width` x `height` pixels on the canvas; each pixel is 4 bytes R, G, B, A.
  virtual void ShowImage(const std::vector<uint8_t>& rgba, int width, int height) = 0;
  // The same image as the last ShowImage, changed only within the rectangle at x, y.
  virtual void ShowImagePart(const std::vector<uint8_t>& rgba, int width, int height, int x, int y,
                             int part_width, int part_height) = 0;
  // The 25 rows of the screen as UTF-8, trailing blanks removed (#candil-text).
  virtual void ShowRows(const std::vector<std::string>& rows_utf8) = 0;
  // Text new since the last announcement, for the live region. Never empty.
  virtual void Announce(const std::string& utf8) = 0;
  virtual void SetState(WebState state, uint64_t waits) = 0;

  // The next key the person gave, if one is waiting. Never blocks, never yields.
  virtual std::optional<Key> TakeKey() = 0;
  // Lets the page run until a key arrives, `timeout_ms` passes or the run is stopped.
  virtual void WaitForKey(int timeout_ms) = 0;
  // Lets the page run its events briefly (input, drawing), then returns.
  virtual void Yield() = 0;
  // Lets the page run for `ms` milliseconds.
  virtual void Sleep(int ms) = 0;
  // The page has asked this run to end (another game was chosen).
  virtual bool StopRequested() = 0;
  // Milliseconds on a steady clock.
  virtual uint64_t NowMs() = 0;
  // Whether the page's keys go to the game now (its text box has the focus): the cursor
  // blinks only then, so that a player who clicked away sees that typing would go nowhere.
  virtual bool HasFocus() = 0;

  virtual void Beep() = 0;
  // One of Candil's own messages or questions over the canvas (empty: take it away).
  virtual void ShowNotice(const std::string& utf8) = 0;
};

}  // namespace candil
