// What the fuzz targets share: a private folder to work in, and the input
// written there under the name the program reads it by.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

inline std::string& privateFolder()
{
    static std::string folder;
    return folder;
}

// Makes a fresh temporary folder the current directory, once per process:
// the program reads its files from the current directory by name. The
// folder goes when the process ends normally; after a crash it stays, with
// the input that was being read.
inline void enterPrivateFolder()
{
    static const bool entered = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tagsmith-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
            std::perror("tagsmith fuzz: private folder");
            std::abort();
        }
        privateFolder() = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
            std::filesystem::remove_all(privateFolder(), ignored);
        });
        return true;
    }();
    (void)entered;
}

// Replaces fileName in the current directory with the input's bytes.
inline void writeInput(const char* fileName, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(fileName, "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::perror(fileName);
        std::abort();
    }
}

}  // namespace fuzzing
