#pragma once
// The window front end as the program meets it: a module of its own (kWindowModuleFile,
// made from this folder with SDL), which the program opens only when a window is asked
// for or may be had. A run in plain text, json or a terminal, and every tool, then starts
// without SDL and the libraries it pulls in. The module takes Candil's own code (the
// screen model, the messages) from the program that opened it, so both share one state.

#include <memory>
#include <string>

#include "console/frontend.h"
#include "frontends/window/window_frontend.h"

namespace candil {

struct WindowModule {
  std::string (*why_no_window)();
  // nullptr after printing on stderr why no window can be had.
  std::unique_ptr<Frontend> (*make_frontend)(const WindowOptions& options);
};

// Where the module lies: in this folder beside the running binary (installed and in the
// build tree alike), under this name, holding kWindowModuleSymbol.
inline constexpr const char* kWindowModuleFile = "candil-window.so";
inline constexpr const char* kWindowModuleSymbol = "candil_window_module";

}  // namespace candil

extern "C" const candil::WindowModule candil_window_module;
