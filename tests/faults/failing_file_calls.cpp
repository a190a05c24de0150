/*
 * Stands in for the C library's file functions, so that a test can make one chosen call fail. All
 * of them draw on one counter, so the number armed picks a call by its place in the whole run,
 * whatever its kind. Apart from close, a failing call returns before the kernel is reached and
 * changes nothing on disk.
 */
#include "faults/failing_file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>

namespace candil::testing {
namespace {

std::atomic<bool> armed{false};
std::atomic<long> counted{0};
std::atomic<long> fail_at_count{0};

// Whether this call is the one to fail; errno is then EIO.
bool FailsNow() {
  if (!armed.load(std::memory_order_relaxed)) return false;
  // Counting goes on after the failure, so calls made while recovering from it go through and are
  // in the total.
  if (counted.fetch_add(1) + 1 != fail_at_count.load()) return false;
  errno = EIO;
  return true;
}

}  // namespace

void ArmFileCallFailure(long fail_at) {
  counted = 0;
  fail_at_count = fail_at;
  armed = true;
}

long DisarmFileCallFailure() {
  armed = false;
  return counted.load();
}

}  // namespace candil::testing

using candil::testing::FailsNow;

// The kernel's own calls behind each: the library's would come back here.
extern "C" {

int open(const char* path, int flags, ...) {
  va_list mode;
  va_start(mode, flags);
  const mode_t given = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(mode, mode_t) : 0;
  va_end(mode);
  if (FailsNow()) return -1;
  // AT_FDCWD resolves a relative path against the working directory, as open does.
  return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, given));
}

int openat(int folder, const char* path, int flags, ...) {
  va_list mode;
  va_start(mode, flags);
  const mode_t given = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(mode, mode_t) : 0;
  va_end(mode);
  if (FailsNow()) return -1;
  return static_cast<int>(::syscall(SYS_openat, folder, path, flags, given));
}

ssize_t read(int fd, void* buffer, size_t size) {
  if (FailsNow()) return -1;
  // On a real error syscall itself sets errno and returns -1, so callers see it as usual.
  return ::syscall(SYS_read, fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  if (FailsNow()) return -1;
  return ::syscall(SYS_write, fd, buffer, size);
}

int fsync(int fd) {
  if (FailsNow()) return -1;
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

int fdatasync(int fd) {
  if (FailsNow()) return -1;
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

int rename(const char* from, const char* to) {
  if (FailsNow()) return -1;
  return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

int renameat(int from_folder, const char* from, int to_folder, const char* to) {
  if (FailsNow()) return -1;
  return static_cast<int>(::syscall(SYS_renameat, from_folder, from, to_folder, to));
}

// A close that fails has closed all the same, as the kernel's does.
int close(int fd) {
  const bool fails = FailsNow();
  const long closed = ::syscall(SYS_close, fd);
  if (fails) {
    // FailsNow set this already, but the system call in between may have changed errno.
    errno = EIO;
    return -1;
  }
  return static_cast<int>(closed);
}

}  // extern "C"
