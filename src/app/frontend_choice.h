#pragma once
// Which front end shows the game: the one asked for, or by default a window when a
// display is there, a terminal when stdin and stdout are terminals, else plain text.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "console/frontend.h"
#include "console/screen.h"

namespace candil {

struct ChosenFrontend {
  std::unique_ptr<Frontend> frontend;
  // A fatal report also goes to stderr where the screen itself may vanish with the
  // program (a window, a restored terminal) or where stdout is not a terminal.
  bool report_on_stderr = true;
  bool plain = false;   // plain text: the input ends with a replay, not the keyboard
  bool window = false;  // shows the graphics screen as pixels
  // Told the end of the program before the screen goes back to text (--ui json sends
  // it as its last event): the exit status and the fatal report, UTF-8.
  std::function<void(int status, const std::string& report_utf8)> report_end;
  // Where F12 writes from now on, for a game known only after the front end is made (one
  // picked from the library); empty for a front end without F12.
  std::function<void(const std::filesystem::path& folder)> set_screenshot_folder;
};

// nullptr (after printing why) when the front end asked for cannot be had.
// `screenshot_folder`: where F12 writes its pictures (the game's writes folder).
std::unique_ptr<ChosenFrontend> ChooseFrontend(const Options& options, Screen& screen,
                                               const std::filesystem::path& screenshot_folder);

}  // namespace candil
