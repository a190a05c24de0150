/*
 * Turns a WindowState into short INI text and back; the reader binds its fields to a throwaway
 * CLI11 parser, so its option names must match the keys the writer prints.
 */
#include "frontends/window/window_state.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <system_error>

namespace candil {

std::optional<WindowState> ReadWindowState(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  WindowState state;
  CLI::App app;
  app.config_formatter(std::make_shared<CLI::ConfigINI>());
  app.set_config("--state", file.string(), "", /*config_required=*/true);
  app.add_option("--x", state.x)->required();
  app.add_option("--y", state.y)->required();
  // A width of 32768 passes; 0 or 32769 makes the parse throw, and the whole state is dropped.
  // Positions have no such check and may be negative.
  app.add_option("--width", state.width)->required()->check(CLI::Range(1, 1 << 15));
  app.add_option("--height", state.height)->required()->check(CLI::Range(1, 1 << 15));
  app.add_option("--fullscreen", state.fullscreen);
  try {
    // With no arguments, the values come from the config file alone.
    app.parse(std::vector<std::string>{});
  } catch (const CLI::Error&) {
    return std::nullopt;
  }
  return state;
}

bool WriteWindowState(const std::filesystem::path& file, const WindowState& state) {
  std::error_code ec;
  // A failure here surfaces when the stream below cannot open.
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path fresh = file.string() + ".new";
  {
    std::ofstream out(fresh, std::ios::trunc);
    out << "# Where Candil's window stood when it last closed.\n"
        << "x = " << state.x << "\ny = " << state.y << "\nwidth = " << state.width
        << "\nheight = " << state.height
        << "\nfullscreen = " << (state.fullscreen ? "true" : "false") << "\n";
    // Flushing brings out a late write error, such as a full disk, while the old file is still
    // untouched.
    if (!out.flush()) {
      std::filesystem::remove(fresh, ec);
      return false;
    }
  }
  std::filesystem::rename(fresh, file, ec);
  return !ec;
}

}  // namespace candil
