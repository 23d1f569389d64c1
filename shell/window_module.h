// The window lives in a module of its own, tagsmith-window.so: the SDL host
// and everything SDL brings (some fifty libraries) are loaded only when the
// program opens a window, so that `tagsmith print`, --help and --version
// start without them.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/host/sdl_host.h"

// The module's one entry point: the SDL host, or null with the reason in
// error.
extern "C" host::Host* tagsmith_open_window(const host::WindowOptions* options, std::string* error);

// Loads the module from beside the program, or from where it is installed,
// and opens the window; null, with a one-line reason in error, when either
// fails.
std::unique_ptr<host::Host> OpenWindow(const host::WindowOptions& options, std::string* error);
