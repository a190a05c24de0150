#pragma once
// A watch on every file call and program start of the calling thread, for the fuzz
// targets: a game is a stranger's files, and the game folder is the only place it may
// reach. The watch interposes the C library's file calls (open, stat, rename, the *at
// family, fopen, opendir...) and program starts (exec*, posix_spawn, fork, system,
// popen) in the fuzz binary itself, so it sees what the files layer really does rather
// than what it says it does.
//
// While a watch is active, a call whose path (links followed as the call would follow
// them) lies outside the watched folder, an open whose descriptor ends up outside it,
// or any program start prints what happened and aborts: the fuzzer keeps the input.

#include <filesystem>
#include <string>

namespace candil::fuzz {

class SandboxWatch {
 public:
  // Watches the calling thread from now until the watch is destroyed. `folder` must
  // exist; it is taken with every link resolved.
  explicit SandboxWatch(const std::filesystem::path& folder);
  ~SandboxWatch();
  SandboxWatch(const SandboxWatch&) = delete;
  // Lets the fuzzer write the inputs of faults (crash-..., timeout-...) into the folder
  // of its -artifact_prefix option, even from inside a watched run.
  static void AllowArtifactsFrom(int argc, char** argv);
  SandboxWatch& operator=(const SandboxWatch&) = delete;
};

}  // namespace candil::fuzz
