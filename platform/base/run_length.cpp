/*
 * Encodes in one pass, choosing at each position between a repeat of two or more bytes and a
 * literal stretch. For A A A B C it writes 254, A, then 1, B, C.
 */
#include "platform/base/run_length.h"

#include <algorithm>

void EncodeRunLength(const std::uint8_t* data, std::size_t count, std::size_t maxRun, std::vector<std::uint8_t>& out)
{
    std::size_t at = 0;
    while (at < count) {
        const std::size_t run = RepeatLength(data + at, std::min(count - at, maxRun));
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(data[at]);
            at += run;
            continue;
        }
        // A literal stretch, up to the next pair of equal bytes.
        std::size_t literal = 1;
        // A literal stops before a pair of equal bytes so the pair can start a repeat, and it also
        // stops at 128 bytes, which is length byte 127.
        while (at + literal < count && literal < 128 &&
               !(at + literal + 1 < count && data[at + literal] == data[at + literal + 1])) {
            ++literal;
        }
        out.push_back(static_cast<std::uint8_t>(literal - 1));
        out.insert(out.end(), data + at, data + at + literal);
        at += literal;
    }
}
