#include "core/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <ctime>
#include <string>
#include <string_view>

#include "core/open_beneath.h"

namespace candil {

#ifndef __EMSCRIPTEN__
namespace {

// The process number in ".NAME.new<pid>-<n>", or 0 when `name` is not of that naming.
pid_t WriterOf(std::string_view name) {
  if (name.size() < 8 || name[0] != '.') return 0;
  const std::size_t dash = name.rfind('-');
  if (dash == std::string_view::npos || dash + 1 == name.size()) return 0;
  unsigned long n = 0;
  const char* counter_end = name.data() + name.size();
  if (std::from_chars(name.data() + dash + 1, counter_end, n).ptr != counter_end) return 0;
  const std::size_t marker = name.rfind(".new", dash);
  if (marker == std::string_view::npos || marker < 2) return 0;  // a name before ".new"
  long pid = 0;
  const char* pid_end = name.data() + dash;
  if (std::from_chars(name.data() + marker + 4, pid_end, pid).ptr != pid_end || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// When the process `pid` began (the time of its folder in /proc), or {0, 0} when no such
// process runs.
timespec StartOf(pid_t pid) {
  struct stat info {};
  const std::string proc = "/proc/" + std::to_string(pid);
  if (::stat(proc.c_str(), &info) != 0) return {0, 0};
  return info.st_mtim;
}

}  // namespace
#endif

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
  // The page's storage is written by one tab at a time and never killed half way.
  (void)folder;
  return 0;
#else
  const timespec self_start = StartOf(::getpid());
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.valid()) return 0;
  const int listed = ::dup(dir.get());
  DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
  if (listing == nullptr) {
    if (listed >= 0) ::close(listed);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    const pid_t writer = WriterOf(name);
    if (writer == 0 || writer == ::getpid()) continue;
    struct stat info {};
    if (::fstatat(dir.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode)) continue;
    // Written to since this process began: someone may be writing it now.
    if (self_start.tv_sec == 0 || !Before(info.st_mtim, self_start)) continue;
    // Its writer still runs when its number belongs to a process begun before the file
    // was last written; a process begun after it only took the number over.
    const timespec writer_start = StartOf(writer);
    if (writer_start.tv_sec != 0 && !Before(info.st_mtim, writer_start)) continue;
    if (::unlinkat(dir.get(), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(listing);
  return removed;
#endif
}

}  // namespace candil
