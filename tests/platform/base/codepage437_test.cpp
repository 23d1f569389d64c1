// Code page 437 and Unicode: the two directions agree on every typable code.
#include <gtest/gtest.h>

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

}  // namespace
