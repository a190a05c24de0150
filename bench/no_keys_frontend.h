#pragma once
// The front end of the benchmarks that play no keys: it shows nothing and its input has
// always ended, so a key read in a measured pass ends the program rather than block.

#include <optional>

#include "console/frontend.h"

namespace candil {

class NoKeysFrontend : public Frontend {
 public:
  void Present(const Screen&) override {}
  std::optional<Key> WaitKey(const Screen&) override { return std::nullopt; }
  std::optional<Key> PollKey(const Screen&) override { return std::nullopt; }
  bool InputHasEnded() const override { return true; }
  void Beep() override {}
  bool Interactive() const override { return false; }
};

}  // namespace candil
