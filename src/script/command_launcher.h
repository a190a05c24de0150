#pragma once
// Where CARGAx's command lines run: started from this process, or handed to a launcher
// that a confined program forked before it gave up starting programs itself.

#include <functional>
#include <optional>
#include <string>

namespace candil {

// Runs `command_utf8` with /bin/sh -c in `folder` and waits; its exit status, or nullopt
// when the launcher refused the line. `keep_stdin` false gives the command /dev/null.
using CommandLauncher = std::function<std::optional<int>(
    const std::string& command_utf8, const std::string& folder, bool keep_stdin)>;

// From now on CARGAx hands its lines to `launcher` (empty: runs them itself again).
void SetCommandLauncher(CommandLauncher launcher);

// Runs the line here, as CARGAx does without a launcher; throws RunTimeError ("Illegal
// function call") when no shell can be started.
int RunCommandInFolder(const std::string& command_utf8, const std::string& folder, bool keep_stdin);

}  // namespace candil
