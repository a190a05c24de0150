#include "app/web/browser_host.h"

#include <emscripten.h>

#include "frontends/web/web_frontend.h"

// Every call into the page goes through Module.candilHost, so that one page script
// serves the browser and the tests under node alike. The waits are asynchronous on the
// page's side: ASYNCIFY unwinds the interpreter's stack while the page runs and winds it
// up again when the promise settles, so the interpreter blocks as it does natively.

// The bodies are JavaScript, which clang-format would mangle ("=>" becomes "= >").
// clang-format off
EM_JS(void, candil_js_show_image, (const uint8_t* rgba, int width, int height), {
  Module.candilHost.showImage(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, candil_js_show_image_part, (const uint8_t* rgba, int width, int height, int x, int y,
                                        int part_width, int part_height), {
  Module.candilHost.showImagePart(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                                  x, y, part_width, part_height);
});
EM_JS(void, candil_js_show_rows, (const char* rows), {
  Module.candilHost.showRows(UTF8ToString(rows).split("\n"));
});
EM_JS(void, candil_js_announce, (const char* text), {
  Module.candilHost.announce(UTF8ToString(text));
});
EM_JS(void, candil_js_set_state, (int state, double waits), {
  Module.candilHost.setState(["running", "line", "key", "ended", "failed"][state], waits);
});
// -1: no key; 0x1000000 | code point: a typed character; else code | scan << 8.
EM_JS(int, candil_js_take_key, (), {
  return Module.candilHost.takeKey();
});
EM_ASYNC_JS(void, candil_js_wait_for_key, (int timeout_ms), {
  await Module.candilHost.waitForKey(timeout_ms);
});
EM_ASYNC_JS(void, candil_js_yield, (), {
  await Module.candilHost.yieldToPage();
});
EM_ASYNC_JS(void, candil_js_sleep, (int ms), {
  await Module.candilHost.sleep(ms);
});
EM_JS(int, candil_js_stop_requested, (), {
  return Module.candilHost.stopRequested() ? 1 : 0;
});
EM_JS(int, candil_js_has_focus, (), {
  return Module.candilHost.focused ? 1 : 0;
});
EM_JS(void, candil_js_beep, (), {
  Module.candilHost.beep();
});
EM_JS(void, candil_js_show_notice, (const char* text), {
  Module.candilHost.showNotice(UTF8ToString(text));
});
// clang-format on

namespace candil {

namespace {
constexpr int kCharacterFlag = 0x1000000;
}  // namespace

void BrowserHost::ShowImage(const std::vector<uint8_t>& rgba, int width, int height) {
  candil_js_show_image(rgba.data(), width, height);
}

void BrowserHost::ShowImagePart(const std::vector<uint8_t>& rgba, int width, int height, int x,
                                int y, int part_width, int part_height) {
  candil_js_show_image_part(rgba.data(), width, height, x, y, part_width, part_height);
}

void BrowserHost::ShowRows(const std::vector<std::string>& rows_utf8) {
  std::string joined;
  for (std::size_t i = 0; i < rows_utf8.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += rows_utf8[i];
  }
  candil_js_show_rows(joined.c_str());
}

void BrowserHost::Announce(const std::string& utf8) { candil_js_announce(utf8.c_str()); }

void BrowserHost::SetState(WebState state, uint64_t waits) {
  candil_js_set_state(static_cast<int>(state), static_cast<double>(waits));
}

std::optional<Key> BrowserHost::TakeKey() {
  for (;;) {
    const int taken = candil_js_take_key();
    if (taken < 0) return std::nullopt;
    if (taken & kCharacterFlag) {
      // What is no character at all is dropped; the code page's lacks become "?".
      if (std::optional<Key> key = KeyFromCodePoint(taken & ~kCharacterFlag)) return key;
      continue;
    }
    return Key{static_cast<uint8_t>(taken & 0xFF), static_cast<uint8_t>((taken >> 8) & 0xFF)};
  }
}

void BrowserHost::WaitForKey(int timeout_ms) { candil_js_wait_for_key(timeout_ms); }
void BrowserHost::Yield() { candil_js_yield(); }
void BrowserHost::Sleep(int ms) { candil_js_sleep(ms); }
bool BrowserHost::StopRequested() { return candil_js_stop_requested() != 0; }
uint64_t BrowserHost::NowMs() { return static_cast<uint64_t>(emscripten_get_now()); }
bool BrowserHost::HasFocus() { return candil_js_has_focus() != 0; }
void BrowserHost::Beep() { candil_js_beep(); }
void BrowserHost::ShowNotice(const std::string& utf8) { candil_js_show_notice(utf8.c_str()); }

}  // namespace candil
