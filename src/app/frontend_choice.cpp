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

std::unique_ptr<ChosenFrontend> ChooseFrontend(const Options& options, Screen& screen,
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
  auto chosen = std::make_unique<ChosenFrontend>();
  switch (ui) {
    case UiChoice::kWindow: {
      WindowOptions window;
      window.fullscreen = options.fullscreen;
      window.keep_aspect = options.keep_aspect;
      window.scale_fit = options.scale_fit;
      try {
        window.state_file = StateHome() / "candil" / "window.ini";
      } catch (const std::runtime_error&) {
        // No home folder: the window is not remembered.
      }
      window.screenshot_folder = screenshot_folder;
      std::unique_ptr<WindowFrontend> made = MakeWindowFrontend(window);
      if (WindowFrontend* shown = made.get()) {
        chosen->set_screenshot_folder = [shown](const std::filesystem::path& folder) {
          shown->SetScreenshotFolder(folder);
        };
      }
      chosen->frontend = std::move(made);
      chosen->window = true;
      break;
    }
    case UiChoice::kTerminal:
      if (!TerminalAvailable()) {
        std::cerr << "candil: " << Tr("--ui terminal needs stdin and stdout to be a terminal")
                  << "\n";
        return nullptr;
      }
      chosen->frontend = MakeTerminalFrontend(options.colours);
      break;
    case UiChoice::kJson: {
      std::unique_ptr<JsonFrontend> json = MakeJsonFrontend(screen, std::cin, std::cout);
      JsonFrontend* events = json.get();
      chosen->report_end = [events](int status, const std::string& report) {
        events->End(status, report);
      };
      chosen->frontend = std::move(json);
      // Everything goes to stdout as events, the report in the end event.
      chosen->report_on_stderr = false;
      chosen->plain = true;
      break;
    }
    case UiChoice::kAuto:
    case UiChoice::kPlain: {
      bool out_is_terminal = isatty(STDOUT_FILENO) != 0;
      chosen->frontend = MakePlainFrontend(screen, std::cin, std::cout, isatty(STDIN_FILENO) != 0,
                                           out_is_terminal);
      // In a terminal the report is on stdout already; elsewhere stdout may be a file.
      chosen->report_on_stderr = !out_is_terminal;
      chosen->plain = true;
      break;
    }
  }
  if (!chosen->frontend) return nullptr;  // the maker said why
  return chosen;
}

}  // namespace candil
