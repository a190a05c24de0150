#pragma once
// The web front end's host in the WebAssembly build: the page's script, reached through
// Module.candilHost (web/candil.js sets it before the game starts).

#include "frontends/web/web_host.h"

namespace candil {

class BrowserHost : public WebHost {
 public:
  void ShowImage(const std::vector<uint8_t>& rgba, int width, int height) override;
  void ShowImagePart(const std::vector<uint8_t>& rgba, int width, int height, int x, int y,
                     int part_width, int part_height) override;
  void ShowRows(const std::vector<std::string>& rows_utf8) override;
  void Announce(const std::string& utf8) override;
  void SetState(WebState state, uint64_t waits) override;
  std::optional<Key> TakeKey() override;
  void WaitForKey(int timeout_ms) override;
  void Yield() override;
  void Sleep(int ms) override;
  bool StopRequested() override;
  uint64_t NowMs() override;
  bool HasFocus() override;
  void Beep() override;
  void ShowNotice(const std::string& utf8) override;
};

}  // namespace candil
