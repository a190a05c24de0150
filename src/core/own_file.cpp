#include "core/own_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "core/open_beneath.h"
#include "core/own_messages.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

std::string Refused(const fs::path& path, const std::string& why) {
  return Fill(Tr("{} is left alone: {}"), {path.string(), why});
}

std::string WhyNotOpened(int error) {
  if (error == EXDEV || error == ELOOP) return Tr("it leads out of its folder");
  if (error == ENXIO) return Tr("it is not a regular file");
  return std::strerror(error);
}

// The file opened beneath its own folder with `flags` (O_NONBLOCK always added):
// -errno when it could not be.
int OpenInItsFolder(const fs::path& path, int flags, mode_t mode = 0) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return -errno;
  return OpenBeneath(dir.get(), path.filename().string(), flags | O_NONBLOCK | O_NOCTTY, mode);
}

// Why the open file `fd` is not one of Candil's own of at most `limit` bytes; empty when it is.
std::string WhyNotOwn(int fd, std::uint64_t limit) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return Tr("it is not a regular file");
  if (static_cast<std::uint64_t>(info.st_size) > limit) {
    return Fill(Tr("it is larger than {} bytes"), {std::to_string(limit)});
  }
  return {};
}

}  // namespace

OwnFileRead ReadOwnFile(const fs::path& path, std::uint64_t limit) {
  OwnFileRead read;
  const int opened = OpenInItsFolder(path, O_RDONLY);
  if (opened < 0) {
    if (opened != -ENOENT && opened != -ENOTDIR)
      read.refusal = Refused(path, WhyNotOpened(-opened));
    return read;
  }
  UniqueFd fd(opened);
  if (std::string why = WhyNotOwn(fd.get(), limit); !why.empty()) {
    read.refusal = Refused(path, why);
    return read;
  }
  // Read to one byte past the limit: a file that grows while it is read is refused too.
  // Read straight into a string of the file's size: a snapshot at the format's limits is
  // megabytes, and a string grown piece by piece copied it over and over.
  std::string bytes;
  struct stat info {};
  const std::size_t expected =
      ::fstat(fd.get(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      bytes.resize(std::max(filled + (1u << 16), std::min<std::size_t>(expected, limit) + 1));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read.refusal = Refused(path, std::strerror(errno));
      return read;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
    if (filled > limit) {
      read.refusal = Refused(path, Fill(Tr("it is larger than {} bytes"), {std::to_string(limit)}));
      return read;
    }
  }
  bytes.resize(filled);
  read.bytes = std::move(bytes);
  return read;
}

std::optional<std::string> RefusalToAppend(const fs::path& path, std::uint64_t limit) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const int opened = OpenInItsFolder(path, O_WRONLY | O_APPEND | O_CREAT, 0666);
  if (opened < 0) return Refused(path, WhyNotOpened(-opened));
  UniqueFd fd(opened);
  if (std::string why = WhyNotOwn(fd.get(), limit); !why.empty()) return Refused(path, why);
  return std::nullopt;
}

}  // namespace candil
