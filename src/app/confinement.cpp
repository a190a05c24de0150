#include "app/confinement.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "console/cp437.h"
#include "core/game_source.h"
#include "core/installed_place.h"
#include "core/open_beneath.h"
#include "core/own_messages.h"
#include "script/command_launcher.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kReadRights =
    LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_EXECUTE;
// Everything a folder of saves needs: files and folders made, replaced and removed;
// never a device, a FIFO, a socket or a link.
constexpr std::uint64_t kWriteRights =
    kReadRights | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
    LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG;
constexpr std::uint64_t kHandledRights =
    kWriteRights | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_SOCK |
    LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;

bool AddRule(int ruleset, const fs::path& path, std::uint64_t rights) {
  UniqueFd fd(::open(path.c_str(), O_PATH | O_CLOEXEC));
  if (!fd.valid()) return false;
  // A file's own rule may hold only what a file can be given.
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    rights &=
        LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_EXECUTE;
  }
  landlock_path_beneath_attr rule{};
  rule.allowed_access = rights;
  rule.parent_fd = fd.get();
  return ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
}

bool ApplyLandlock(const ConfinementPlan& plan) {
  std::uint64_t handled = kHandledRights;
  // Renames between folders of saves; without it (the first interface) they stay within one.
  if (LandlockVersion() >= 2) handled |= LANDLOCK_ACCESS_FS_REFER;
  landlock_ruleset_attr attr{};
  attr.handled_access_fs = handled;
  UniqueFd ruleset(static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0)));
  if (!ruleset.valid()) return false;
  for (const fs::path& path : plan.read_beneath) AddRule(ruleset.get(), path, kReadRights);
  const std::uint64_t write = kWriteRights | (handled & LANDLOCK_ACCESS_FS_REFER);
  for (const fs::path& path : plan.write_beneath) AddRule(ruleset.get(), path, write);
  for (const fs::path& path : plan.write_files) {
    AddRule(ruleset.get(), path, LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_WRITE_FILE);
  }
  for (const fs::path& path : plan.remove_empty_beneath) {
    AddRule(ruleset.get(), path, LANDLOCK_ACCESS_FS_REMOVE_DIR);
  }
  return ::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) == 0;
}

bool ApplySeccomp() {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
  if (filter == nullptr) return false;
  // Refused with EPERM rather than killed: a library that tries one of these meets an
  // error it reports, and the player's game goes on.
  bool ok = true;
  for (int call : {SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(socket), SCMP_SYS(truncate)}) {
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0) == 0;
  }
  ok = ok && seccomp_load(filter) == 0;
  seccomp_release(filter);
  return ok;
}

// --- The launcher ------------------------------------------------------------------

constexpr std::int32_t kRefused = INT32_MIN;

// The text of every script file of the game (".i" in any case, beneath its folder), as
// UTF-8: a line CARGAx may run is one of these holds. Not base.i at the top, the world's
// tables, which no script runs a line of: at the format's limits it is most of the
// game's bytes, and reading it here cost more than the rest of the start.
std::vector<std::string> ScriptTexts(const fs::path& game_folder) {
  std::vector<std::string> texts;
  std::error_code ec;
  fs::recursive_directory_iterator it(game_folder, fs::directory_options::skip_permission_denied,
                                      ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it.depth() > 4) it.disable_recursion_pending();
    const fs::path& path = it->path();
    if (!SameDosName(path.extension().string(), ".i") || !it->is_regular_file(ec)) continue;
    if (it.depth() == 0 && SameDosName(path.filename().string(), "base.i")) continue;
    if (it->file_size(ec) > (16u << 20)) continue;
    std::ifstream in(path, std::ios::binary);
    texts.push_back(Cp437ToUtf8(std::string(std::istreambuf_iterator<char>(in), {})));
  }
  return texts;
}

[[noreturn]] void ServeLaunches(int socket_fd, const std::vector<std::string>& scripts) {
  std::vector<char> request(1 << 16);
  for (;;) {
    const ssize_t got = ::recv(socket_fd, request.data(), request.size(), 0);
    if (got <= 0) std::_Exit(0);  // the game has ended
    // keep_stdin, the folder, a zero byte, the line.
    const std::string message(request.data(), static_cast<std::size_t>(got));
    const std::size_t zero = message.find('\0', 1);
    std::int32_t status = kRefused;
    if (zero != std::string::npos) {
      const std::string folder = message.substr(1, zero - 1);
      const std::string line = message.substr(zero + 1);
      bool known = false;
      for (const std::string& text : scripts) known = known || text.find(line) != std::string::npos;
      if (known) {
        try {
          status = RunCommandInFolder(line, folder, message[0] != 0);
        } catch (...) {
          status = 127;
        }
      }
    }
    if (::send(socket_fd, &status, sizeof status, MSG_NOSIGNAL) != sizeof status) std::_Exit(0);
  }
}

}  // namespace

int LandlockVersion() {
  const long version =
      ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  return version > 0 ? static_cast<int>(version) : 0;
}

std::string ConfinementInForce() {
  const int version = LandlockVersion();
  if (version == 0) return "Confinement: seccomp (this kernel has no Landlock)";
  return "Confinement: Landlock (interface " + std::to_string(version) + ") and seccomp";
}

ConfinementPlan SystemPlan() {
  ConfinementPlan plan;
  plan.read_beneath = {"/usr", "/etc"};
  // Where a binary run from its build tree finds its catalogues and known releases.
  for (const fs::path& own :
       {OwnMessagesFolder(), InstalledOrBuildFolder(kKnownFromBinary, kKnownInBuildTree)}) {
    if (!own.empty()) plan.read_beneath.push_back(own);
  }
#ifdef __SANITIZE_ADDRESS__
  // The leak checker reads the process's own maps at the end, and its suppressions.
  plan.read_beneath.push_back("/proc");
  for (const char* variable : {"LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* value = std::getenv(variable);
    const std::string options = value != nullptr ? value : "";
    for (std::size_t at = options.find("suppressions="); at != std::string::npos;
         at = options.find("suppressions=", at + 1)) {
      const std::size_t from = at + std::string_view("suppressions=").size();
      plan.read_beneath.push_back(options.substr(from, options.find(':', from) - from));
    }
  }
#endif
  return plan;
}

bool ConfineProcess(const ConfinementPlan& plan) {
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  const bool landlock = LandlockVersion() > 0 && ApplyLandlock(plan);
  const bool seccomp = ApplySeccomp();
#ifdef CANDIL_TEST_HOOKS
  // A planted fault: what a hijacked process could open with the raw system call.
  if (const char* probe = std::getenv("CANDIL_TEST_RAW_OPEN")) {
    const long fd = ::syscall(SYS_openat, AT_FDCWD, probe, O_RDONLY | O_CLOEXEC);
    std::cerr << "candil: test: raw open of " << probe << ": "
              << (fd >= 0 ? "opened" : std::strerror(errno)) << "\n";
    if (fd >= 0) ::close(static_cast<int>(fd));
  }
#endif
  return landlock || seccomp;
}

void StartCommandLauncher(const fs::path& game_folder) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return;
  const std::vector<std::string> scripts = ScriptTexts(game_folder);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pair[0]);
    ::close(pair[1]);
    return;
  }
  if (child == 0) {
    ::close(pair[0]);
    ServeLaunches(pair[1], scripts);
  }
  ::close(pair[1]);
  const int socket_fd = pair[0];
  SetCommandLauncher([socket_fd](const std::string& line, const std::string& folder,
                                 bool keep_stdin) -> std::optional<int> {
    std::string message(1, keep_stdin ? '\1' : '\0');
    message += folder;
    message += '\0';
    message += line;
    std::int32_t status = kRefused;
    if (::send(socket_fd, message.data(), message.size(), MSG_NOSIGNAL) < 0 ||
        ::recv(socket_fd, &status, sizeof status, 0) != sizeof status || status == kRefused) {
      return std::nullopt;
    }
    return status;
  });
}

}  // namespace candil
