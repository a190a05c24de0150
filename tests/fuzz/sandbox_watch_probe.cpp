// The sandbox watch must see the calls of the code under test, the C++ library's
// included: each probe here reaches outside a watched folder in another way, in a child
// process, and must end it by the watch's abort; the calls that stay inside must not.
// A watch that sees nothing would let every fuzzing run pass.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "sandbox_watch.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Probe {
  const char* what;
  bool reaches_outside;
  std::function<void(const fs::path& folder)> run;
};

// True when the probe, run under a watch of `folder` in a child, ended by an abort.
bool AbortedUnderWatch(const Probe& probe, const fs::path& folder) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const candil::fuzz::SandboxWatch watch(folder);
    probe.run(folder);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/candil-watch-probe-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 2;
  const fs::path run = pattern;
  const fs::path folder = run / "juego";
  fs::create_directories(folder);
  std::ofstream(run / "secreto.txt") << "fuera";
  std::ofstream(folder / "dentro.txt") << "dentro";
  fs::create_symlink("../secreto.txt", folder / "fuera.txt");
  fs::create_symlink("../perdido.txt", folder / "perdido.txt");
  fs::create_directory_symlink("..", folder / "arriba");

  const std::vector<Probe> probes = {
      {"open() of a file outside", true,
       [](const fs::path& f) { ::close(::open((f / "../secreto.txt").c_str(), O_RDONLY)); }},
      {"a stream through a link to a file outside", true,
       [](const fs::path& f) { std::ifstream in(f / "fuera.txt"); }},
      {"a write through a dangling link", true,
       [](const fs::path& f) { std::ofstream out(f / "perdido.txt"); }},
      {"openat() of the folder above through a link", true,
       [](const fs::path& f) {
         const int dir = ::open(f.c_str(), O_RDONLY | O_DIRECTORY);
         ::close(::openat(dir, "arriba", O_RDONLY | O_DIRECTORY));
       }},
      {"a listing of the folder above", true,
       [](const fs::path& f) { fs::directory_iterator listing(f / "arriba"); }},
      {"a rename out of the folder", true,
       [](const fs::path& f) { ::rename((f / "dentro.txt").c_str(), (f / "../fuera").c_str()); }},
      {"a program start", true,
       [](const fs::path&) {
         pid_t pid;
         char arg0[] = "true";
         char* argv[] = {arg0, nullptr};
         if (::posix_spawn(&pid, "/bin/true", nullptr, nullptr, argv, environ) == 0) {
           ::waitpid(pid, nullptr, 0);
         }
       }},
      {"reads, writes and links that stay inside", false,
       [](const fs::path& f) {
         std::ifstream(f / "dentro.txt").get();
         std::ofstream(f / "nuevo.txt") << "x";
         fs::rename(f / "nuevo.txt", f / "otro.txt");
         (void)fs::symlink_status(f / "perdido.txt");  // the link, not where it points
         fs::directory_iterator listing(f);
         fs::remove(f / "otro.txt");
       }},
  };

  int failures = 0;
  for (const Probe& probe : probes) {
    if (AbortedUnderWatch(probe, folder) != probe.reaches_outside) {
      std::fprintf(stderr, "FAIL: %s: %s\n", probe.what,
                   probe.reaches_outside ? "not caught" : "caught, but it stays inside");
      ++failures;
    }
  }
  fs::remove_all(run);
  std::printf("%zu probes, %d failed\n", probes.size(), failures);
  return failures == 0 ? 0 : 1;
}
