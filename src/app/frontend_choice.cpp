#include "app/frontend_choice.h"

#include <dlfcn.h>
#include <unistd.h>

#include <iostream>

#include "core/game_id.h"
#include "core/installed_place.h"
#include "core/own_messages.h"
#include "frontends/json/json_frontend.h"
#include "frontends/plain/plain_frontend.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/window/window_module.h"

namespace candil {

namespace {

// Opened at the first call and never closed: SDL's threads and handlers, and the
// front end's code, live in it for the rest of the run. nullptr after saying why in `why`.
const WindowModule* OpenWindowModule(std::string* why) {
  static const WindowModule* module = nullptr;
  static std::string failure;
  if (module == nullptr && failure.empty()) {
    // Only the module installed beside this very binary: never one found by a search
    // path, which would run whatever code a folder there holds.
    const std::filesystem::path folder = InstalledFolder(kModulesFromBinary);
    const std::filesystem::path file =
        folder.empty() ? std::filesystem::path(kModulesFromBinary) / kWindowModuleFile
                       : folder / kWindowModuleFile;
    if (folder.empty()) {
      failure = Fill(Tr("cannot open the window's module {}: {}"),
                     {file.string(), Tr("it is not installed beside the program")});
    } else if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); handle == nullptr) {
      failure = Fill(Tr("cannot open the window's module {}: {}"), {file.string(), dlerror()});
    } else {
      module = static_cast<const WindowModule*>(dlsym(handle, kWindowModuleSymbol));
      if (module == nullptr) {
        failure = Fill(Tr("cannot open the window's module {}: {}"), {file.string(), dlerror()});
      }
    }
  }
  *why = failure;
  return module;
}

}  // namespace

std::unique_ptr<Frontend> ChooseFrontend(const Options& options, Screen& screen,
                                         const std::filesystem::path& screenshot_folder) {
  UiChoice ui = options.ui;
  // Without a display named there is no window to be had, and the module (SDL with it)
  // stays out of the process.
  const WindowModule* window_module = nullptr;
  std::string why_no_window = Tr("no display is named (DISPLAY or WAYLAND_DISPLAY)");
  if (ui == UiChoice::kWindow || (ui == UiChoice::kAuto && DisplayNamed())) {
    window_module = OpenWindowModule(&why_no_window);
  }
  if (ui == UiChoice::kAuto) {
    if (window_module != nullptr) why_no_window = window_module->why_no_window();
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
      if (window_module == nullptr) {
        std::cerr << "candil: " << why_no_window << "\n";
        return nullptr;
      }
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
      return window_module->make_frontend(window);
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
