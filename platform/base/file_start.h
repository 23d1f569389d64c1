// Reading the files the program is given, within a bound. A name in the
// current directory may be anything: a folder, a FIFO that blocks the first
// read, a device such as /dev/zero that never ends, or a file far larger than
// the program could need. Only an ordinary file is read, and never past the
// number of bytes its reader can use.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The first maxBytes bytes of the ordinary file at path (all of it when it is
// shorter). Nothing when it cannot be opened or read or is no ordinary file.
[[nodiscard]] std::optional<std::string> readFileStart(const std::string& path, std::size_t maxBytes);
