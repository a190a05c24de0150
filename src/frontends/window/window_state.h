#pragma once
// What the window remembers between runs: where it stood, its size, full screen, and
// whether it has told of F1. A
// small file of `name = value` lines under $XDG_STATE_HOME/candil/, read with CLI11's
// configuration reader as the player's preferences are.

#include <filesystem>
#include <optional>

namespace candil {

struct WindowState {
  int x = 0, y = 0;  // where the window is asked to open: its frame's corner, on the desktop
  int width = 0, height = 0;
  bool fullscreen = false;
  // The first window told of F1 (its help): once for a player, not once a run.
  bool help_told = false;
  bool operator==(const WindowState&) const = default;
};

// nullopt when the file is missing, unreadable or not all there (a first run, or one
// that ended before the file was whole): the window then opens as on a first run.
std::optional<WindowState> ReadWindowState(const std::filesystem::path& file);

// Writes the file whole or not at all (a new file renamed over the old one), making its
// folder; false when it cannot be written, which costs the player nothing but the place.
bool WriteWindowState(const std::filesystem::path& file, const WindowState& state);

}  // namespace candil
