// CARGAx: an external command line, run through /bin/sh in the game folder while the
// game waits for it. A game downloaded from anywhere chose that line, so it runs only
// with the player's consent: asked once per distinct line on an interactive front end,
// always with --allow-commands, never with --deny-commands or without a person there.

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "core/errors.h"
#include "core/own_messages.h"
#include "script/command_launcher.h"
#include "script/commands.h"
#include "script/script_reader.h"

extern char** environ;

namespace candil {
namespace {

// Control bytes are shown as their glyphs, so that the question and the report stay
// one line and a line cannot hide a second command behind a terminal's control codes.
std::string ShownCommand(const Text& command) { return Cp437ToUtf8(command, false); }

bool MayRun(Game& game, const Text& command, const std::string& shown) {
  switch (game.command_policy) {
    case CommandPolicy::kAllow:
      return true;
    case CommandPolicy::kDeny:
      return false;
    case CommandPolicy::kAsk:
      break;
  }
  if (game.allowed_commands.count(command) != 0) return true;
  if (!game.frontend.Interactive()) return false;
  // A refusal is not remembered: the line never ran, so its first run is still to come
  // and the player is asked again next time.
  if (!game.frontend.Confirm(game.screen,
                             Fill(Tr("The game wants to run: {} Allow? (y/n)"), {shown}))) {
    return false;
  }
  game.allowed_commands.insert(command);
  return true;
}

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Runs `command_utf8` with /bin/sh -c in `folder` and waits for it; its exit status.
// The line goes to the shell as one argument, never pasted into another command.
// A shell that cannot be started is the old "Illegal function call".
int RunInFolder(const std::string& command_utf8, const std::string& folder, bool keep_stdin) {
  SpawnActions actions;
  if (posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str()) != 0) {
    throw RunTimeError(ErrorCode::kOutOfMemory);
  }
  // Without a person there, stdin holds the game's input: the command must not eat it.
  if (!keep_stdin && posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null",
                                                      O_RDONLY, 0) != 0) {
    throw RunTimeError(ErrorCode::kOutOfMemory);
  }
  std::string arg0 = "sh", arg1 = "-c", arg2 = command_utf8;
  char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};

  // What the game printed so far comes before what the command prints.
  std::cout.flush();
  std::fflush(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", actions.get(), nullptr, argv, environ) != 0) {
    throw RunTimeError(ErrorCode::kIllegalFunctionCall);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw RunTimeError(ErrorCode::kIllegalFunctionCall);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

CommandLauncher& Launcher() {
  static CommandLauncher launcher;
  return launcher;
}

}  // namespace

void SetCommandLauncher(CommandLauncher launcher) { Launcher() = std::move(launcher); }

int RunCommandInFolder(const std::string& command_utf8, const std::string& folder,
                       bool keep_stdin) {
  return RunInFolder(command_utf8, folder, keep_stdin);
}

void CommandRun(Game& game) {
  // A zero byte ended the line for the old command interpreter; what follows it is
  // neither shown nor run.
  const Text command = game.args.ArgCommand.substr(0, game.args.ArgCommand.find('\0'));
  const std::string shown = ShownCommand(command);
  if (command.empty()) {
    Trace(game, "CARGAx \"\" -> nothing to run");
    return;
  }
  const std::optional<std::filesystem::path> folder = game.files.folder().HostFolder();
  if (!folder) {
    // A game played from an archive has no folder for a command line to run in.
    game.frontend.Notice(Fill(Tr("CARGAx not run (the game is in an archive): {}"), {shown}));
    Trace(game, "CARGAx \"" + shown + "\" -> refused in an archive, going on as if it had ended");
    return;
  }
  if (!MayRun(game, command, shown)) {
    game.frontend.Notice(Fill(Tr("CARGAx not run (not allowed): {}"), {shown}));
    Trace(game, "CARGAx \"" + shown + "\" -> refused, going on as if it had ended");
    return;
  }
  game.frontend.Present(game.screen);
  // The command may change any file, a script file too: jumps after it search afresh.
  game.files.NoteOutsideWrite();
  game.frontend.SuspendForCommand();
  std::optional<int> status;
  try {
    const std::string line = Cp437ToUtf8(command);
    const bool keep_stdin = game.frontend.Interactive();
    status = Launcher() ? Launcher()(line, folder->string(), keep_stdin)
                        : RunInFolder(line, folder->string(), keep_stdin);
  } catch (...) {
    game.frontend.ResumeAfterCommand();
    throw;
  }
  game.frontend.ResumeAfterCommand();
  if (!status) {
    // Not a line of the game's scripts: whoever asked for it, it was not the game.
    game.frontend.Notice(
        Fill(Tr("CARGAx not run (not a line of the game's scripts): {}"), {shown}));
    Trace(game, "CARGAx \"" + shown + "\" -> not in the scripts, going on as if it had ended");
    return;
  }
  Trace(game, "CARGAx \"" + shown + "\" -> ran, exit status " + std::to_string(*status));
}

}  // namespace candil
