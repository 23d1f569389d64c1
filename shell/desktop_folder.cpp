/*
 * Works out the folder a desktop-started run works in and makes it the current directory.
 * DesktopFolder picks it from the two environment values, EnterFolder creates each missing level
 * and changes into it, and EnterDesktopFolder joins the two using this process's environment.
 */
#include "shell/desktop_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr const char* FOLDER_NAME = "tagsmith";

bool isAbsolute(const char* path)
{
    // A null, empty or relative value fails here, so an empty XDG_DATA_HOME falls through to HOME.
    return path != nullptr && path[0] == '/';
}

}  // namespace

std::optional<std::string> DesktopFolder(const char* xdgDataHome, const char* home)
{
    if (isAbsolute(xdgDataHome)) {
        return (fs::path(xdgDataHome) / FOLDER_NAME).string();
    }
    if (isAbsolute(home)) {
        return (fs::path(home) / ".local" / "share" / FOLDER_NAME).string();
    }
    return std::nullopt;
}

bool EnterFolder(const std::string& folder, std::string& error)
{
    // One level at a time from the top, so that each folder made is the
    // user's alone, as the base directory rules ask.
    fs::path made;
    for (const fs::path& part : fs::path(folder)) {
        made /= part;
        // For /home/u/.local/share/tagsmith the loop tries /, /home, /home/u and so on. Levels
        // that already exist give EEXIST, are passed over, and keep their permissions.
        if (::mkdir(made.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + made.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    if (::chdir(folder.c_str()) != 0) {
        error = "cannot work in " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool EnterDesktopFolder(std::string& error)
{
    const std::optional<std::string> folder = DesktopFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!folder) {
        error = "no folder to work in: HOME is not set to an absolute path";
        return false;
    }
    return EnterFolder(*folder, error);
}
