// The window module: the SDL host behind the module's entry point.
#include "shell/window_module.h"

extern "C" __attribute__((visibility("default"))) host::Host* tagsmith_open_window(const host::WindowOptions* options,
                                                                                   std::string* error)
{
    return host::SdlHost::open(*options, error).release();
}
