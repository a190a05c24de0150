#include "app/library_choice.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include "app/no_game.h"
#include "console/screen.h"
#include "core/own_messages.h"
#include "picker/game_library.h"
#include "picker/game_picker.h"

namespace candil {

namespace {

// The player's Ctrl+C or Ctrl+\ in the terminal is for the game, which has it too; the
// picker waits on, as a shell does for the program it started.
class SignalsForTheChild {
 public:
  SignalsForTheChild() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &interrupt_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~SignalsForTheChild() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }
  SignalsForTheChild(const SignalsForTheChild&) = delete;
  SignalsForTheChild& operator=(const SignalsForTheChild&) = delete;
  // What the child starts with: the signals as the picker had them before.
  void RestoreInChild() const {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

std::size_t IndexOf(const std::vector<LibraryGame>& games,
                    const std::optional<std::filesystem::path>& game) {
  if (!game) return 0;
  const auto found = std::find_if(games.begin(), games.end(),
                                  [&](const LibraryGame& each) { return each.source == *game; });
  return found == games.end() ? 0 : static_cast<std::size_t>(found - games.begin());
}

}  // namespace

int PlayInChildProcess(const std::vector<std::string>& arguments,
                       const std::filesystem::path& game) {
  std::vector<std::string> words = arguments;
  // After "--", a name that begins with "-" is still the game's.
  if (std::find(words.begin() + 1, words.end(), "--") == words.end()) words.push_back("--");
  words.push_back(game.string());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const SignalsForTheChild signals;
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = ::fork();
  if (child < 0) {
    std::cerr << "candil: "
              << Fill(Tr("{}: cannot be started: {}"), {game.string(), std::strerror(errno)})
              << "\n";
    return 1;
  }
  if (child == 0) {
    signals.RestoreInChild();
    // The program itself, wherever it was started from and whatever it was called.
    ::execv("/proc/self/exe", argv.data());
    ::execvp(argv[0], argv.data());
    const std::string said =
        "candil: " + Fill(Tr("{}: cannot be started: {}"), {game.string(), std::strerror(errno)}) +
        "\n";
    (void)!::write(STDERR_FILENO, said.data(), said.size());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

int PlayFromLibrary(const Options& options, const std::vector<std::string>& arguments,
                    const FrontendMaker& make_frontend) {
  std::unique_ptr<Frontend> frontend = make_frontend();
  if (!frontend) return 2;
  // Plain text has no screen to choose on; nobody there has nobody to choose.
  if (frontend->capabilities().whole_lines != nullptr || !frontend->Interactive()) {
    return ReportNoGame(options.game_dir, std::cerr);
  }
  const PickerLook look =
      frontend->capabilities().pixels ? PickerLook::kPictures : PickerLook::kText;
  std::optional<std::filesystem::path> last_game;
  int status = 0;
  for (;;) {
    // Found again after each game: its autosave may be waiting now, or gone.
    const std::vector<LibraryGame> games = FindGames(LibraryFolders(options.library));
    if (games.empty()) {
      // Said once the window or the terminal is given back, where it stays readable.
      frontend.reset();
      if (last_game) return status;
      ReportNoGame(options.game_dir, std::cerr);
      std::cerr << "candil: "
                << Fill(Tr("the games kept in {} are offered when no game is given"),
                        {PlayerLibraryFolder().string()})
                << "\n";
      return 2;
    }
    Screen screen;
    const std::optional<std::size_t> picked =
        PickGame(*frontend, screen, games, look, OpenWithDesktopViewer, IndexOf(games, last_game));
    if (!picked) return status;
    last_game = games[*picked].source;
    // The window or the terminal is the game's while it plays: the picker's window is
    // closed first, keeping its place for the game's to open in, and opened again after
    // where the game's was left.
    frontend.reset();
    status = PlayInChildProcess(arguments, *last_game);
    // Stopped from outside (Ctrl+C, a kill): the player meant the program.
    if (status > 128 && status != 128 + SIGSEGV && status != 128 + SIGABRT) return status;
    frontend = make_frontend();
    if (!frontend) return status;
  }
}

}  // namespace candil
