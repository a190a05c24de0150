#include "app/frontend_choice.h"

#include <unistd.h>

#include <iostream>

#include "core/game_id.h"
#include "core/own_messages.h"
#include "frontends/json/json_frontend.h"
#include "frontends/plain/plain_frontend.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/window/window_frontend.h"

namespace candil {

std::unique_ptr<Frontend> ChooseFrontend(const Options& options, Screen& screen,
                                         const std::filesystem::path& screenshot_folder) {
  UiChoice ui = options.ui;
  if (ui == UiChoice::kAuto) {
    const std::string why_no_window = WhyNoWindow();
    ui = why_no_window.empty() ? UiChoice::kWindow
         : TerminalAvailable() ? UiChoice::kTerminal
                               : UiChoice::kPlain;
    // Without any display named the terminal is what the person expects; a display that
    // is named but cannot be had is a surprise worth one line.
    if (ui != UiChoice::kWindow && DisplayNamed()) {
      std::cerr << "candil: "
                << Fill(ui == UiChoice::kTerminal ? Tr("no window: {}; playing in the terminal")
                                                  : Tr("no window: {}; playing in plain text"),
                        {why_no_window})
                << "\n";
    }
  }
  switch (ui) {
    case UiChoice::kWindow: {
      WindowOptions window;
      window.fullscreen = options.fullscreen;
      window.keep_aspect = options.keep_aspect;
      window.scale_fit = options.scale_fit;
      window.clear_font = options.clear_font;
      window.high_contrast = options.high_contrast;
      try {
        window.state_file = StateHome() / "candil" / "window.ini";
      } catch (const std::runtime_error&) {
        // No home folder: the window is not remembered.
      }
      window.screenshot_folder = screenshot_folder;
      return MakeWindowFrontend(window);
    }
    case UiChoice::kTerminal:
      if (!TerminalAvailable()) {
        std::cerr << "candil: " << Tr("--ui terminal needs stdin and stdout to be a terminal")
                  << "\n";
        return nullptr;
      }
      return MakeTerminalFrontend(options.colours, options.high_contrast);
    case UiChoice::kJson:
      return MakeJsonFrontend(screen, std::cin, std::cout);
    case UiChoice::kAuto:
    case UiChoice::kPlain:
      break;
  }
  return MakePlainFrontend(screen, std::cin, std::cout, isatty(STDIN_FILENO) != 0,
                           isatty(STDOUT_FILENO) != 0);
}

}  // namespace candil
