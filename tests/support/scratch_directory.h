// A fresh, empty temporary directory, made the current directory for the
// lifetime of the object and removed afterwards; the previous current
// directory comes back. Tests of code that writes files in the current
// directory (settings, printer ports, pictures) run inside one.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class ScratchDirectory {
public:
    // tag names the directory; with workFolder, the current directory is a
    // folder of that name inside it, so that a file written "../" from it
    // stays inside the scratch directory too.
    explicit ScratchDirectory(const std::string& tag, const char* workFolder = nullptr)
        : previous_(std::filesystem::current_path())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("tagsmith-" + tag + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch directory from " + pattern);
        }
        root_ = pattern;
        path_ = workFolder == nullptr ? root_ : root_ / workFolder;
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory()
    {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
        std::filesystem::remove_all(root_, error);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // The current directory while the object lives.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
    std::filesystem::path path_;
};
