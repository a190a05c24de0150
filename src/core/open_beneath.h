#pragma once
// Opening a name inside a folder held open, so that nothing the folder holds - "..", an
// absolute or a relative link, a link that dangles, a folder part that is a link, another
// program renaming things meanwhile - can make the open reach outside it. A game is
// content downloaded from anywhere; this is the wall around it.

#include <sys/types.h>

#include <string_view>
#include <utility>

namespace candil {

// An owned file descriptor, closed when it goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

enum class BeneathWay {
  kBest,    // the kernel's openat2 where it has one, else the walk
  kKernel,  // openat2 with RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS only
  kWalk,    // part by part with O_NOFOLLOW, links followed by hand inside the folder
};

// openat(folder, relative, flags, mode) confined to `folder`: "/"-separated `relative`
// (no leading "/"), links followed only while they stay beneath the folder. Returns the
// descriptor, or -errno: -EXDEV for every way out (an absolute link, ".." or a link
// climbing above the folder), whatever exists outside; -ELOOP for too many links.
// O_CLOEXEC is always added.
int OpenBeneath(int folder, std::string_view relative, int flags, mode_t mode = 0,
                BeneathWay way = BeneathWay::kBest);

}  // namespace candil
