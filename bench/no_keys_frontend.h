#pragma once
// The front end of the benchmarks that play no keys: it shows nothing and its input has
// always ended, so a key read in a measured pass ends the program rather than block.

#include <filesystem>
#include <optional>
#include <string>

#include "console/frontend.h"

namespace candil {

class NoKeysFrontend : public Frontend {
 public:
  Capabilities capabilities() override { return {}; }
  void Present(const Screen&) override {}
  std::optional<Key> WaitKey(const Screen&, Awaited) override { return std::nullopt; }
  void LineDone(const Text&) override {}
  std::optional<Key> PollKey(const Screen&) override { return std::nullopt; }
  bool InputHasEnded() const override { return true; }
  bool CloseRequested() override { return false; }
  void DiscardPendingKeys() override {}
  void Pause(int) override {}
  void Beep() override {}
  bool Interactive() const override { return false; }
  void SuspendForCommand() override {}
  void ResumeAfterCommand() override {}

  void Notice(const std::string&) override {}
  bool Confirm(Screen&, const std::string&) override { return false; }
  std::optional<Key> WaitKeyOver(const Screen&, const Overlay&) override { return std::nullopt; }
  void ShowFatalReport(Screen&) override {}
  void GameTitle(const std::string&) override {}
  void WritesFolder(const std::filesystem::path&) override {}
  void PictureShown(const std::string&) override {}
  void RunEnded(const Screen&, int, const std::string&) override {}
};

}  // namespace candil
