/*
 * Finds and loads the program's modules at run time and calls through their entry points.
 * ModuleEntryPoint tries a fixed list of places in order and returns the entry's address.
 * OpenWindow and EncodePicture cast that address to the type of the entry point declared in the
 * module's header before calling it. Reasons for failure go to an optional string.
 */
#include "shell/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "shell/export_module.h"
#include "shell/window_module.h"

namespace {

// The folder of the running program, from the kernel rather than argv[0],
// which the caller chooses.
std::string programFolder()
{
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    // On failure readlink gives -1, the folder is empty, and only the installed place is tried.
    if (length <= 0) {
        return {};
    }
    std::string folder(path.data(), static_cast<std::size_t>(length));
    const std::size_t slash = folder.rfind('/');
    // For /opt/t/bin/tagsmith this gives /opt/t/bin; a path without a slash gives an empty folder.
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// Beside the program (the build tree), then where an installation puts it
// beside the program's folder (an installation moved elsewhere as a whole),
// then the place it was installed to.
std::vector<std::string> modulePlaces(const std::string& moduleName)
{
    std::vector<std::string> places;
    if (const std::string folder = programFolder(); !folder.empty()) {
        places.push_back(folder + "/" + moduleName);
        places.push_back(folder + "/../" + TAGSMITH_MODULE_SUBDIR + "/" + moduleName);
    }
    places.push_back(std::string(TAGSMITH_INSTALLED_MODULE_DIR) + "/" + moduleName);
    return places;
}

}  // namespace

void* ModuleEntryPoint(const char* moduleName, const char* entryPoint, std::string* error)
{
    std::string failure = "the module " + std::string(moduleName) + " was not found";
    for (const std::string& place : modulePlaces(moduleName)) {
        // A place without the file is passed over. The first place that has it decides the
        // outcome, whether it loads or not.
        if (access(place.c_str(), F_OK) != 0) {
            continue;
        }
        // RTLD_NOW resolves every symbol at once, so a missing library fails here rather than
        // mid-run. RTLD_LOCAL keeps the module's symbols from resolving symbols in modules loaded
        // later.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            failure = "cannot load the module " + std::string(moduleName) + ": " + dlerror();
            break;
        }
        // The handle is never closed, so the returned address stays valid to the end of the run.
        if (void* entry = dlsym(module, entryPoint)) {
            return entry;
        }
        failure = place + " is not Tagsmith's " + moduleName;
        break;
    }
    // When no place holds the file, the first message still stands.
    if (error != nullptr) {
        *error = failure;
    }
    return nullptr;
}

std::unique_ptr<host::Host> OpenWindow(const host::WindowOptions& options, std::string* error)
{
    auto* open = reinterpret_cast<decltype(&tagsmith_open_window)>(
        ModuleEntryPoint("tagsmith-window.so", "tagsmith_open_window", error));
    if (open == nullptr) {
        return nullptr;
    }
    std::string reason;
    // The module reports its reason through its own string. That reason is copied to error only on
    // failure, so a success leaves error untouched.
    std::unique_ptr<host::Host> window(open(&options, &reason));
    if (!window && error != nullptr) {
        *error = reason;
    }
    return window;
}

bool EncodePicture(const IndexedPicture& picture, PictureFormat format, double xDpi, double yDpi,
                   std::vector<std::uint8_t>& out, std::string* error)
{
    auto* encode = reinterpret_cast<decltype(&tagsmith_encode_picture)>(
        ModuleEntryPoint("tagsmith-export.so", "tagsmith_encode_picture", error));
    if (encode == nullptr) {
        return false;
    }
    // The module answers only yes or no, so the reason is made from the format here.
    if (!encode(&picture, format, xDpi, yDpi, &out)) {
        if (error != nullptr) {
            *error = format == PictureFormat::Png ? "the PNG picture could not be made" : "the PDF page could not be made";
        }
        return false;
    }
    return true;
}
