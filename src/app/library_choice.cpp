#include "app/library_choice.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

#include "app/no_game.h"
#include "console/forwarding_frontend.h"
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

// The pipe's end the game's process writes one byte to once its screen is shown.
constexpr const char* kHandoverVariable = "CANDIL_PICKER_HANDOVER_FD";
int handover_fd = -1;

void TellThePicker() {
  if (handover_fd < 0) return;
  (void)!::write(handover_fd, "1", 1);
  ::close(handover_fd);
  handover_fd = -1;
}

// The game's front end, telling the picker at the first thing it shows, whichever of its
// calls that is.
class ShownFrontend : public ForwardingFrontend {
 public:
  using ForwardingFrontend::ForwardingFrontend;
  void Present(const Screen& screen) override {
    ForwardingFrontend::Present(screen);
    TellThePicker();
  }
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override {
    TellThePicker();
    return ForwardingFrontend::WaitKey(screen, awaited);
  }
  bool Confirm(Screen& screen, const std::string& question_utf8) override {
    TellThePicker();
    return ForwardingFrontend::Confirm(screen, question_utf8);
  }
  std::optional<Key> WaitKeyOver(const Screen& screen, const Overlay& overlay) override {
    TellThePicker();
    return ForwardingFrontend::WaitKeyOver(screen, overlay);
  }
  void ShowFatalReport(Screen& screen) override {
    TellThePicker();
    ForwardingFrontend::ShowFatalReport(screen);
  }
};

std::size_t IndexOf(const std::vector<LibraryGame>& games,
                    const std::optional<std::filesystem::path>& game) {
  if (!game) return 0;
  const auto found = std::find_if(games.begin(), games.end(),
                                  [&](const LibraryGame& each) { return each.source == *game; });
  return found == games.end() ? 0 : static_cast<std::size_t>(found - games.begin());
}

}  // namespace

void TakePickerHandover() {
  const char* value = std::getenv(kHandoverVariable);
  if (value == nullptr) return;
  const std::string named = value;
  ::unsetenv(kHandoverVariable);
  char* end = nullptr;
  const long fd = std::strtol(named.c_str(), &end, 10);
  if (end == named.c_str() || *end != '\0' || fd < 3 ||
      ::fcntl(static_cast<int>(fd), F_GETFD) < 0) {
    return;
  }
  handover_fd = static_cast<int>(fd);
  ::fcntl(handover_fd, F_SETFD, FD_CLOEXEC);
}

std::unique_ptr<Frontend> ShownToThePicker(std::unique_ptr<Frontend> frontend) {
  if (handover_fd < 0 || !frontend) return frontend;
  return std::make_unique<ShownFrontend>(std::move(frontend));
}

int PlayInChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& game,
                       const std::function<void()>& once_shown) {
  std::vector<std::string> words = arguments;
  // After "--", a name that begins with "-" is still the game's.
  if (std::find(words.begin() + 1, words.end(), "--") == words.end()) words.push_back("--");
  words.push_back(game.string());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // The game's process says on this pipe when its screen is up; its end closes it too.
  int shown[2] = {-1, -1};
  if (once_shown && ::pipe2(shown, O_CLOEXEC) != 0) shown[0] = shown[1] = -1;
  const std::string handover = std::to_string(shown[1]);

  const SignalsForTheChild signals;
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = ::fork();
  if (child < 0) {
    for (int fd : shown) {
      if (fd >= 0) ::close(fd);
    }
    if (once_shown) once_shown();
    std::cerr << "candil: "
              << Fill(Tr("{}: cannot be started: {}"), {game.string(), std::strerror(errno)})
              << "\n";
    return 1;
  }
  if (child == 0) {
    signals.RestoreInChild();
    if (shown[1] >= 0) {
      ::fcntl(shown[1], F_SETFD, 0);
      ::setenv(kHandoverVariable, handover.c_str(), 1);
    }
    // The program itself, wherever it was started from and whatever it was called.
    ::execv("/proc/self/exe", argv.data());
    ::execvp(argv[0], argv.data());
    const std::string said =
        "candil: " + Fill(Tr("{}: cannot be started: {}"), {game.string(), std::strerror(errno)}) +
        "\n";
    (void)!::write(STDERR_FILENO, said.data(), said.size());
    ::_exit(127);
  }
  if (shown[1] >= 0) {
    ::close(shown[1]);
    char byte = 0;
    while (::read(shown[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(shown[0]);
  }
  if (once_shown) once_shown();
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
    // The window or the terminal is the game's while it plays. The picker's window stays
    // until the game's, opened where the picker's stands, shows the game; then it closes,
    // and opens again where the game's was left. The terminal is given up first: one
    // program at a time draws in it.
    if (look == PickerLook::kPictures) {
      status = PlayInChildProcess(arguments, *last_game, [&frontend] { frontend.reset(); });
    } else {
      frontend.reset();
      status = PlayInChildProcess(arguments, *last_game);
    }
    // Stopped from outside (Ctrl+C, a kill): the player meant the program.
    if (status > 128 && status != 128 + SIGSEGV && status != 128 + SIGABRT) return status;
    frontend = make_frontend();
    if (!frontend) return status;
  }
}

}  // namespace candil
