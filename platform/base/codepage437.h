// Code page 437, the PC's character set, and Unicode: how a typed character
// becomes the code the keyboard services hand to the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// The code page 437 code of a typed character: ASCII 20h..7Eh as it is, the
// accented letters, symbols, Greek letters and box drawing of 80h..FFh by
// their Unicode code points. Characters with no code page 437 form answer
// nothing, and so do control characters and the graphic forms of codes below
// 20h and of 7Fh: typing a musical note must not read as Enter.
std::optional<std::uint8_t> cp437FromUnicode(char32_t character);

// The Unicode code point of a code page 437 code from 20h up (the inverse of
// cp437FromUnicode); 0 for the codes a keyboard cannot type.
char32_t unicodeFromCp437(std::uint8_t code);

// Reads the code point of UTF-8 text that starts at `at` and moves `at` past
// it. A malformed sequence answers nothing and moves `at` on by its first
// byte only, so that a reader that skips it resumes at the next byte.
std::optional<char32_t> nextUtf8CodePoint(std::string_view text, std::size_t& at);

}  // namespace pc
