// Finds and loads the window module.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "shell/window_module.h"

namespace {

constexpr const char* MODULE_NAME = "tagsmith-window.so";

// The folder of the running program, from the kernel rather than argv[0],
// which the caller chooses.
std::string programFolder()
{
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) {
        return {};
    }
    std::string folder(path.data(), static_cast<std::size_t>(length));
    const std::size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// Beside the program (the build tree), then where an installation puts it
// beside the program's folder (an installation moved elsewhere as a whole),
// then the place it was installed to.
std::vector<std::string> modulePlaces()
{
    std::vector<std::string> places;
    if (const std::string folder = programFolder(); !folder.empty()) {
        places.push_back(folder + "/" + MODULE_NAME);
        places.push_back(folder + "/../" + TAGSMITH_MODULE_SUBDIR + "/" + MODULE_NAME);
    }
    places.push_back(std::string(TAGSMITH_INSTALLED_MODULE_DIR) + "/" + MODULE_NAME);
    return places;
}

}  // namespace

std::unique_ptr<host::Host> OpenWindow(std::string* error)
{
    std::string failure = "the window module " + std::string(MODULE_NAME) + " was not found";
    for (const std::string& place : modulePlaces()) {
        if (access(place.c_str(), F_OK) != 0) {
            continue;
        }
        // Kept loaded to the end: the host's code lives in it.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            failure = std::string("cannot load the window module: ") + dlerror();
            break;
        }
        auto* open = reinterpret_cast<decltype(&tagsmith_open_window)>(dlsym(module, "tagsmith_open_window"));
        if (open == nullptr) {
            failure = place + " is not Tagsmith's window module";
            break;
        }
        std::string reason;
        std::unique_ptr<host::Host> window(open(&reason));
        if (!window) {
            failure = reason;
            break;
        }
        return window;
    }
    if (error != nullptr) {
        *error = failure;
    }
    return nullptr;
}
