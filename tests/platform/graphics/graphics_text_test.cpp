// Text: the 8 x 8 bitmap font and the stroked fonts, their sizes, placement
// and the loading of font files.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include "tests/support/files.h"
#include "tests/support/graphics_test.h"
#include "tests/support/scratch_directory.h"

namespace gfxtest {
namespace {

namespace fs = std::filesystem;

using TextTest = ScreenTest;

// Code page 437 block characters.
constexpr const char* FULL_BLOCK = "\xDB";
constexpr char UPPER_HALF = '\xDF';
// Fills the left half of a cell, 4 columns by 8 rows at size 1; with the upper half it shows the
// scaling across and the scaling down separately.
constexpr char LEFT_HALF = '\xDD';

// ---------------------------------------------------------------------------
// The 8 x 8 font

TEST_F(TextTest, BitmapTextScalesEachDotToASquare)
{
    // Size 0 is drawn as size 1, so n is the pixels per font dot. At size 3 each dot is a 3 x 3
    // square and the two characters make a box 48 wide and 24 tall.
    for (int size : {0, 1, 2, 3, 10}) {
        SCOPED_TRACE(::testing::Message() << "size " << size);
        const int n = size == 0 ? 1 : size;
        const Picture drawn = drawnBy([&] {
            settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
            setcolor(0x1C);  // drawn as 12
            const char text[] = {UPPER_HALF, LEFT_HALF, '\0'};
            outtextxy(20, 30, text);
            // Each character advances 8 n pixels, so two take 16 n; at size 10 that is 160.
            EXPECT_EQ(textwidth(text), 16 * n);
            EXPECT_EQ(textwidth(""), 0);
            EXPECT_EQ(textheight(text), 8 * n);
        });
        Picture expected = blank();
        // The first glyph's top half: at n = 2 the box runs from (20, 30) to (35, 37).
        expected.fillBox(20, 30, 20 + 8 * n - 1, 30 + 4 * n - 1, 12);          // upper half
        // The second glyph starts one cell, 8 n, further right and keeps its left 4 n columns; at
        // n = 2 that is (36, 30) to (43, 45).
        expected.fillBox(20 + 8 * n, 30, 20 + 12 * n - 1, 30 + 8 * n - 1, 12); // left half
        EXPECT_TRUE(samePicture(drawn, expected));
    }
}

// Code page 437 has a visible glyph for every character but the two blanks and
// the terminator; the fonts the 8 x 8 font is made from lack a few of them.
TEST_F(TextTest, EveryVisibleCharacterOfTheBitmapFontDrawsInsideItsCell)
{
    openPage(24, 24);  // room for one cell and its neighbours
    // Code 0 is the string terminator, so the loop starts at 1.
    for (int code = 1; code < 256; ++code) {
        SCOPED_TRACE(::testing::Message() << "character 0x" << std::hex << code);
        const char text[] = {static_cast<char>(code), '\0'};
        const Box box = boundingBox(drawnBy([&] { outtextxy(8, 8, text); }));
        // The two blank characters must draw nothing at all.
        if (code == 0x20 || code == 0xFF) {
            EXPECT_TRUE(box.empty());
            continue;
        }
        // ASSERT ends the whole test at the first visible character that draws nothing, since an
        // empty box has no edges to compare.
        ASSERT_FALSE(box.empty());
        // The cell drawn at (8, 8) covers x and y from 8 to 15; a glyph that spills into a
        // neighbouring cell fails one of these four bounds.
        EXPECT_GE(box.left, 8);
        EXPECT_GE(box.top, 8);
        EXPECT_LE(box.right, 15);
        EXPECT_LE(box.bottom, 15);
    }
}

// Space (0x20) and 0x7F are left out; codes 0x21 to 0x7E are '!' to '~'.
TEST_F(TextTest, StrokedFontsDrawEveryPrintableAsciiCharacter)
{
    openPage(200, 200);
    for (int font : {TRIPLEX_FONT, SMALL_FONT, BOLD_FONT}) {
        for (int code = 0x21; code < 0x7F; ++code) {
            SCOPED_TRACE(::testing::Message() << "font " << font << " character '" << static_cast<char>(code) << "'");
            const char text[] = {static_cast<char>(code), '\0'};
            const Picture drawn = drawnBy([&] {
                settextstyle(font, HORIZ_DIR, 4);
                outtextxy(50, 50, text);
                // The triplex J's Hershey record gives it no width (left and right
                // extents both -8); TriplexJTakesRoom below waits for the font
                // build to mend it.
                if (!(font == TRIPLEX_FONT && code == 'J')) {
                    EXPECT_GT(textwidth(text), 0);
                }
            });
            // The strokes are required for every character, the triplex J included, even where the
            // width check is skipped.
            EXPECT_FALSE(boundingBox(drawn).empty());
        }
    }
}

TEST_F(TextTest, TriplexJTakesRoom)
{
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    // The advance width is checked apart from the strokes, which are drawn below.
    EXPECT_GT(textwidth("J"), 0);
    // Its strokes end before the next letter begins.
    const Box j = boundingBox(drawnBy([] {
        settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
        outtextxy(100, 100, "J");
    }));
    // The next character would start at 100 plus the advance width, so the rightmost stroke pixel
    // may reach that column but not pass it.
    EXPECT_LE(j.right, 100 + textwidth("J"));
}

TEST_F(TextTest, VerticalBitmapTextRunsUpwardWithGlyphTopsToTheLeft)
{
    const Picture drawn = drawnBy([] {
        settextstyle(DEFAULT_FONT, VERT_DIR, 2);
        const char text[] = {UPPER_HALF, LEFT_HALF, '\0'};
        outtextxy(100, 50, text);  // the box is 16 wide and 32 tall
    });
    // At size 2 each cell is 16 x 16 and the box spans x 100 to 115 and y 50 to 81. The first
    // character's cell is y 66 to 81 and the second's y 50 to 65, so the text runs up the screen.
    // Each glyph turns a quarter turn, so its half fills 8 of the 16 columns or rows.
    Picture expected = blank();
    // First character in the lower cell: its upper half faces left.
    expected.fillBox(100, 66, 107, 81, WHITE);
    // Second character in the upper cell: its left half faces down.
    expected.fillBox(100, 58, 115, 65, WHITE);
    EXPECT_TRUE(samePicture(drawn, expected));
}

TEST_F(TextTest, BitmapTextBoxIsPlacedByTheJustification)
{
    struct Case {
        int direction, horiz, vert;
        int left, top;  // where the box of two full blocks at size 2 lands for the point (200, 100)
    };
    // Horizontal: the box is 32 x 16; vertical: 16 x 32.
    const Case cases[] = {
        {HORIZ_DIR, LEFT_TEXT, TOP_TEXT, 200, 100},     {HORIZ_DIR, CENTER_TEXT, TOP_TEXT, 184, 100},
        {HORIZ_DIR, RIGHT_TEXT, TOP_TEXT, 169, 100},    {HORIZ_DIR, LEFT_TEXT, CENTER_TEXT, 200, 92},
        {HORIZ_DIR, LEFT_TEXT, BOTTOM_TEXT, 200, 85},   {HORIZ_DIR, RIGHT_TEXT, BOTTOM_TEXT, 169, 85},
        {HORIZ_DIR, CENTER_TEXT, CENTER_TEXT, 184, 92}, {VERT_DIR, LEFT_TEXT, TOP_TEXT, 200, 100},
        {VERT_DIR, CENTER_TEXT, CENTER_TEXT, 192, 84},  {VERT_DIR, RIGHT_TEXT, BOTTOM_TEXT, 185, 69},
    };
    // Right and bottom justification put the last column or row on the point itself: 169 + 31 =
    // 200 and 85 + 15 = 100. Centring subtracts half the box: 200 - 16 = 184 and 100 - 8 = 92
    // horizontally, and 200 - 8 = 192 and 100 - 16 = 84 upright. At right and bottom the upright
    // 16 x 32 box starts at 185 and 69.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << c.direction << " justify " << c.horiz << ","
                                          << c.vert);
        const Picture drawn = drawnBy([&] {
            settextstyle(DEFAULT_FONT, c.direction, 2);
            settextjustify(c.horiz, c.vert);
            // Two full blocks fill every pixel of the text box, so the expected picture is one
            // solid rectangle and any offset in placement shows.
            outtextxy(200, 100, "\xDB\xDB");
        });
        // The box's size depends only on the direction, since both characters are full blocks at
        // size 2.
        const int width = c.direction == HORIZ_DIR ? 32 : 16;
        const int height = c.direction == HORIZ_DIR ? 16 : 32;
        Picture expected = blank();
        expected.fillBox(c.left, c.top, c.left + width - 1, c.top + height - 1, WHITE);
        EXPECT_TRUE(samePicture(drawn, expected));
    }
}

TEST_F(TextTest, OuttextDrawsAtAndAdvancesTheCurrentPosition)
{
    // "Tag" is three 8-pixel cells, 24 wide. The second text therefore starts where outtext leaves
    // the position: 30 + 24 = 54.
    const Picture atPoint = drawnBy([] { outtextxy(30, 40, "Tag"); outtextxy(54, 40, "smith"); });
    const Picture fromPosition = drawnBy([] {
        moveto(30, 40);
        outtext("Tag");
        EXPECT_EQ(getx(), 54);
        EXPECT_EQ(gety(), 40);
        outtext("smith");
    });
    // Both ways must give the same pixels, so outtext draws at the current position with the same
    // placement as outtextxy.
    EXPECT_TRUE(samePicture(fromPosition, atPoint));

    // Only left-justified horizontal text moves the position.
    settextjustify(CENTER_TEXT, TOP_TEXT);
    moveto(30, 40);
    outtext("Tag");
    // Centred text leaves x at 30 even though "Tag" was drawn.
    EXPECT_EQ(getx(), 30);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    outtext("Tag");
    // Upright text leaves both coordinates where they were, even when it is left and top
    // justified.
    EXPECT_EQ(getx(), 30);
    EXPECT_EQ(gety(), 40);
}

TEST_F(TextTest, TextSettingsRefuseBadValues)
{
    // These valid settings come first; every refused call below must leave them as they are.
    settextstyle(TRIPLEX_FONT, VERT_DIR, 3);
    settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
    settextstyle(BOLD_FONT + 1, HORIZ_DIR, 1);
    EXPECT_EQ(graphresult(), grInvalidFontNum);
    settextstyle(-1, HORIZ_DIR, 1);
    EXPECT_EQ(graphresult(), grInvalidFontNum);
    // A justification one past RIGHT_TEXT is refused with the general grError, not the font error
    // above.
    settextjustify(RIGHT_TEXT + 1, TOP_TEXT);
    EXPECT_EQ(graphresult(), grError);
    settextjustify(LEFT_TEXT, TOP_TEXT + 1);
    EXPECT_EQ(graphresult(), grError);
    // A zero multiplier in setusercharsize is refused as well.
    setusercharsize(0, 1, 1, 1);
    EXPECT_EQ(graphresult(), grError);
    // Reading the settings back shows that those of the first two calls survived all five refused
    // calls.
    textsettingstype text{};
    gettextsettings(&text);
    EXPECT_EQ(text.font, TRIPLEX_FONT);
    EXPECT_EQ(text.direction, VERT_DIR);
    EXPECT_EQ(text.charsize, 3);
    EXPECT_EQ(text.horiz, RIGHT_TEXT);
    EXPECT_EQ(text.vert, BOTTOM_TEXT);
}

// ---------------------------------------------------------------------------
// Stroked fonts: sizes

// The bold font has whole-pixel metrics at its own size (two pixels per font
// unit), so its sizes can be checked exactly.
TEST_F(TextTest, StrokedSizesScaleTheFontsOwnSize)
{
    // Size 4 is the bold font's own size, the 1 / 1 row of the table below.
    settextstyle(BOLD_FONT, HORIZ_DIR, 4);
    ASSERT_EQ(graphresult(), grOk);
    const int ownHeight = textheight("H");
    const int ownWidth = textwidth("HI");
    const Box ownGlyph = boundingBox(drawnBy([] {
        settextstyle(BOLD_FONT, HORIZ_DIR, 4);
        outtextxy(100, 100, "H");
    }));
    // A remainder of 1 makes truncation and rounding differ. If the height were 40, size 2 would
    // give 40 * 2 / 3 = 26 truncated but 27 rounded.
    ASSERT_EQ(ownHeight % 3, 1) << "a height that does not divide evenly shows truncation";

    // Each row is {size, multiplier, divisor}. The pixel measures at that size are the size-4
    // measures times multiplier over divisor: size 8 is 5 / 2 and size 1 is 1 / 3.
    const int sizes[][3] = {{1, 1, 3}, {2, 2, 3}, {3, 3, 4}, {4, 1, 1}, {5, 4, 3},
                            {6, 5, 3}, {7, 2, 1}, {8, 5, 2}, {9, 3, 1}, {10, 4, 1}};
    for (const auto& [size, mult, div] : sizes) {
        SCOPED_TRACE(::testing::Message() << "size " << size);
        settextstyle(BOLD_FONT, HORIZ_DIR, size);
        // The integer expression multiplies first and truncates once, at the division, and the
        // measures must match it exactly.
        EXPECT_EQ(textheight("H"), ownHeight * mult / div);
        EXPECT_EQ(textwidth("HI"), ownWidth * mult / div);
        const Box glyph = boundingBox(drawnBy([&] {
            settextstyle(BOLD_FONT, HORIZ_DIR, size);
            outtextxy(20, 20, "H");
        }));
        // The drawn strokes are compared by their span, one less than the box size. The span is
        // scaled in real numbers, and the result may be a pixel off either way.
        EXPECT_NEAR(glyph.height() - 1, (ownGlyph.height() - 1) * mult / double(div), 1.0);
        EXPECT_NEAR(glyph.width() - 1, (ownGlyph.width() - 1) * mult / double(div), 1.0);
    }
}

TEST_F(TextTest, UserCharSizeScalesWidthAndHeightApart)
{
    // The size-4 measures are the base for the user ratios, as the 1 / 1 row shows.
    settextstyle(BOLD_FONT, HORIZ_DIR, 4);
    const int ownHeight = textheight("H");
    const int ownWidth = textwidth("HI");
    const Box ownGlyph = boundingBox(drawnBy([] {
        settextstyle(BOLD_FONT, HORIZ_DIR, 4);
        outtextxy(100, 100, "H");
    }));
    // Each row is {mx, dx, my, dy}, and width and height scale separately. For example, 3 / 2
    // across with 1 / 2 down makes a wide, flat H.
    const int ratios[][4] = {{3, 2, 1, 2}, {1, 3, 5, 4}, {1, 1, 1, 1}, {2, 1, 2, 1}};
    for (const auto& [mx, dx, my, dy] : ratios) {
        SCOPED_TRACE(::testing::Message() << mx << "/" << dx << " x " << my << "/" << dy);
        // Size 0 selects the user ratio, which setusercharsize then sets; the drawing below
        // repeats the two calls in the same order.
        settextstyle(BOLD_FONT, HORIZ_DIR, 0);
        setusercharsize(mx, dx, my, dy);
        // This is truncating integer arithmetic again: if the width were 45, 3 / 2 would give 67.
        EXPECT_EQ(textwidth("HI"), ownWidth * mx / dx);
        EXPECT_EQ(textheight("HI"), ownHeight * my / dy);
        const Box glyph = boundingBox(drawnBy([&] {
            settextstyle(BOLD_FONT, HORIZ_DIR, 0);
            setusercharsize(mx, dx, my, dy);
            outtextxy(20, 20, "H");
        }));
        // As with the sizes, each direction is checked against its own factor, to within one
        // pixel.
        EXPECT_NEAR(glyph.width() - 1, (ownGlyph.width() - 1) * mx / double(dx), 1.0);
        EXPECT_NEAR(glyph.height() - 1, (ownGlyph.height() - 1) * my / double(dy), 1.0);
    }
}

TEST_F(TextTest, StrokedTextHeightIsTheSameForEveryText)
{
    for (int font : {TRIPLEX_FONT, SMALL_FONT, BOLD_FONT}) {
        for (int size : {1, 4, 7}) {
            SCOPED_TRACE(::testing::Message() << "font " << font << " size " << size);
            settextstyle(font, HORIZ_DIR, size);
            const int height = textheight("H");
            EXPECT_GT(height, 0);
            // The empty string, descenders, a bar, spaces and characters the font lacks all
            // measure the same as "H", so the height comes from the font, not from the text.
            for (const char* text : {"", "a", "gjpqy", "|", "HELLO WORLD", "\x01\xDB"}) {
                EXPECT_EQ(textheight(text), height) << '"' << text << '"';
            }
            // These two characters add nothing to the width, but they still leave the height
            // unchanged.
            EXPECT_EQ(textwidth("\x01\xDB"), 0) << "characters the font lacks take no room";
        }
    }
}

// ---------------------------------------------------------------------------
// Stroked fonts: placement
//
// "H" is as wide on each side of its strokes, its strokes end on the baseline
// and reach the capital height; "p" reaches the bottom of the descenders.

struct StrokedFont {
    // Used only in the failure trace.
    const char* name;
    int font;
    int size;
};

// Two sizes each of the triplex and bold fonts show whether placement follows the size as well as
// the font.
const StrokedFont PLACEMENT_FONTS[] = {
    {"triplex size 4", TRIPLEX_FONT, 4},
    {"triplex size 7", TRIPLEX_FONT, 7},
    {"small size 4", SMALL_FONT, 4},
    {"bold size 4", BOLD_FONT, 4},
    {"bold size 2", BOLD_FONT, 2},
};

class StrokedPlacementTest : public TextTest {
protected:
    // Draws text at (X, Y) with the given font, direction and justification, and returns the box
    // of the pixels it set. The style is set inside the drawing, so each call stands alone.
    Box drawnBox(const StrokedFont& font, int direction, int horiz, int vert, const char* text)
    {
        return boundingBox(drawnBy([&] {
            settextstyle(font.font, direction, font.size);
            settextjustify(horiz, vert);
            outtextxy(X, Y, text);
        }));
    }

    // X and Y are half of 640 and 480, so text justified any way around the point has room on
    // every side.
    static constexpr int X = 320;
    static constexpr int Y = 240;
};

TEST_F(StrokedPlacementTest, HorizontalJustificationPlacesTheTextsWidth)
{
    for (const StrokedFont& font : PLACEMENT_FONTS) {
        SCOPED_TRACE(font.name);
        const Box left = drawnBox(font, HORIZ_DIR, LEFT_TEXT, TOP_TEXT, "H");
        const Box center = drawnBox(font, HORIZ_DIR, CENTER_TEXT, TOP_TEXT, "H");
        const Box right = drawnBox(font, HORIZ_DIR, RIGHT_TEXT, TOP_TEXT, "H");
        ASSERT_FALSE(left.empty());
        // The gap between x and the first stroke is the H's left side bearing, which lies inside
        // the text's width.
        const int bearing = left.left - X;
        EXPECT_GT(bearing, 0) << "LEFT starts the text, not the strokes, at x";
        // H is as wide on each side of its strokes, so with RIGHT the last stroke ends the same
        // bearing short of x. With a bearing of 3, strokes that start at 323 with LEFT end at 317
        // with RIGHT.
        EXPECT_NEAR(X - right.right, bearing, 1) << "RIGHT ends the text at x";
        // Left plus right equals twice X when the strokes' midpoint is on X; odd widths get one
        // pixel of slack.
        EXPECT_NEAR(center.left + center.right, 2 * X, 1) << "CENTER centres the text on x";
        // Horizontal justification must not move the text up or down, nor change its size.
        EXPECT_EQ(center.top, left.top);
        EXPECT_EQ(right.top, left.top);
        EXPECT_EQ(right.width(), left.width());
    }
}

TEST_F(StrokedPlacementTest, VerticalJustificationPlacesTheFontsBox)
{
    for (const StrokedFont& font : PLACEMENT_FONTS) {
        SCOPED_TRACE(font.name);
        settextstyle(font.font, HORIZ_DIR, font.size);
        // The font's box height, which is the same for every text, as shown earlier.
        const int height = textheight("H");
        const Box top = drawnBox(font, HORIZ_DIR, LEFT_TEXT, TOP_TEXT, "H");
        const Box center = drawnBox(font, HORIZ_DIR, LEFT_TEXT, CENTER_TEXT, "H");
        const Box bottom = drawnBox(font, HORIZ_DIR, LEFT_TEXT, BOTTOM_TEXT, "H");
        const Box descender = drawnBox(font, HORIZ_DIR, LEFT_TEXT, BOTTOM_TEXT, "p");
        // Capitals, a descender, a bar, brackets and tall lower-case letters together reach as far
        // up and down as the font's box allows.
        const Box tall = drawnBox(font, HORIZ_DIR, LEFT_TEXT, TOP_TEXT, "Hp|[(bdfhkl");

        // Only the capitals' top and bottom are centred on Y, not the whole box.
        EXPECT_NEAR(center.top + center.bottom, 2 * Y, 1) << "CENTER centres the capitals on y";
        EXPECT_NEAR(descender.bottom, Y, 1) << "BOTTOM puts the bottom of the descenders at y";
        // Going from TOP to BOTTOM lifts the text by the box height, so the two drawings' tops
        // differ by textheight.
        EXPECT_NEAR(top.top - bottom.top, height, 1) << "TOP puts the top of the font's box at y";
        EXPECT_GE(tall.top, Y) << "nothing reaches above the top of the box";
        // Strokes may go at most one pixel past the box's lower edge.
        EXPECT_LE(tall.bottom, Y + height + 1) << "nor below its bottom";
        EXPECT_GT(top.top, Y) << "the box leaves room above the capitals";
        // Vertical justification leaves x alone.
        EXPECT_EQ(top.left, bottom.left);
    }
}

TEST_F(StrokedPlacementTest, VerticalTextRunsUpwardWithGlyphTopsToTheLeft)
{
    for (const StrokedFont& font : PLACEMENT_FONTS) {
        SCOPED_TRACE(font.name);
        const Box flat = drawnBox(font, HORIZ_DIR, CENTER_TEXT, CENTER_TEXT, "H");
        const Box upright = drawnBox(font, VERT_DIR, CENTER_TEXT, CENTER_TEXT, "H");
        // Upright, the glyph turns a quarter turn: its width is the flat glyph's height, and its
        // height is the flat glyph's width.
        EXPECT_NEAR(upright.width(), flat.height(), 1);
        EXPECT_NEAR(upright.height(), flat.width(), 1);
        EXPECT_NEAR(upright.left + upright.right, 2 * X, 1) << "capitals centred across";
        EXPECT_NEAR(upright.top + upright.bottom, 2 * Y, 1) << "text centred along";

        // Along the text: BOTTOM starts it at y, TOP ends it there.
        const Box starts = drawnBox(font, VERT_DIR, CENTER_TEXT, BOTTOM_TEXT, "H");
        const Box ends = drawnBox(font, VERT_DIR, CENTER_TEXT, TOP_TEXT, "H");
        // Text that runs upward from BOTTOM leaves a gap between y and the first stroke. TOP
        // leaves the same bearing above y at the far end.
        EXPECT_GT(Y - starts.bottom, 0);
        EXPECT_NEAR(Y - starts.bottom, ends.top - Y, 1);

        // Across it: the descender of "p" points right, to x with RIGHT_TEXT.
        const Box descender = drawnBox(font, VERT_DIR, RIGHT_TEXT, CENTER_TEXT, "p");
        // For upright text the bottom of the font lies on the right, so RIGHT puts the end of the
        // descender on x.
        EXPECT_NEAR(descender.right, X, 1);
        const Box leftAligned = drawnBox(font, VERT_DIR, LEFT_TEXT, CENTER_TEXT, "H");
        // LEFT puts the top of the box at x, and the strokes start further right because the box
        // reaches above the capitals.
        EXPECT_GT(leftAligned.left, X) << "the box's top, on the left, leaves room beside the capitals";

        // "HI" upright: the I is above the H.
        const Box pair = drawnBox(font, VERT_DIR, CENTER_TEXT, BOTTOM_TEXT, "HI");
        EXPECT_EQ(pair.bottom, starts.bottom);
        EXPECT_LT(pair.top, starts.top);
    }
}

// ---------------------------------------------------------------------------
// Loading fonts

TEST_F(GraphicsTest, AFontThatCannotBeLoadedFallsBackToTheBitmapFont)
{
    // Only the EGA/VGA driver is registered and no font, so the triplex font cannot be found.
    registerbgidriver(&EGAVGA_driver);  // the triplex font is not registered
    openScreen();
    settextstyle(TRIPLEX_FONT, VERT_DIR, 5);
    EXPECT_EQ(graphresult(), grFontNotFound);
    textsettingstype text{};
    gettextsettings(&text);
    // The failed request leaves the 8 x 8 font at size 1 instead of the asked-for size 5, and a
    // height of 8 confirms it is in use.
    EXPECT_EQ(text.font, DEFAULT_FONT);
    EXPECT_EQ(text.charsize, 1);
    EXPECT_EQ(textheight("H"), 8);
}

// Runs in a temporary directory of its own and returns to the directory it
// came from.
class FontFileTest : public ScreenTest {
protected:
    // The bold font file that comes with the program.
    static std::string shippedBoldFont()
    {
        // /proc/self/exe is the running program on Linux; the font is read from the data directory
        // beside it.
        return readText(fs::read_symlink("/proc/self/exe").parent_path() / "data" / "BOLD.CHR");
    }

    // The scratch directory is the current one while the test runs, so this file is the one found
    // first.
    void writeFontFile(const std::string& contents) { writeText(scratch_.path() / "BOLD.CHR", contents); }

    ScratchDirectory scratch_{"fonts"};
};

TEST_F(FontFileTest, TheBoldFontComesFromTheDataDirectory)
{
    // No file has been written into the current directory, so the font comes from the data
    // directory. A height above 8 rules out the bitmap fallback.
    settextstyle(BOLD_FONT, HORIZ_DIR, 4);
    EXPECT_EQ(graphresult(), grOk);
    textsettingstype text{};
    gettextsettings(&text);
    EXPECT_EQ(text.font, BOLD_FONT);
    EXPECT_GT(textheight("H"), 8);
}

TEST_F(FontFileTest, AFontFileInTheCurrentDirectoryComesFirst)
{
    std::string font = shippedBoldFont();
    ASSERT_FALSE(font.empty());
    // Searching with the newline in front matches only a line that starts with "scale ".
    const std::size_t scale = font.find("\nscale ");
    ASSERT_NE(scale, std::string::npos);
    const std::size_t end = font.find('\n', scale + 1);
    // Seven is the length of "\nscale ", so the substring is the number up to the end of the line.
    std::istringstream shippedScale(font.substr(scale + 7, end - scale - 7));
    double shipped = 0;
    shippedScale >> shipped;
    ASSERT_GT(shipped, 0.0);
    // Replaces the line, but not the newline that ends it, with half the scale. std::to_string
    // writes six decimals, so 2.5 would become "scale 1.250000".
    font.replace(scale, end - scale, "\nscale " + std::to_string(shipped / 2));
    writeFontFile(font);

    settextstyle(BOLD_FONT, HORIZ_DIR, 4);
    EXPECT_EQ(graphresult(), grOk);
    // The height under the local file's halved scale.
    const int localHeight = textheight("H");

    // A fresh library that does not find the local file uses the shipped one.
    gfx::GraphicsContext other;
    {
        // Inside this block the calls go to the fresh library, which has not yet loaded a font.
        gfx::ScopedGraphicsContext otherScope(other);
        // The local file is removed before this library looks for the bold font, so it can only
        // load the shipped one.
        fs::remove(scratch_.path() / "BOLD.CHR");
        registerbgidriver(&EGAVGA_driver);
        openScreen();
        settextstyle(BOLD_FONT, HORIZ_DIR, 4);
        EXPECT_EQ(graphresult(), grOk);
        // The shipped scale is twice the local one, so half the shipped height must match the
        // local height to within a pixel.
        EXPECT_NEAR(localHeight, textheight("H") / 2.0, 1.0);
    }
}

// A font file that never ends or blocks is passed over for the data
// directory's; one larger than any font is not read whole, and the text falls
// back to the 8 x 8 font at once.
TEST_F(FontFileTest, AFontFileThatNeverEndsOrIsTooLargeFallsBackToTheBitmapFont)
{
    const fs::path font = scratch_.path() / "BOLD.CHR";
    struct Case {
        const char* name;
        std::function<void()> make;
        int result;
    };
    // In the grOk cases the data directory's font is loaded instead; the megabyte case gives
    // grInvalidFont and leaves the 8 x 8 font. An ASSERT in a lambda returns only from that
    // lambda.
    const Case cases[] = {
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", font); }, grOk},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(font.c_str(), 0600), 0); }, grOk},
        {"the font and a few blank lines", [&] { writeFontFile(shippedBoldFont() + std::string(1000, '\n')); }, grOk},
        {"the font and a megabyte of blank lines",
         [&] { writeFontFile(shippedBoldFont() + std::string(1 << 20, '\n')); }, grInvalidFont},
    };
    // Each case gets its own library, so a font loaded by one case is not reused by the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::GraphicsContext fresh;
        gfx::ScopedGraphicsContext freshScope(fresh);
        registerbgidriver(&EGAVGA_driver);
        openScreen();
        // std::filesystem::remove deletes a link rather than its target, and returns false without
        // throwing when nothing is there. Each case therefore starts with no local file.
        fs::remove(font);
        c.make();
        settextstyle(BOLD_FONT, HORIZ_DIR, 6);
        EXPECT_EQ(graphresult(), c.result);
        if (c.result == grOk) {
            // A height above 8 shows that a stroked font was loaded; exactly 8 shows the bitmap
            // font.
            EXPECT_GT(textheight("H"), 8);
        } else {
            EXPECT_EQ(textheight("H"), 8);
        }
    }
}

TEST_F(FontFileTest, ACorruptFontFileFallsBackToTheBitmapFont)
{
    const std::string shipped = shippedBoldFont();
    // Plain text, an empty file, the shipped font cut off before its glyphs line, and the shipped
    // font cut off inside a record.
    const std::string corrupt[] = {
        "this is not a font\n",
        "",
        shipped.substr(0, shipped.find("\nglyphs ")),           // no glyphs line
        shipped.substr(0, shipped.find("12345", shipped.find("12345") + 1) + 8),  // a record cut short
    };
    for (const std::string& contents : corrupt) {
        // The first 40 characters name the case in a failure.
        SCOPED_TRACE(contents.substr(0, 40));
        gfx::GraphicsContext fresh;
        gfx::ScopedGraphicsContext freshScope(fresh);
        registerbgidriver(&EGAVGA_driver);
        openScreen();
        writeFontFile(contents);
        settextstyle(BOLD_FONT, HORIZ_DIR, 6);
        // Unlike a missing font, a file that is found but does not read as a font gives
        // grInvalidFont.
        EXPECT_EQ(graphresult(), grInvalidFont);
        textsettingstype text{};
        gettextsettings(&text);
        // The settings still fall back to the 8 x 8 font at size 1.
        EXPECT_EQ(text.font, DEFAULT_FONT);
        EXPECT_EQ(text.charsize, 1);
        EXPECT_EQ(textheight("H"), 8);
    }
}

TEST_F(FontFileTest, AFontFileWithMeasuresOutOfRangeIsRefusedAndTextStillDraws)
{
    const std::string shipped = shippedBoldFont();
    ASSERT_FALSE(shipped.empty());
    // The shipped font with some of its header lines changed.
    auto crafted = [&](std::initializer_list<std::pair<std::string, std::string>> lines) {
        std::string font = shipped;
        for (const auto& [key, value] : lines) {
            const std::size_t start = font.find("\n" + key + " ");
            EXPECT_NE(start, std::string::npos) << key;
            const std::size_t end = font.find('\n', start + 1);
            font.replace(start, end - start, "\n" + key + " " + value);
        }
        return font;
    };
    struct Case {
        const char* what;
        std::string font;
    };
    const Case cases[] = {
        {"the largest cap with a descent of 1", crafted({{"cap", "2147483647"}, {"descent", "1"}})},
        {"the smallest baseline", crafted({{"baseline", "-2147483648"}})},
        {"cap and height far beyond any glyph", crafted({{"cap", "100000"}, {"height", "100000"}})},
    };
    // The 8 x 8 font at size 1 on a cleared screen: what each refused font
    // must leave the text looking like.
    const Picture expected = drawnBy([] {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        outtextxy(100, 100, "PLATE");
    });
    // Each case breaks a header range: a cap whose sum with the descent overflows an int, the
    // smallest int as baseline, and a cap and height far past 255.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A library of its own per case, so that a font one case let in
        // cannot stand in for the next case's file.
        gfx::GraphicsContext fresh;
        gfx::ScopedGraphicsContext freshScope(fresh);
        registerbgidriver(&EGAVGA_driver);
        openScreen();
        writeFontFile(c.font);
        settextstyle(BOLD_FONT, HORIZ_DIR, 6);
        // Size 6 is requested, but the refusal leaves size 1.
        EXPECT_EQ(graphresult(), grInvalidFont);
        textsettingstype text{};
        gettextsettings(&text);
        EXPECT_EQ(text.font, DEFAULT_FONT);
        EXPECT_EQ(text.charsize, 1);

        // Clearing first makes this screen match the cleared screen the expected picture was drawn
        // on.
        cleardevice();
        outtextxy(100, 100, "PLATE");
        Picture drawn(640, 480);
        // Reads the fresh library's screen directly, all 640 x 480 pixels. It must match the 8 x 8
        // text exactly, with no pixel from the refused font.
        std::copy(fresh.device->pixels, fresh.device->pixels + drawn.pixels.size(), drawn.pixels.begin());
        EXPECT_TRUE(samePicture(drawn, expected));
    }
}

}  // namespace
}  // namespace gfxtest
