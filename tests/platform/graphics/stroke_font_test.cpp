// Reading a stroked font's text: the measures of its header and the letters of
// its glyph records must stay in range, or the font is refused whole.
#include "platform/graphics/stroke_font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A font of one glyph, "A": extents K to W (-7 to 5), one stroke from (0, -12)
// to (0, 5). The measures are the shipped fonts' own.
struct FontText {
    std::string scale = "1.0";
    std::string baseline = "9";
    std::string cap = "21";
    std::string descent = "7";
    std::string height = "32";
    std::string glyph = "    1  3KWRFRW";

    std::string text() const
    {
        return "font TEST\nscale " + scale + "\nbaseline " + baseline + "\ncap " + cap + "\ndescent " + descent +
               "\nheight " + height + "\nglyphs 65\n" + glyph + "\n";
    }
};

TEST(StrokeFontTest, AGoodFontReadsWithItsMeasuresAndStrokes)
{
    const auto font = StrokeFont::parse(FontText{}.text());
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->baseline(), 9);
    EXPECT_EQ(font->capHeight(), 21);
    EXPECT_EQ(font->descent(), 7);
    EXPECT_EQ(font->height(), 32);
    const StrokeGlyph& a = font->glyph('A');
    ASSERT_TRUE(a.present);
    EXPECT_EQ(a.left, -7);
    EXPECT_EQ(a.right, 5);
    ASSERT_EQ(a.points.size(), 2u);
    EXPECT_EQ(a.points[0].y, -12);
    EXPECT_TRUE(a.points[0].penUp);
    EXPECT_EQ(a.points[1].y, 5);
    EXPECT_FALSE(a.points[1].penUp);
}

TEST(StrokeFontTest, MeasuresAndLettersOutOfRangeRefuseTheFont)
{
    struct Case {
        const char* what;
        FontText font;
        bool accepted;
    };
    const Case cases[] = {
        // Measures: 255 font units either way at most.
        {"cap and height at the limit", {.cap = "255", .descent = "0", .height = "255"}, true},
        {"cap 256", {.cap = "256", .descent = "0", .height = "256"}, false},
        {"the largest cap with a descent of 1 (the sum overflowed)", {.cap = "2147483647", .descent = "1"}, false},
        {"cap and height the largest int", {.cap = "2147483647", .descent = "0", .height = "2147483647"}, false},
        {"descent 256", {.descent = "256"}, false},
        {"height 256", {.height = "256"}, false},
        {"baseline -255", {.baseline = "-255"}, true},
        {"baseline 255", {.baseline = "255"}, true},
        {"baseline the smallest int", {.baseline = "-2147483648"}, false},
        {"baseline 256", {.baseline = "256"}, false},
        {"baseline beyond an int", {.baseline = "99999999999"}, false},
        {"height short of cap and descent", {.height = "27"}, false},
        // Letters: ' ' to '~' only, extents and points alike.
        {"the widest letters", {.glyph = "    1  3 ~ ~~ "}, true},
        {"an extent past '~'", {.glyph = "    1  3K\x7fRFRW"}, false},
        {"an extent below ' '", {.glyph = "    1  3\x01WRFRW"}, false},
        {"a point past '~'", {.glyph = "    1  3KWRF\x7fW"}, false},
        {"a point with the high bit set", {.glyph = "    1  3KWRF\xc8W"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StrokeFont::parse(c.font.text()).has_value(), c.accepted);
    }
}

}  // namespace
