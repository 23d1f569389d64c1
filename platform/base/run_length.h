// The byte-oriented run-length code that PostScript's RunLengthDecode and
// PCL's compression method 2 (TIFF PackBits) both read: a length byte 0..127
// copies the next 1..128 bytes, a length byte 257 - n repeats the next byte n
// times (n = 2..maxRun).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// How many of the count bytes from data on equal data[0] in an unbroken run
// (count > 0): the printers' codes all look for runs, short ones in a
// picture, long ones over pages that are mostly one colour, which are read
// a word at a time.
inline std::size_t RepeatLength(const std::uint8_t* data, std::size_t count)
{
    if (count < 2 || data[1] != data[0]) {
        return 1;
    }
    const std::uint64_t repeated = 0x0101010101010101ULL * data[0];
    std::size_t run = 2;
    while (run + 8 <= count) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + run, sizeof word);
        if (word != repeated) {
            break;
        }
        run += 8;
    }
    while (run < count && data[run] == data[0]) {
        ++run;
    }
    return run;
}

// Appends the code of count bytes of data to out. maxRun is the longest
// repeat written: 128 for PostScript; 127 for printers that take no longer.
void EncodeRunLength(const std::uint8_t* data, std::size_t count, std::size_t maxRun, std::vector<std::uint8_t>& out);
