// Where the read-only files that come with the program are found: the current
// directory first, then the program's data directory.
#pragma once

#include <optional>
#include <string>

// The path to open for a data file, or nothing when neither place has it.
std::optional<std::string> findDataFile(const std::string& name);

// The program's data directory: "data" beside the executable when it exists
// (a build tree), else the installed data directory.
std::string dataDirectory();
