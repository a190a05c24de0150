#include "core/open_beneath.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
// The WebAssembly build's C library has no openat2: there the walk does it all.
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

#include <atomic>
#include <cerrno>
#include <deque>
#include <string>
#include <vector>

namespace candil {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// Linux's own bound on links in one lookup.
constexpr int kMaxLinks = 40;

// Set once openat2 has answered ENOSYS: a kernel before 5.6, or a sandbox's filter.
std::atomic<bool> kernel_lacks_openat2{false};

int OpenWithKernel(int folder, const std::string& relative, int flags, mode_t mode) {
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
  struct open_how how {};
  how.flags = static_cast<uint64_t>(flags);
  how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  for (;;) {
    long fd = ::syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    // EAGAIN: a rename elsewhere raced the lookup, which the kernel refuses to guess at.
    if (errno == EINTR || errno == EAGAIN) continue;
    return -errno;
  }
#else
  (void)folder, (void)relative, (void)flags, (void)mode;
  return -ENOSYS;
#endif
}

std::deque<std::string> PartsOf(std::string_view path) {
  std::deque<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t stop = path.find('/', start);
    if (stop == std::string_view::npos) stop = path.size();
    if (stop > start) parts.emplace_back(path.substr(start, stop - start));
    start = stop + 1;
  }
  return parts;
}

// Whether `name` in `dir` is a link; its target in `target` when it is.
bool ReadLink(int dir, const std::string& name, std::string& target) {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t got = ::readlinkat(dir, name.c_str(), buffer.data(), buffer.size());
    if (got < 0) return false;
    if (static_cast<std::size_t>(got) < buffer.size()) {
      target.assign(buffer.data(), static_cast<std::size_t>(got));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The same rules as RESOLVE_BENEATH, by hand: every part is opened with O_NOFOLLOW from
// the folder above it, so an entry swapped for a link meanwhile fails instead of being
// followed, and ".." pops our own stack of folders, never the file system's.
int OpenByWalking(int folder, std::string_view relative, int flags, mode_t mode) {
  std::vector<UniqueFd> below;  // the folders walked into, under `folder`
  std::deque<std::string> todo = PartsOf(relative);
  int links = 0;
  auto current = [&] { return below.empty() ? folder : below.back().get(); };
  for (;;) {
    if (todo.empty()) {  // the name ends at a folder: "", "a/.."
      int fd = ::openat(current(), ".", flags, mode);
      return fd >= 0 ? fd : -errno;
    }
    std::string part = std::move(todo.front());
    todo.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      if (below.empty()) return -EXDEV;
      below.pop_back();
      continue;
    }
    std::string target;
    if (ReadLink(current(), part, target)) {
      if (++links > kMaxLinks) return -ELOOP;
      if (target.empty()) return -ENOENT;
      if (target.front() == '/') return -EXDEV;
      std::deque<std::string> spliced = PartsOf(target);
      todo.insert(todo.begin(), spliced.begin(), spliced.end());
      continue;
    }
    if (todo.empty()) {
      int fd = ::openat(current(), part.c_str(), flags | O_NOFOLLOW, mode);
      return fd >= 0 ? fd : -errno;
    }
    int fd = ::openat(current(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -errno;
    below.emplace_back(fd);
  }
}

}  // namespace

int OpenBeneath(int folder, std::string_view relative, int flags, mode_t mode, BeneathWay way) {
  flags |= O_CLOEXEC;
  if (!relative.empty() && relative.front() == '/') return -EXDEV;
  if (way != BeneathWay::kWalk && !kernel_lacks_openat2.load()) {
    int fd = OpenWithKernel(folder, std::string(relative.empty() ? "." : relative), flags, mode);
    if (fd != -ENOSYS) return fd;
    kernel_lacks_openat2.store(true);
  }
  if (way == BeneathWay::kKernel) return -ENOSYS;
  return OpenByWalking(folder, relative, flags, mode);
}

}  // namespace candil
