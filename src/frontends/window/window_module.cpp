// The module's one entry: what the program looks up once it has opened it.
#include "frontends/window/window_module.h"

extern "C" const candil::WindowModule candil_window_module = {
    &candil::WhyNoWindow,
    [](const candil::WindowOptions& options) -> std::unique_ptr<candil::Frontend> {
      return candil::MakeWindowFrontend(options);
    },
};
