// The stroked fonts' metrics are ours; these checks hold them to the places the
// screens give their texts, by drawing each text alone on a blank screen and
// measuring the pixels it touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "platform/pc/pc.h"
#include "tests/support/box.h"
#include "tests/support/picture.h"

namespace {

// Opens the 640 x 480 VGA screen with the small and triplex fonts registered, inside a
// GraphicsContext of its own made current by use_ for the life of each test.
class FontLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(registerbgidriver(&EGAVGA_driver), 0);
        ASSERT_GE(registerbgifont(&small_font), 0);
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
        // initgraph reports failure by writing an error code into driver, so driver still being
        // VGA shows the screen opened.
        ASSERT_EQ(driver, VGA);
    }

    // Clears the screen, lets draw() paint in white and returns the box of
    // what it painted.
    template <typename Draw>
    Box measure(Draw draw)
    {
        setbkcolor(BLACK);
        cleardevice();
        setcolor(WHITE);
        draw();
        // Only what draw() lit differs from the black background, so the box bounds exactly the
        // drawn text.
        return gfxtest::boundingBox(gfxtest::screenPicture());
    }

    // Draws one string in the given font, size and justification at (x, y) and answers the box it
    // lit.
    Box text(int font, int size, int horiz, int vert, int x, int y, const char* s)
    {
        return measure([&] {
            settextstyle(font, HORIZ_DIR, size);
            settextjustify(horiz, vert);
            outtextxy(x, y, s);
        });
    }

    gfx::GraphicsContext context_;
    // Members are built in declaration order, so context_ exists before use_ makes it current, and
    // use_ ends before context_ is destroyed.
    gfx::ScopedGraphicsContext use_{context_};
};

TEST_F(FontLayout, TitleCaptionSitsInsideTheTitlePanel)
{
    // Drawn twice, the shadow at (319, 73) and the text one pixel up and left,
    // inside the raised panel (150, 70, 330, 30) within its two-pixel bevel.
    const Box box = measure([] {
        settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
        settextjustify(CENTER_TEXT, TOP_TEXT);
        outtextxy(319, 73, "Press Any Key To Press On!");
        outtextxy(318, 72, "Press Any Key To Press On!");
    });
    // Both passes must stay within the panel's face, two pixels in from each edge.
    EXPECT_TRUE(box.inside(152, 72, 478, 98)) << box;
}

TEST_F(FontLayout, MainScreenButtonsFitTheirCaptionsAndEachOther)
{
    struct Button {
        const char* caption;
        int x, y;
        int width = 0, height = 0;
    };
    Button buttons[] = {{" PRINT ", 530, 23}, {" PRINTER SETUP ", 500, 55}, {" ABOUT ", 40, 22},
                        {" SHOW PLATE ", 21, 88}, {" QUIT ", 535, 87}};
    // Button sizes come from the small font at size 5, padded by 10 across and 12 down, while the
    // caption is then drawn in the default font; the checks below confirm the padding holds it.
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    for (Button& button : buttons) {
        button.width = textwidth(button.caption) + 10;
        button.height = textheight("H") + 12;
    }
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.caption);
        const int right = button.x + button.width - 1;
        const int bottom = button.y + button.height - 1;
        EXPECT_LE(right, 639);
        EXPECT_LE(bottom, 120) << "the pointer cannot reach below row 120";
        // The field panel covers columns 150 to 489, so a button lies wholly left or wholly right
        // of it.
        EXPECT_TRUE(right < 150 || button.x > 489) << "overlaps the field panel";
        // The caption in the 8 x 8 font, centred at the button's centre, lies on
        // the face inside the two-pixel bevel.
        const int cx = button.x + (button.width - button.width / 2);
        const int cy = button.y + (button.height - button.height / 2);
        const Box caption = text(DEFAULT_FONT, 1, CENTER_TEXT, CENTER_TEXT, cx, cy, button.caption);
        EXPECT_TRUE(caption.inside(button.x + 2, button.y + 2, right - 2, bottom - 2)) << caption;
        for (const Button& other : buttons) {
            if (&other == &button) {
                continue;
            }
            // Two buttons are apart when one ends before the other begins along either axis.
            const bool apart = right < other.x || other.x + other.width - 1 < button.x || bottom < other.y ||
                               other.y + other.height - 1 < button.y;
            EXPECT_TRUE(apart) << "overlaps " << other.caption;
        }
    }
}

TEST_F(FontLayout, FrameTextsOfTwentyCharactersFitTheirBands)
{
    // Bands are raised panels 399 x 45 at rows 140 and 394, texts centred at
    // (319, 159) and (319, 411).
    for (const char* frame : {"Visit Sunny Missouri", "GO TIGERS! GO TIGERS", "WELCOME TO MY GARAGE"}) {
        SCOPED_TRACE(frame);
        // Each band's face is the panel less its two-pixel bevel, centred on column 319.
        const Box top = text(TRIPLEX_FONT, 4, CENTER_TEXT, CENTER_TEXT, 319, 159, frame);
        EXPECT_TRUE(top.inside(122, 142, 517, 183)) << top;
        const Box bottom = text(TRIPLEX_FONT, 4, CENTER_TEXT, CENTER_TEXT, 319, 411, frame);
        EXPECT_TRUE(bottom.inside(122, 396, 517, 437)) << bottom;
    }
}

TEST_F(FontLayout, LongestNameAndMottoFitThePlateBesideMonthAndYear)
{
    // Month is left-justified at 50 and year right-justified at 589 on the same row as the centred
    // name; the motto sits lower at row 369.
    const Box month = text(BOLD_FONT, 1, LEFT_TEXT, CENTER_TEXT, 50, 194, "SEPT");
    const Box year = text(BOLD_FONT, 1, RIGHT_TEXT, CENTER_TEXT, 589, 194, "1993");
    const Box name = text(BOLD_FONT, 1, CENTER_TEXT, CENTER_TEXT, 319, 194, "DISTRICT OF COLUMBIA");
    const Box motto = text(BOLD_FONT, 1, CENTER_TEXT, CENTER_TEXT, 319, 369, "Great Faces. Great Places");
    for (const Box& box : {month, year, name, motto}) {
        EXPECT_TRUE(box.inside(22, 181, 616, 396)) << box;
    }
    // The name keeps more than two pixels clear of both month and year.
    EXPECT_LT(month.right + 2, name.left) << month << name;
    EXPECT_LT(name.right + 2, year.left) << name << year;
}

TEST_F(FontLayout, FittedLicenceStaysClearOfTheRowsAboveAndBelow)
{
    const Box topRow = text(BOLD_FONT, 1, CENTER_TEXT, CENTER_TEXT, 319, 194, "MISSOURI");
    const Box bottomRow = text(BOLD_FONT, 1, CENTER_TEXT, CENTER_TEXT, 319, 369, "Show Me State");
    for (const char* licence : {"ABC 123", "WWWWWWWWWW", "QJY"}) {
        SCOPED_TRACE(licence);
        // Fitted to a capital H of 177 pixels and at most 544 wide, drawn five
        // times for heavy strokes.
        const Box box = measure([&] {
            // Size 0 makes the stroked font follow setusercharsize; it is set to 1:1 first to
            // measure the natural height of a capital H.
            settextstyle(BOLD_FONT, HORIZ_DIR, 0);
            setusercharsize(1, 1, 1, 1);
            const int h = textheight("H");
            // The scale in hundredths: an H of 20 pixels would give 177 / 20 * 100 = 885, so the
            // text is drawn at 885 / 100.
            const int ysize = static_cast<int>(177.0 / h * 100.0);
            setusercharsize(ysize, 100, ysize, 100);
            const int w = textwidth(licence);
            if (w > 544) {
                // Only the width ratio shrinks, by 544 / w: a width of 680 gives 0.8 of ysize,
                // while the height stays fitted.
                setusercharsize(static_cast<int>(ysize * (544.0 / w)), 100, ysize, 100);
            }
            settextjustify(CENTER_TEXT, CENTER_TEXT);
            // The centre and the four diagonal offsets by one pixel thicken the strokes, widening
            // the box by a pixel on each side.
            for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}}) {
                outtextxy(319 + dx, 264 + dy, licence);
            }
        });
        EXPECT_TRUE(box.inside(22, 181, 616, 396)) << box;
        // The licence must not touch the boxes of the state name above it or the motto below it.
        EXPECT_FALSE(box.overlaps(topRow)) << box << topRow;
        EXPECT_FALSE(box.overlaps(bottomRow)) << box << bottomRow;
    }
}

TEST_F(FontLayout, InvalidStateLinesFitTheirWindow)
{
    for (const char* line : {"You Have Selected", "An Invalid State!", "Please Try Again ..."}) {
        SCOPED_TRACE(line);
        const Box box = text(TRIPLEX_FONT, 3, CENTER_TEXT, CENTER_TEXT, 320, 175, line);
        // Each line, centred at (320, 175), must stay inside the message window.
        EXPECT_TRUE(box.inside(174, 104, 466, 296)) << box;
    }
}

}  // namespace
