// The byte-oriented run-length code that PostScript's RunLengthDecode and
// PCL's compression method 2 (TIFF PackBits) both read: a length byte 0..127
// copies the next 1..128 bytes, a length byte 257 - n repeats the next byte n
// times (n = 2..maxRun).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Appends the code of count bytes of data to out. maxRun is the longest
// repeat written: 128 for PostScript; 127 for printers that take no longer.
void EncodeRunLength(const std::uint8_t* data, std::size_t count, std::size_t maxRun, std::vector<std::uint8_t>& out);
