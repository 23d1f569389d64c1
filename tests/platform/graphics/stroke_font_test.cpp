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
    std::string glyphs = "65";  // the first glyph's character code
    std::string glyph = "    1  3KWRFRW";

    std::string text() const
    {
        return "font TEST\nscale " + scale + "\nbaseline " + baseline + "\ncap " + cap + "\ndescent " + descent +
               "\nheight " + height + "\nglyphs " + glyphs + "\n" + glyph + "\n";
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

// A record may run on over further lines until it holds all its pairs; it
// reads exactly as the same record on one line, and a blank line before the
// next record does not use up a character code.
TEST(StrokeFontTest, ARecordContinuedOverLinesReadsAsOnOneLine)
{
    // Extents KW, a stroke down the middle, a pen lift, a bar across.
    FontText oneLine;
    oneLine.glyph = "    1  6KWRFRW RPMTM\n    2  3KWRFRW";
    FontText split;
    split.glyph = "    1  6KWRF\nRW\n RPMTM\n\n    2  3KWRFRW";  // a line may start with the pen lift's space
    const auto expected = StrokeFont::parse(oneLine.text());
    const auto font = StrokeFont::parse(split.text());
    ASSERT_TRUE(expected.has_value());
    ASSERT_TRUE(font.has_value());

    const StrokeGlyph& want = expected->glyph('A');
    const StrokeGlyph& got = font->glyph('A');
    ASSERT_EQ(want.points.size(), 4u);
    EXPECT_TRUE(want.points[2].penUp) << "the bar starts a new stroke";
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.right, want.right);
    ASSERT_EQ(got.points.size(), want.points.size());
    for (std::size_t i = 0; i < want.points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.points[i].x, want.points[i].x);
        EXPECT_EQ(got.points[i].y, want.points[i].y);
        EXPECT_EQ(got.points[i].penUp, want.points[i].penUp);
    }
    EXPECT_TRUE(font->glyph('B').present);
    EXPECT_FALSE(font->glyph('C').present);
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
        // The first character code: a whole number from 0 to 255.
        {"first code 255", {.glyphs = "255", .glyph = ""}, true},
        {"first code 300", {.glyphs = "300", .glyph = ""}, false},
        {"first code 65x", {.glyphs = "65x"}, false},
        {"first code 65.9", {.glyphs = "65.9"}, false},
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
