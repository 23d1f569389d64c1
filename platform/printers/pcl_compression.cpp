#include "platform/printers/pcl_compression.h"

#include "platform/base/run_length.h"

#include <algorithm>
#include <cstring>

namespace {

// What is left of a count beyond what its field holds, in bytes that go on
// while they are 255 and end with one below it (0 when nothing is left).
void putRemainder(std::size_t rest, std::vector<std::uint8_t>& out)
{
    while (rest >= 255) {
        out.push_back(255);
        rest -= 255;
    }
    out.push_back(static_cast<std::uint8_t>(rest));
}

// The first byte at or after from where row and seed differ, or count.
// Rows mostly repeat their seed, so equal stretches are passed a word at a time.
std::size_t nextChange(const std::uint8_t* row, const std::uint8_t* seed, std::size_t from, std::size_t count)
{
    std::size_t at = from;
    while (at + 8 <= count && std::memcmp(row + at, seed + at, 8) == 0) {
        at += 8;
    }
    while (at < count && row[at] == seed[at]) {
        ++at;
    }
    return at;
}

}  // namespace

void encodeRunPairs(const std::uint8_t* row, std::size_t count, std::vector<std::uint8_t>& out)
{
    std::size_t at = 0;
    while (at < count) {
        // Long runs go as pairs of 256.
        std::size_t run = RepeatLength(row + at, count - at);
        at += run;
        for (; run > 256; run -= 256) {
            out.push_back(255);
            out.push_back(row[at - 1]);
        }
        out.push_back(static_cast<std::uint8_t>(run - 1));
        out.push_back(row[at - 1]);
    }
}

void encodeDeltaRow(const std::uint8_t* row, const std::uint8_t* seed, std::size_t count,
                    std::vector<std::uint8_t>& out)
{
    constexpr std::size_t MAX_BYTES = 8;
    constexpr std::size_t OFFSET_FIELD_MAX = 31;
    std::size_t current = 0;  // the byte after the previous change
    for (std::size_t start = nextChange(row, seed, 0, count); start < count;
         start = nextChange(row, seed, current, count)) {
        std::size_t end = start + 1;
        while (end < count && end - start < MAX_BYTES && row[end] != seed[end]) {
            ++end;
        }
        const std::size_t offset = start - current;
        out.push_back(static_cast<std::uint8_t>(((end - start - 1) << 5) | std::min(offset, OFFSET_FIELD_MAX)));
        if (offset >= OFFSET_FIELD_MAX) {
            putRemainder(offset - OFFSET_FIELD_MAX, out);
        }
        out.insert(out.end(), row + start, row + end);
        current = end;
    }
}

void encodeCompressedDelta(const std::uint8_t* row, const std::uint8_t* seed, std::size_t count,
                           std::vector<std::uint8_t>& out)
{
    constexpr std::size_t LITERAL_OFFSET_MAX = 15;
    constexpr std::size_t LITERAL_COUNT_MAX = 7;  // count - 1
    constexpr std::size_t RUN_OFFSET_MAX = 3;
    constexpr std::size_t RUN_COUNT_MAX = 31;  // count - 2
    constexpr std::size_t SHORTEST_REPEAT_OUT_OF_LITERAL = 4;
    std::size_t current = 0;
    for (std::size_t start = nextChange(row, seed, 0, count); start < count;
         start = nextChange(row, seed, current, count)) {
        const std::size_t offset = start - current;
        const std::size_t run = RepeatLength(row + start, count - start);
        if (run >= 2) {
            // A repeat may run on over bytes the seed already has: they cost nothing.
            const std::size_t countField = run - 2;
            out.push_back(static_cast<std::uint8_t>(0x80 | (std::min(offset, RUN_OFFSET_MAX) << 5) |
                                                    std::min(countField, RUN_COUNT_MAX)));
            if (offset >= RUN_OFFSET_MAX) {
                putRemainder(offset - RUN_OFFSET_MAX, out);
            }
            if (countField >= RUN_COUNT_MAX) {
                putRemainder(countField - RUN_COUNT_MAX, out);
            }
            out.push_back(row[start]);
            current = start + run;
            continue;
        }
        // Literal bytes up to the next unchanged byte or the start of a repeat
        // of four or more. A shorter repeat stays in the literal: there it
        // costs its two or three bytes, on its own a command and a byte, and
        // the literal after it one more command.
        std::size_t end = start + 1;
        while (end < count && row[end] != seed[end] &&
               RepeatLength(row + end, std::min(count - end, SHORTEST_REPEAT_OUT_OF_LITERAL)) <
                   SHORTEST_REPEAT_OUT_OF_LITERAL) {
            ++end;
        }
        const std::size_t countField = end - start - 1;
        out.push_back(static_cast<std::uint8_t>((std::min(offset, LITERAL_OFFSET_MAX) << 3) |
                                                std::min(countField, LITERAL_COUNT_MAX)));
        if (offset >= LITERAL_OFFSET_MAX) {
            putRemainder(offset - LITERAL_OFFSET_MAX, out);
        }
        if (countField >= LITERAL_COUNT_MAX) {
            putRemainder(countField - LITERAL_COUNT_MAX, out);
        }
        out.insert(out.end(), row + start, row + end);
        current = end;
    }
}
