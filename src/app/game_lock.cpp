#include "app/game_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <iostream>
#include <system_error>

#include "core/own_messages.h"

namespace candil {

GameLock GameLock::Take(const std::filesystem::path& player_folder) {
  GameLock lock;
  if (player_folder.empty()) return lock;
  std::error_code ec;
  std::filesystem::create_directories(player_folder, ec);
  const UniqueFd folder(::open(player_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return lock;
  // Read-only and not waiting: a lock file that some other program turned into a FIFO
  // must not hold the start, and the lock itself changes no byte of the folder.
  UniqueFd fd(
      OpenBeneath(folder.get(), kLockFileName, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0644));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return lock;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
    lock.fd_ = std::move(fd);
    lock.state_ = State::kHeld;
  } else if (errno == EWOULDBLOCK) {
    lock.state_ = State::kBusy;
  }
  return lock;
}

bool PlayWithoutKeeping(Frontend& frontend, Screen& screen) {
  if (!frontend.Interactive()) {
    std::cerr << "candil: "
              << Tr("Another Candil is playing this game: this run keeps nothing (no autosave, no "
                    "transcript, and what the game saves is gone at the end).")
              << "\n";
    return true;
  }
  return frontend.Confirm(
      screen,
      Tr("Another Candil is playing this game. Play it here all the same, keeping nothing "
         "(no autosave, no transcript, and what the game saves is gone at the end)? (y/n)"));
}

}  // namespace candil
