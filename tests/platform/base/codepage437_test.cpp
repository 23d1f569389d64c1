// Code page 437 and Unicode: the two directions agree on every typable code.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/base/codepage437.h"

namespace {

TEST(CodePage437, EveryTypableCodeSurvivesTheRoundTrip)
{
    for (int code = 0x20; code <= 0xFF; ++code) {
        if (code == 0x7F) {
            continue;
        }
        const char32_t character = pc::unicodeFromCp437(static_cast<std::uint8_t>(code));
        ASSERT_NE(character, 0u) << "code " << std::hex << code;
        EXPECT_EQ(pc::cp437FromUnicode(character), static_cast<std::uint8_t>(code)) << "code " << std::hex << code;
    }
    EXPECT_EQ(pc::unicodeFromCp437(0x0D), 0u);
    EXPECT_EQ(pc::unicodeFromCp437(0x7F), 0u);
}

// UTF-8 is read a code point at a time; a malformed sequence gives nothing and
// moves on by one byte, so that what follows it is still read.
TEST(CodePage437, Utf8IsReadACodePointAtATime)
{
    struct Case {
        const char* what;
        std::string_view text;
        std::optional<char32_t> expected;
        std::size_t next;
    };
    const Case cases[] = {
        {"ASCII", "A", U'A', 1},
        {"two bytes", "\xC3\xA9", U'\u00E9', 2},
        {"three bytes", "\xE2\x96\x88", U'\u2588', 3},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"a lone continuation byte", "\x80" "A", std::nullopt, 1},
        {"a bad continuation", "\xC3" "A", std::nullopt, 1},
        {"cut short", "\xE2\x96", std::nullopt, 1},
        {"no such lead", "\xFF", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t at = 0;
        EXPECT_EQ(pc::nextUtf8CodePoint(c.text, at), c.expected);
        EXPECT_EQ(at, c.next);
    }
}

}  // namespace
