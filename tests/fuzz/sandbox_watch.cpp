/*
 * Defines functions with the C library's own names, so that a file call or program start can be
 * judged before, and for most opens also after, the real function runs. A wrapper hands its path
 * to CheckPath, which has Landing work out the place the kernel would reach and compares that text
 * with the watched folder; program starts go to CheckStart, which asks no more than whether a
 * watch is active. The real function is then fetched through CANDIL_REAL, which also keeps the
 * watch's own lookups from re-entering the wrappers. The watch state is per thread, while the
 * artifact folder is shared by the process and is set from LLVMFuzzerInitialize.
 */
#include "sandbox_watch.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace candil::fuzz {
namespace {

// The watched folder of this thread, with every link resolved; nullptr: no watch.
thread_local std::string* watched = nullptr;
// Inside the watch's own work: the calls it makes itself pass unwatched.
thread_local int busy = 0;

// The next definition of `name` after this binary's: the C library's (or a sanitizer's,
// which then calls the C library's).
template <typename Function>
Function* NextDefinition(const char* name) {
  // RTLD_NEXT skips the object this code is linked into; a plain lookup could return the wrapper
  // itself and recurse without end.
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}
// Each expansion is a lambda of its own with its own static, so the lookup for a name is done once
// per place of use. decltype(::name) gives the pointer the declared type, so arguments are checked
// as in a direct call.
#define CANDIL_REAL(name)                                                            \
  ([] {                                                                              \
    static auto* const real = candil::fuzz::NextDefinition<decltype(::name)>(#name); \
    return real;                                                                     \
  }())

// Marks a stretch of the watch's own work. It is a count and not a flag, so an inner guard that
// ends does not switch watching back on for the outer one; a copy would count down without having
// counted up, hence no copies.
class Busy {
 public:
  Busy() { ++busy; }
  ~Busy() { --busy; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

// Both variables are thread-local, so a watch on one thread leaves the calls of other threads
// unjudged.
bool Watching() { return watched != nullptr && busy == 0; }

// Needs an active watch, since the message reads the watched folder. The message must therefore be
// printed before the folder is deleted.
[[noreturn]] void Fault(const std::string& what) {
  std::fprintf(stderr, "\nsandbox watch: %s (the game folder is %s)\n", what.c_str(),
               watched->c_str());
  std::fflush(stderr);
  // The fuzzer's crash handler writes the input out on this thread.
  delete watched;
  // With no watch set, Watching() is false, so the files opened by the crash handler that abort()
  // triggers do not fault in turn.
  watched = nullptr;
  std::abort();
}

// Where the fuzzer writes the input of a fault (its -artifact_prefix): a fault found
// by a sanitizer inside a watched run is written out there while the watch still runs.
std::string* artifact_folder = nullptr;

// Accepts a file directly in the artifact folder whose name starts with a known kind. With the
// folder "/out/", "/out/crash-12" passes, while "/out/sub/crash-12" and "/out/notes" do not.
bool IsArtifact(const std::string& path) {
  if (artifact_folder == nullptr ||
      path.compare(0, artifact_folder->size(), *artifact_folder) != 0) {
    return false;
  }
  const std::string name = path.substr(artifact_folder->size());
  if (name.find('/') != std::string::npos) return false;
  for (const char* kind : {"crash-", "leak-", "timeout-", "oom-", "slow-unit-"}) {
    if (name.rfind(kind, 0) == 0) return true;
  }
  return false;
}

std::string Quoted(const char* path) { return path ? "\"" + std::string(path) + "\"" : "NULL"; }

// The folder a descriptor stands for, as the kernel names it.
std::string PathOfDescriptor(int fd) {
  char buffer[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  // readlink writes no terminating zero, so the string is built from the returned size.
  const ssize_t size = CANDIL_REAL(readlink)(link.c_str(), buffer, sizeof buffer - 1);
  // An empty result means the name is unknown; CheckOpened then has nothing to compare and lets
  // the descriptor pass.
  if (size <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(size));
}

// Falls back to "/" when the working folder cannot be read, so a relative path is then resolved
// from the root.
std::string WorkingFolder() {
  char buffer[PATH_MAX];
  return CANDIL_REAL(getcwd)(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

// Takes an absolute path: "/tmp/a" becomes "/tmp", and "/tmp" becomes "/". The root stays as it
// is, just as ".." at the root does for the kernel.
void DropLastPart(std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  path.erase(slash == 0 || slash == std::string::npos ? 1 : slash);
}

// Where a call on `path` (relative to `dirfd`) lands: links are followed as the kernel
// would follow them (the last part only when `follow_last`); at the first part that
// does not exist the call can go no further, so that part is where it lands.
std::string Landing(int dirfd, const char* path, bool follow_last) {
  std::string start = path;
  // An absolute path ignores dirfd. An empty path stands for the base itself, which fits the *at
  // calls that act on the descriptor when given AT_EMPTY_PATH.
  if (start.empty() || start[0] != '/') {
    const std::string base = dirfd == AT_FDCWD ? WorkingFolder() : PathOfDescriptor(dirfd);
    start = start.empty() ? base : base + "/" + start;
  }
  std::deque<std::string> parts;
  // Splits on slashes, drops empty pieces (so "a//b" gives two parts) and puts the pieces before
  // those still waiting. If "a" in "a/b" is a link to "x/y", the queue becomes x, y, b.
  auto push_front_parts = [&parts](const std::string& text) {
    std::vector<std::string> split;
    std::size_t from = 0;
    while (from <= text.size()) {
      std::size_t to = text.find('/', from);
      if (to == std::string::npos) to = text.size();
      if (to > from) split.push_back(text.substr(from, to - from));
      from = to + 1;
    }
    parts.insert(parts.begin(), split.begin(), split.end());
  };
  push_front_parts(start);
  // Holds the part of the path already resolved: absolute, free of links, and without a closing
  // slash except for the root itself.
  std::string done = "/";
  int links_followed = 0;
  while (!parts.empty()) {
    const std::string part = parts.front();
    parts.pop_front();
    if (part == ".") continue;
    // Applied to the resolved prefix and not to the text of the path: after a link, ".." means the
    // parent of the link's target. Removing "name/.." from the text beforehand would give another
    // place.
    if (part == "..") {
      DropLastPart(done);
      continue;
    }
    std::string candidate = done;
    if (done != "/") candidate += '/';
    candidate += part;
    // Returns before looking at the disk, so a call that acts on the entry itself is judged by
    // where the entry lies, whether it is missing, a file or a link pointing elsewhere.
    if (parts.empty() && !follow_last) return candidate;
    struct stat info {};
    // The parts still waiting are dropped, ".." included: with no "none" in "/g", the path
    // "/g/none/../../etc" lands on "/g/none".
    if (CANDIL_REAL(lstat)(candidate.c_str(), &info) != 0) return candidate;
    if (S_ISLNK(info.st_mode)) {
      char target[PATH_MAX];
      const ssize_t size = CANDIL_REAL(readlink)(candidate.c_str(), target, sizeof target - 1);
      // Forty links are followed and the next one is returned as the landing, which ends a cycle
      // of links; Linux gives up with ELOOP at the same count.
      if (size <= 0 || ++links_followed > 40) return candidate;
      const std::string link(target, static_cast<std::size_t>(size));
      // A relative target starts from the folder that holds the link, which is what the prefix
      // still names here; an absolute one starts again from the root.
      if (link[0] == '/') done = "/";
      push_front_parts(link);
      continue;
    }
    done = candidate;
    if (!S_ISDIR(info.st_mode) && !parts.empty()) return done;  // "file/more": ENOTDIR
  }
  return done;
}

// Compares text, so both sides must have their links resolved. The slash test keeps out neighbours
// that share a prefix: for "/tmp/juego", "/tmp/juego/a" is inside and "/tmp/juego2" is not.
bool Inside(const std::string& path) {
  const std::string& root = *watched;
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

// The folders that hold the game folder ("/", "/tmp", ...): finding the folder's own
// place (realpath, or the C++ library's canonical) looks at each of them. Nothing of
// them is read or changed by such a look.
bool HoldsTheFolder(const std::string& path) {
  const std::string& root = *watched;
  // The root needs its own case, because the test below expects a slash right after the prefix,
  // and in "/tmp/juego" the character after "/" is "t".
  if (path == "/") return true;
  return root.size() > path.size() && root.compare(0, path.size(), path) == 0 &&
         root[path.size()] == '/';
}

enum Use { kUse, kLook };  // kLook: only the entry's metadata (stat, access, readlink)

// Runs before the real call, so a call that would leave the folder is stopped before it has any
// effect. A null path is not judged and goes on to the real function. The default use is the
// strict one; kLook additionally admits the folders above.
void CheckPath(const char* call, int dirfd, const char* path, bool follow_last, Use use = kUse) {
  if (!Watching() || path == nullptr) return;
  // Must come after the Watching() test, which would otherwise be false. It lasts to the end of
  // the function, so building the message and printing it are covered too.
  Busy busy_now;
  const std::string landing = Landing(dirfd, path, follow_last);
  if (!Inside(landing) && !(use == kLook && HoldsTheFolder(landing)) && !IsArtifact(landing)) {
    Fault(std::string(call) + "(" + Quoted(path) + ") reaches " + landing +
          ", outside the game folder");
  }
}

// What an open really gave: the kernel's name for the descriptor.
void CheckOpened(const char* call, const char* path, int fd) {
  // A failed open returns here before any further system call, so the caller still sees the errno
  // of that open. For a successful one, this catches a path that changed between CheckPath and the
  // open.
  if (!Watching() || fd < 0) return;
  Busy busy_now;
  const std::string opened = PathOfDescriptor(fd);
  if (!opened.empty() && !Inside(opened) && !IsArtifact(opened)) {
    Fault(std::string(call) + "(" + Quoted(path) + ") opened " + opened +
          ", outside the game folder");
  }
}

// No program is acceptable during a watch, so the name serves the message alone. While a watch is
// active this does not return; otherwise it does nothing and the wrapper goes on.
void CheckStart(const char* call, const char* program) {
  if (!Watching()) return;
  Busy busy_now;
  Fault(std::string(call) + "(" + Quoted(program) + "): a program start while a game plays");
}

bool FollowsOnOpen(int flags) {
  // O_CREAT | O_EXCL never follows a link in the last place: it fails with EEXIST.
  return (flags & O_NOFOLLOW) == 0 && !((flags & O_CREAT) && (flags & O_EXCL));
}

// Callers pass a mode only with these flags, and reading an argument that was not passed is
// undefined. O_TMPFILE shares a bit with O_DIRECTORY, so the whole mask is compared; a plain
// folder open must not match.
mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

// Reads up to and including the null that ends the list, which leaves `args` at whatever follows
// it; execle depends on this to find its environment.
std::vector<char*> ArgumentsAfter(const char* first, va_list args) {
  std::vector<char*> argv{const_cast<char*>(first)};
  while (char* arg = va_arg(args, char*)) argv.push_back(arg);
  // The loop stops at the null without storing it, and the exec calls need it as the end of the
  // array.
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

void SandboxWatch::AllowArtifactsFrom(int argc, char** argv) {
  constexpr std::string_view kOption = "-artifact_prefix=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kOption.size()) != kOption) continue;
    std::string prefix(arg.substr(kOption.size()));
    const std::size_t slash = prefix.find_last_of('/');
    // "out/" gives the folder "out/", and a prefix with no slash means the current folder.
    std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
    char resolved[PATH_MAX];
    // A folder that does not resolve is skipped and leaves an earlier setting in place; among
    // options that resolve, the last one wins.
    if (::realpath(folder.c_str(), resolved) == nullptr) continue;
    delete artifact_folder;
    // IsArtifact relies on the closing slash: without it "/out" would also match "/outer", and the
    // file name would begin with a slash.
    artifact_folder = new std::string(std::string(resolved) + "/");
  }
}

SandboxWatch::SandboxWatch(const std::filesystem::path& folder) {
  char resolved[PATH_MAX];
  // Landing yields resolved paths, so the folder must be resolved as well for the text comparison
  // to hold. Failure aborts, since going on would mean a run with no watch.
  if (::realpath(folder.c_str(), resolved) == nullptr) {
    std::fprintf(stderr, "sandbox watch: %s cannot be resolved\n", folder.c_str());
    std::abort();
  }
  // Set last: from here on, this thread's calls are judged.
  watched = new std::string(resolved);
}

// Must run on the thread that created the watch, because it clears that thread's own pointer.
SandboxWatch::~SandboxWatch() {
  delete watched;
  watched = nullptr;
}

}  // namespace candil::fuzz

// libFuzzer calls this once before the first input, so the artifact folder is known before a watch
// can fault.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  candil::fuzz::SandboxWatch::AllowArtifactsFrom(*argc, *argv);
  return 0;
}

// --- The interposed calls ---------------------------------------------------------------
// Same names and types as the C library's, so that the code under test (and the C++
// library's filesystem and streams) call these first.

using candil::fuzz::ArgumentsAfter;
using candil::fuzz::CheckOpened;
using candil::fuzz::CheckPath;
using candil::fuzz::CheckStart;
using candil::fuzz::FollowsOnOpen;
using candil::fuzz::kLook;
using candil::fuzz::ModeOf;

extern "C" {

// The pattern of the opens with flags: read the optional mode, judge the path, open, then judge
// the descriptor. The mode is handed on in each case; it is zero, and ignored by the real call,
// when nothing is created.
int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  CheckPath("open", AT_FDCWD, path, FollowsOnOpen(flags));
  const int fd = CANDIL_REAL(open)(path, flags, mode);
  CheckOpened("open", path, fd);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  CheckPath("open64", AT_FDCWD, path, FollowsOnOpen(flags));
  const int fd = CANDIL_REAL(open64)(path, flags, mode);
  CheckOpened("open64", path, fd);
  return fd;
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  CheckPath("openat", dirfd, path, FollowsOnOpen(flags));
  const int fd = CANDIL_REAL(openat)(dirfd, path, flags, mode);
  CheckOpened("openat", path, fd);
  return fd;
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  CheckPath("openat64", dirfd, path, FollowsOnOpen(flags));
  const int fd = CANDIL_REAL(openat64)(dirfd, path, flags, mode);
  CheckOpened("openat64", path, fd);
  return fd;
}

// creat truncates or creates through a link in the last place, so the link's target is judged.
int creat(const char* path, mode_t mode) {
  CheckPath("creat", AT_FDCWD, path, true);
  const int fd = CANDIL_REAL(creat)(path, mode);
  CheckOpened("creat", path, fd);
  return fd;
}

FILE* fopen(const char* path, const char* mode) {
  CheckPath("fopen", AT_FDCWD, path, true);
  FILE* file = CANDIL_REAL(fopen)(path, mode);
  // A stream that failed to open has no descriptor to ask about.
  if (file) CheckOpened("fopen", path, fileno(file));
  return file;
}

FILE* fopen64(const char* path, const char* mode) {
  CheckPath("fopen64", AT_FDCWD, path, true);
  FILE* file = CANDIL_REAL(fopen64)(path, mode);
  if (file) CheckOpened("fopen64", path, fileno(file));
  return file;
}

// A null path, which asks only for another mode on the same stream, passes CheckPath unjudged.
FILE* freopen(const char* path, const char* mode, FILE* stream) {
  CheckPath("freopen", AT_FDCWD, path, true);
  return CANDIL_REAL(freopen)(path, mode, stream);
}

// Listing counts as use and not as a look: stat on the folder above is allowed, while reading its
// entries is a fault.
DIR* opendir(const char* path) {
  CheckPath("opendir", AT_FDCWD, path, true);
  return CANDIL_REAL(opendir)(path);
}

int stat(const char* path, struct stat* info) noexcept {
  CheckPath("stat", AT_FDCWD, path, true, kLook);
  return CANDIL_REAL(stat)(path, info);
}

// The link itself is looked at, so a link inside the folder may be examined even when it points
// outside; stat on the same link would fault.
int lstat(const char* path, struct stat* info) noexcept {
  CheckPath("lstat", AT_FDCWD, path, false, kLook);
  return CANDIL_REAL(lstat)(path, info);
}

int stat64(const char* path, struct stat64* info) noexcept {
  CheckPath("stat64", AT_FDCWD, path, true, kLook);
  return CANDIL_REAL(stat64)(path, info);
}

int lstat64(const char* path, struct stat64* info) noexcept {
  CheckPath("lstat64", AT_FDCWD, path, false, kLook);
  return CANDIL_REAL(lstat64)(path, info);
}

int fstatat(int dirfd, const char* path, struct stat* info, int flags) noexcept {
  // Following is the default here, and the flag switches it off.
  CheckPath("fstatat", dirfd, path, (flags & AT_SYMLINK_NOFOLLOW) == 0, kLook);
  return CANDIL_REAL(fstatat)(dirfd, path, info, flags);
}

int fstatat64(int dirfd, const char* path, struct stat64* info, int flags) noexcept {
  CheckPath("fstatat64", dirfd, path, (flags & AT_SYMLINK_NOFOLLOW) == 0, kLook);
  return CANDIL_REAL(fstatat64)(dirfd, path, info, flags);
}

int statx(int dirfd, const char* path, int flags, unsigned mask, struct statx* info) noexcept {
  CheckPath("statx", dirfd, path, (flags & AT_SYMLINK_NOFOLLOW) == 0, kLook);
  return CANDIL_REAL(statx)(dirfd, path, flags, mask, info);
}

int statvfs(const char* path, struct statvfs* info) noexcept {
  CheckPath("statvfs", AT_FDCWD, path, true, kLook);
  return CANDIL_REAL(statvfs)(path, info);
}

int statfs(const char* path, struct statfs* info) noexcept {
  CheckPath("statfs", AT_FDCWD, path, true, kLook);
  return CANDIL_REAL(statfs)(path, info);
}

int access(const char* path, int mode) noexcept {
  CheckPath("access", AT_FDCWD, path, true, kLook);
  return CANDIL_REAL(access)(path, mode);
}

int faccessat(int dirfd, const char* path, int mode, int flags) noexcept {
  CheckPath("faccessat", dirfd, path, (flags & AT_SYMLINK_NOFOLLOW) == 0, kLook);
  return CANDIL_REAL(faccessat)(dirfd, path, mode, flags);
}

// The last part is not followed, as mkdir fails on an existing link. Since this is a use, mkdir on
// a folder above the watched one faults even if that folder already exists.
int mkdir(const char* path, mode_t mode) noexcept {
  CheckPath("mkdir", AT_FDCWD, path, false);
  return CANDIL_REAL(mkdir)(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) noexcept {
  CheckPath("mkdirat", dirfd, path, false);
  return CANDIL_REAL(mkdirat)(dirfd, path, mode);
}

int rmdir(const char* path) noexcept {
  CheckPath("rmdir", AT_FDCWD, path, false);
  return CANDIL_REAL(rmdir)(path);
}

// Removes the entry and never its target, so a link that points outside may be deleted.
int unlink(const char* path) noexcept {
  CheckPath("unlink", AT_FDCWD, path, false);
  return CANDIL_REAL(unlink)(path);
}

int unlinkat(int dirfd, const char* path, int flags) noexcept {
  CheckPath("unlinkat", dirfd, path, false);
  return CANDIL_REAL(unlinkat)(dirfd, path, flags);
}

int remove(const char* path) noexcept {
  CheckPath("remove", AT_FDCWD, path, false);
  return CANDIL_REAL(remove)(path);
}

// Both ends are judged before anything moves, so neither bringing a file in nor taking one out
// gets through.
int rename(const char* from, const char* to) noexcept {
  CheckPath("rename", AT_FDCWD, from, false);
  CheckPath("rename", AT_FDCWD, to, false);
  return CANDIL_REAL(rename)(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) noexcept {
  CheckPath("renameat", from_dir, from, false);
  CheckPath("renameat", to_dir, to, false);
  return CANDIL_REAL(renameat)(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) noexcept {
  CheckPath("renameat2", from_dir, from, false);
  CheckPath("renameat2", to_dir, to, false);
  return CANDIL_REAL(renameat2)(from_dir, from, to_dir, to, flags);
}

int link(const char* from, const char* to) noexcept {
  CheckPath("link", AT_FDCWD, from, false);
  CheckPath("link", AT_FDCWD, to, false);
  return CANDIL_REAL(link)(from, to);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) noexcept {
  // The flag has the opposite sense to AT_SYMLINK_NOFOLLOW: linkat links to the link itself unless
  // asked to follow.
  CheckPath("linkat", from_dir, from, (flags & AT_SYMLINK_FOLLOW) != 0);
  CheckPath("linkat", to_dir, to, false);
  return CANDIL_REAL(linkat)(from_dir, from, to_dir, to, flags);
}

// Only the place of the new link is judged. The target is just text at this point; a later call
// that goes through the link is judged by where it leads.
int symlink(const char* target, const char* path) noexcept {
  CheckPath("symlink", AT_FDCWD, path, false);
  return CANDIL_REAL(symlink)(target, path);
}

int symlinkat(const char* target, int dirfd, const char* path) noexcept {
  CheckPath("symlinkat", dirfd, path, false);
  return CANDIL_REAL(symlinkat)(target, dirfd, path);
}

// Landing calls the real readlink directly, so resolving the path here does not come back into
// this wrapper.
ssize_t readlink(const char* path, char* buffer, size_t size) noexcept {
  CheckPath("readlink", AT_FDCWD, path, false, kLook);
  return CANDIL_REAL(readlink)(path, buffer, size);
}

ssize_t readlinkat(int dirfd, const char* path, char* buffer, size_t size) noexcept {
  CheckPath("readlinkat", dirfd, path, false, kLook);
  return CANDIL_REAL(readlinkat)(dirfd, path, buffer, size);
}

int truncate(const char* path, off_t length) noexcept {
  CheckPath("truncate", AT_FDCWD, path, true);
  return CANDIL_REAL(truncate)(path, length);
}

int chmod(const char* path, mode_t mode) noexcept {
  CheckPath("chmod", AT_FDCWD, path, true);
  return CANDIL_REAL(chmod)(path, mode);
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags) noexcept {
  CheckPath("fchmodat", dirfd, path, (flags & AT_SYMLINK_NOFOLLOW) == 0);
  return CANDIL_REAL(fchmodat)(dirfd, path, mode, flags);
}

int chown(const char* path, uid_t owner, gid_t group) noexcept {
  CheckPath("chown", AT_FDCWD, path, true);
  return CANDIL_REAL(chown)(path, owner, group);
}

int lchown(const char* path, uid_t owner, gid_t group) noexcept {
  CheckPath("lchown", AT_FDCWD, path, false);
  return CANDIL_REAL(lchown)(path, owner, group);
}

int fchownat(int dirfd, const char* path, uid_t owner, gid_t group, int flags) noexcept {
  CheckPath("fchownat", dirfd, path, (flags & AT_SYMLINK_NOFOLLOW) == 0);
  return CANDIL_REAL(fchownat)(dirfd, path, owner, group, flags);
}

int utimensat(int dirfd, const char* path, const struct timespec times[2], int flags) noexcept {
  CheckPath("utimensat", dirfd, path, (flags & AT_SYMLINK_NOFOLLOW) == 0);
  return CANDIL_REAL(utimensat)(dirfd, path, times, flags);
}

int utimes(const char* path, const struct timeval times[2]) noexcept {
  CheckPath("utimes", AT_FDCWD, path, true);
  return CANDIL_REAL(utimes)(path, times);
}

char* realpath(const char* path, char* resolved) noexcept {
  CheckPath("realpath", AT_FDCWD, path, true, kLook);
  return CANDIL_REAL(realpath)(path, resolved);
}

// A strict use, so the working folder cannot be moved out during a watch; relative paths are
// resolved from it.
int chdir(const char* path) noexcept {
  CheckPath("chdir", AT_FDCWD, path, true);
  return CANDIL_REAL(chdir)(path);
}

int mknod(const char* path, mode_t mode, dev_t device) noexcept {
  CheckPath("mknod", AT_FDCWD, path, false);
  return CANDIL_REAL(mknod)(path, mode, device);
}

int mkfifo(const char* path, mode_t mode) noexcept {
  CheckPath("mkfifo", AT_FDCWD, path, false);
  return CANDIL_REAL(mkfifo)(path, mode);
}

// A files layer may reach the kernel's openat2 only through syscall(): RESOLVE_BENEATH
// and RESOLVE_IN_ROOT are the kernel's own guarantee, so only the result is checked.
long syscall(long number, ...) noexcept {
  // The caller passes only as many arguments as its call takes. The first five after
  // the number come in registers and can always be read; a sixth is on the caller's
  // stack, read only for the calls known to take six.
  va_list args;
  va_start(args, number);
  // Starts at zero, so for calls not listed below the sixth value handed on is 0 and not something
  // read from the stack.
  long a[6] = {};
  for (int i = 0; i < 5; ++i) a[i] = va_arg(args, long);
  switch (number) {
    case SYS_futex:
    case SYS_mmap:
    case SYS_splice:
    case SYS_copy_file_range:
    case SYS_pselect6:
    case SYS_sendto:
    case SYS_recvfrom:
      a[5] = va_arg(args, long);
      break;
    default:
      break;
  }
  va_end(args);
  switch (number) {
    case SYS_openat2: {
      const auto* how = reinterpret_cast<const struct open_how*>(a[2]);
      const auto* path = reinterpret_cast<const char*>(a[1]);
      // With RESOLVE_IN_ROOT, "/x" means "x" under dirfd, whereas Landing would start at the real
      // root and misjudge it. A null `how` is passed on for the kernel to answer.
      if (how && (how->resolve & (RESOLVE_BENEATH | RESOLVE_IN_ROOT)) == 0) {
        CheckPath("openat2", static_cast<int>(a[0]), path,
                  FollowsOnOpen(static_cast<int>(how->flags)) &&
                      (how->resolve & RESOLVE_NO_SYMLINKS) == 0);
      }
      const long fd = CANDIL_REAL(syscall)(number, a[0], a[1], a[2], a[3], a[4], a[5]);
      // Done whatever the resolve flags are, so an open confined to a dirfd that itself lies
      // outside the folder is still caught.
      CheckOpened("openat2", path, static_cast<int>(fd));
      return fd;
    }
    case SYS_execve:
    case SYS_execveat:
    case SYS_fork:
    case SYS_vfork:
      // The raw arguments are not decoded for a program name, so the message shows NULL.
      CheckStart("syscall", nullptr);
      break;
    default:
      break;
  }
  return CANDIL_REAL(syscall)(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

// --- Program starts ---------------------------------------------------------------------

int execve(const char* program, char* const argv[], char* const envp[]) noexcept {
  CheckStart("execve", program);
  return CANDIL_REAL(execve)(program, argv, envp);
}

int execv(const char* program, char* const argv[]) noexcept {
  CheckStart("execv", program);
  return CANDIL_REAL(execv)(program, argv);
}

int execvp(const char* program, char* const argv[]) noexcept {
  CheckStart("execvp", program);
  return CANDIL_REAL(execvp)(program, argv);
}

int execvpe(const char* program, char* const argv[], char* const envp[]) noexcept {
  CheckStart("execvpe", program);
  return CANDIL_REAL(execvpe)(program, argv, envp);
}

// A variable argument list cannot be passed on to another variadic function, so it is gathered
// into an array for execv. The array is released only if the exec fails and returns.
int execl(const char* program, const char* arg, ...) noexcept {
  CheckStart("execl", program);
  va_list args;
  va_start(args, arg);
  std::vector<char*> argv = ArgumentsAfter(arg, args);
  va_end(args);
  return CANDIL_REAL(execv)(program, argv.data());
}

int execlp(const char* program, const char* arg, ...) noexcept {
  CheckStart("execlp", program);
  va_list args;
  va_start(args, arg);
  std::vector<char*> argv = ArgumentsAfter(arg, args);
  va_end(args);
  // execvp keeps the search through PATH that execlp promises.
  return CANDIL_REAL(execvp)(program, argv.data());
}

int execle(const char* program, const char* arg, ...) noexcept {
  CheckStart("execle", program);
  va_list args;
  va_start(args, arg);
  std::vector<char*> argv = ArgumentsAfter(arg, args);
  // The environment comes after the null that ends the arguments, so it can be read only once
  // ArgumentsAfter has consumed that null.
  char* const* envp = va_arg(args, char* const*);
  va_end(args);
  return CANDIL_REAL(execve)(program, argv.data(), envp);
}

int fexecve(int fd, char* const argv[], char* const envp[]) noexcept {
  CheckStart("fexecve", nullptr);
  return CANDIL_REAL(fexecve)(fd, argv, envp);
}

int posix_spawn(pid_t* pid, const char* program, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  CheckStart("posix_spawn", program);
  return CANDIL_REAL(posix_spawn)(pid, program, actions, attributes, argv, envp);
}

int posix_spawnp(pid_t* pid, const char* program, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  CheckStart("posix_spawnp", program);
  return CANDIL_REAL(posix_spawnp)(pid, program, actions, attributes, argv, envp);
}

// Faults in the parent, before a child exists. A test that wants a watched child has to fork first
// and create the watch in the child.
pid_t fork() noexcept {
  CheckStart("fork", nullptr);
  return CANDIL_REAL(fork)();
}

// Faults during a watch even for a null command, which only asks whether a shell is available.
int system(const char* command) {
  CheckStart("system", command);
  return CANDIL_REAL(system)(command);
}

FILE* popen(const char* command, const char* mode) {
  CheckStart("popen", command);
  return CANDIL_REAL(popen)(command, mode);
}

}  // extern "C"
