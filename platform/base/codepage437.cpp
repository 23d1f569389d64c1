/*
 * Converts between code page 437 and Unicode with one 128-entry table for 80h..FFh, while
 * printable ASCII passes through unchanged in both directions. The reverse direction uses a copy
 * of that table sorted at compile time and searched by binary search, then a short alias list for
 * look-alike characters. The UTF-8 reader decodes one code point per call, so typed text can be
 * fed through cp437FromUnicode one character at a time.
 */
#include "platform/base/codepage437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pc {
namespace {

// The upper half of code page 437, 80h..FFh.
constexpr char32_t UPPER_HALF[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88h
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98h
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8h
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8h
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8h
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8h
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8h
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8h
};

// Characters keyboards type for shapes the code page files under a
// neighbouring code point.
constexpr std::pair<char32_t, std::uint8_t> ALIASES[] = {
    {0x03B2, 0xE1},  // Greek beta, drawn as sharp s
    {0x03BC, 0xE6},  // Greek mu, the micro sign's twin
    {0x2126, 0xEA},  // ohm sign
    {0x2022, 0xF9},  // bullet
};

// (code point, code) sorted by code point, for the reverse look-up.
struct ReverseTable {
    // Each pair is (code point, code), so sorting the pairs orders them by code point first.
    std::array<std::pair<char32_t, std::uint8_t>, 128> entries{};

    // Runs during constant evaluation when REVERSE is initialised, which needs a constexpr
    // std::sort.
    constexpr ReverseTable()
    {
        for (std::size_t i = 0; i < 128; ++i) {
            entries[i] = {UPPER_HALF[i], static_cast<std::uint8_t>(0x80 + i)};
        }
        // The sort is what makes the lower_bound search in cp437FromUnicode valid.
        std::sort(entries.begin(), entries.end());
    }
};

constexpr ReverseTable REVERSE;

}  // namespace

std::optional<std::uint8_t> cp437FromUnicode(char32_t character)
{
    // Control characters and 7Fh appear in neither the table nor the alias list, so they end at
    // nullopt.
    if (character >= 0x20 && character <= 0x7E) {
        return static_cast<std::uint8_t>(character);
    }
    const auto& entries = REVERSE.entries;
    // Probing with code 0 sorts before any entry with the same code point, since every code is 80h
    // or more, so lower_bound lands on the match if there is one. Example: U+00E9 finds code 82h.
    const auto found =
        std::lower_bound(entries.begin(), entries.end(), std::pair<char32_t, std::uint8_t>{character, 0});
    if (found != entries.end() && found->first == character) {
        return found->second;
    }
    // Aliases are checked only after the table misses, so a code point that is in the table always
    // gets its table code.
    for (const auto& [alias, code] : ALIASES) {
        if (alias == character) {
            return code;
        }
    }
    return std::nullopt;
}

char32_t unicodeFromCp437(std::uint8_t code)
{
    // Codes 00h..1Fh and 7Fh fall through to the final line and answer 0.
    if (code >= 0x20 && code <= 0x7E) {
        return code;
    }
    // Example: 82h reads UPPER_HALF[2], which is U+00E9.
    return code >= 0x80 ? UPPER_HALF[code - 0x80] : 0;
}

std::optional<char32_t> nextUtf8CodePoint(std::string_view text, std::size_t& at)
{
    // Precondition: at < text.size(); the lead byte is read without a bounds test.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // at moves past the lead byte first, so every failure below leaves it exactly one byte further
    // on.
    const std::uint8_t lead = byte(at++);
    int following = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        return lead;
    }
    // The lead's high bits give the number of continuation bytes. A stray continuation byte
    // (10xxxxxx) or a lead of F8h and above takes the last branch.
    if ((lead & 0xE0) == 0xC0) {
        following = 1;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        following = 2;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        following = 3;
        code = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    // A sequence cut short by the end of the text fails before any continuation byte is read.
    if (at + static_cast<std::size_t>(following) > text.size()) {
        return std::nullopt;
    }
    for (int i = 0; i < following; ++i) {
        const std::uint8_t next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Example: E2 82 AC gives 2 from the lead, then (2 << 6) | 02h = 82h, then (82h << 6) |
        // 2Ch = 20ACh.
        code = (code << 6) | (next & 0x3Fu);
    }
    // at moves past the continuation bytes only once all of them have proved valid.
    at += static_cast<std::size_t>(following);
    return code;
}

}  // namespace pc
