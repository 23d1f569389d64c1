// The program's own modules (tagsmith-window.so, tagsmith-export.so): code
// with heavy libraries behind it, loaded only when a run needs it, so that
// the program starts without those libraries.
#pragma once

#include <string>

// Loads the named module from beside the program, or from where it is
// installed, and answers the address of its entry point; null, with a
// one-line reason in error, when either cannot be found. A module stays
// loaded to the end of the run.
void* ModuleEntryPoint(const char* moduleName, const char* entryPoint, std::string* error);
