/*
 * Finds data files in the current directory, then in the data directory, and reports a missing or
 * damaged one once per process through a single MissingDataFiles on stderr. The two kinds of
 * report keep separate sets, so a name can be reported missing and a path reported damaged.
 */
#include "platform/base/resources.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#ifndef TAGSMITH_INSTALLED_DATA_DIR
#define TAGSMITH_INSTALLED_DATA_DIR "/usr/local/share/tagsmith"
#endif

namespace fs = std::filesystem;

void MissingDataFiles::report(const std::string& name, const std::string& currentDirectory,
                              const std::string& dataDirectory)
{
    // insert answers false for a name already in the set, and that ends the report.
    if (!reported_.insert(name).second) {
        return;
    }
    out_ << "tagsmith: data file \"" << name << "\" not found in the current directory (" << currentDirectory
         << ") nor in " << dataDirectory << "\n";
    out_.flush();
}

void MissingDataFiles::reportDamaged(const std::string& path)
{
    if (!reportedDamaged_.insert(path).second) {
        return;
    }
    out_ << "tagsmith: data file \"" << path << "\" is damaged and is not used\n";
    out_.flush();
}

std::string dataDirectory()
{
    std::error_code error;
    // Linux names the running executable through this link. When the link cannot be read, or there
    // is no data folder beside the executable, the installed directory is used.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path besideExecutable = executable.parent_path() / "data";
        if (fs::is_directory(besideExecutable, error)) {
            return besideExecutable.string();
        }
    }
    return TAGSMITH_INSTALLED_DATA_DIR;
}

std::optional<std::string> findDataFile(const std::string& name, MissingDataFiles& missing)
{
    std::error_code error;
    if (fs::is_regular_file(name, error)) {
        return name;
    }
    const std::string directory = dataDirectory();
    const fs::path installed = fs::path(directory) / name;
    if (fs::is_regular_file(installed, error)) {
        return installed.string();
    }
    // When the current directory cannot be found, the report names it ".".
    const fs::path current = fs::current_path(error);
    missing.report(name, error ? std::string(".") : current.string(), directory);
    return std::nullopt;
}

namespace {

MissingDataFiles& onStandardError()
{
    // Made on first use and shared by every later call, so repeats are caught across calls.
    static MissingDataFiles reports(std::cerr);
    return reports;
}

}  // namespace

std::optional<std::string> findDataFile(const std::string& name)
{
    return findDataFile(name, onStandardError());
}

void reportDamagedDataFile(const std::string& path)
{
    onStandardError().reportDamaged(path);
}
