// The window module: the SDL host behind the module's entry point.
#include "shell/window_module.h"

#include "platform/host/sdl_host.h"

extern "C" __attribute__((visibility("default"))) host::Host* tagsmith_open_window(std::string* error)
{
    return host::SdlHost::open(error).release();
}
