/*
 * Resolves data files. A name that is a regular file from the current directory wins. Otherwise
 * the same name is looked up under the data directory, which is a data folder beside the
 * executable when present, else the installed path.
 */
#include "platform/resources.h"

#include <filesystem>
#include <system_error>

#ifndef TAGSMITH_INSTALLED_DATA_DIR
#define TAGSMITH_INSTALLED_DATA_DIR "/usr/local/share/tagsmith"
#endif

namespace fs = std::filesystem;

std::string dataDirectory()
{
    std::error_code error;
    // Read with an error code, so a failure falls back to the installed path instead of throwing.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path besideExecutable = executable.parent_path() / "data";
        if (fs::is_directory(besideExecutable, error)) {
            return besideExecutable.string();
        }
    }
    return TAGSMITH_INSTALLED_DATA_DIR;
}

std::optional<std::string> findDataFile(const std::string& name)
{
    std::error_code error;
    if (fs::is_regular_file(name, error)) {
        return name;
    }
    const fs::path installed = fs::path(dataDirectory()) / name;
    if (fs::is_regular_file(installed, error)) {
        return installed.string();
    }
    return std::nullopt;
}
