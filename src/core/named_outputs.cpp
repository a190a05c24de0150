#include "core/named_outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "core/open_beneath.h"

namespace candil {

namespace {

// Keyed by the absolute name, so that "./a.png" and "a.png" are one file.
std::map<std::string, UniqueFd>& Kept() {
  static std::map<std::string, UniqueFd> kept;
  return kept;
}

std::string KeyOf(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal().string();
}

bool WriteAll(int fd, std::string_view bytes, bool at_start) {
  off_t offset = 0;
  while (!bytes.empty()) {
    const ssize_t wrote = at_start ? ::pwrite(fd, bytes.data(), bytes.size(), offset)
                                   : ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
    offset += wrote;
  }
  return true;
}

}  // namespace

bool OpenNamedOutput(const std::filesystem::path& path) {
  // Not blocking: a FIFO with no reader is refused now rather than hanging the run.
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
  if (!fd.valid()) return false;
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  Kept()[KeyOf(path)] = std::move(fd);
  return true;
}

bool WriteNamedOutput(const std::filesystem::path& path, std::string_view bytes) {
  const auto kept = Kept().find(KeyOf(path));
  if (kept == Kept().end()) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
    return fd.valid() && WriteAll(fd.get(), bytes, false) && ::close(fd.release()) == 0;
  }
  const int fd = kept->second.get();
  // A regular file is emptied through its descriptor (truncate by name is among what the
  // confined process gives up); a pipe or a terminal just takes the bytes.
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular && ::ftruncate(fd, 0) != 0) return false;
  return WriteAll(fd, bytes, regular);
}

void CloseNamedOutputs() { Kept().clear(); }

}  // namespace candil
