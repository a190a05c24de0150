/*
 * Keeps the window's state as a small text of keys and values, which one function writes and the
 * other reads back through a CLI11 parser made for that single read. The reader's option names and
 * the writer's keys are one format, so a change to either needs the other. A CLI11 error or a
 * RunTimeError ends here, as nullopt or false.
 */
#include "frontends/window/window_state.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>
#include <system_error>

#include "core/errors.h"
#include "core/files.h"
#include "core/own_file_ini.h"

namespace candil {

std::optional<WindowState> ReadWindowState(const std::filesystem::path& file) {
  WindowState state;
  CLI::App app;
  CLI::Option* config = app.set_config("--state", file.string(), "", /*config_required=*/true);
  OwnFileIni::InstallOn(app, config, kMaxWindowStateBytes, [](const std::string& refusal) {
    std::cerr << "candil: " << refusal << "\n";
  });
  // A desktop position may be negative, so only the size has a range: a width of 0 or 32769
  // refuses the whole file.
  app.add_option("--x", state.x)->required();
  app.add_option("--y", state.y)->required();
  app.add_option("--width", state.width)->required()->check(CLI::Range(1, 1 << 15));
  app.add_option("--height", state.height)->required()->check(CLI::Range(1, 1 << 15));
  // Not required: a file without these two lines still reads, and both stay false.
  app.add_option("--fullscreen", state.fullscreen);
  app.add_option("--help-told", state.help_told);
  try {
    // With no arguments given, the values come from the file alone. A parse that fails may have
    // filled part of `state`, which is then dropped.
    app.parse(std::vector<std::string>{});
  } catch (const CLI::Error&) {
    return std::nullopt;
  }
  return state;
}

bool WriteWindowState(const std::filesystem::path& file, const WindowState& state) {
  std::error_code ec;
  // `ec` is not looked at: the result rests on the replacing below.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ostringstream out;
  out << "# Where Candil's window stood when it last closed.\n"
      << "x = " << state.x << "\ny = " << state.y << "\nwidth = " << state.width
      << "\nheight = " << state.height << "\nfullscreen = " << (state.fullscreen ? "true" : "false")
      << "\nhelp-told = " << (state.help_told ? "true" : "false") << "\n";
  // Written beside and renamed, as every file of Candil's: never through a name that a
  // FIFO could hold.
  try {
    ReplaceFileAtomically(file, out.str(), /*sync=*/false);
  } catch (const RunTimeError&) {
    return false;
  }
  return true;
}

}  // namespace candil
