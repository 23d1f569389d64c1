// The bevel painter: which pixels each bevel takes, what it leaves in force,
// and that it draws in the caller's line settings.
#include "toolkit/bevel.h"

#include <gtest/gtest.h>

#include "tests/support/graphics_test.h"
#include "tests/support/graphics_settings.h"

namespace {

using gfxtest::Picture;

// SetUp and every case fill the whole 640 x 480 screen with this colour, so any pixel the painter
// leaves alone must read back as it in the snapshot.
constexpr std::uint8_t BACKGROUND = BLUE;

// Raised and Sunken go through DrawBevel with a width; Pressed goes through DrawPressedBevel, and
// paintEdges ignores the depth for it.
enum class Shape { Raised, Sunken, Pressed };

// The edges worked out from how they should look, not from how they are
// drawn; every pixel inside them keeps the background.
void paintEdges(Picture& picture, int left, int top, int right, int bottom, Shape shape, int depthPx)
{
    // Width and height are spans between inclusive corners, and the loops run to them inclusive:
    // 100..157 gives width 57 and 58 columns.
    const int width = right - left;
    const int height = bottom - top;
    const std::uint8_t topLeft = shape == Shape::Raised ? WHITE : DARKGRAY;
    const std::uint8_t bottomRight = shape == Shape::Raised ? DARKGRAY : WHITE;
    for (int j = 0; j <= height; ++j) {
        for (int i = 0; i <= width; ++i) {
            std::uint8_t value = BACKGROUND;
            // In the pressed look the black row and column are tested first, so the top-left
            // corner pixel is black, not dark grey.
            if (shape == Shape::Pressed) {
                if (i == 0 || j == 0) {
                    value = BLACK;
                } else if (i == 1 || j == 1 || i == width || j == height) {
                    value = DARKGRAY;
                }
            } else {
                const bool nearTop = j < depthPx;
                const bool nearLeft = i < depthPx;
                // With height 19 and depth 2, rows 18 and 19 count as near the bottom; with depth
                // 1, only row 19.
                const bool nearBottom = j > height - depthPx;
                const bool nearRight = i > width - depthPx;
                // At the top-right and bottom-left joins the second colour
                // takes the pixels on and beyond the diagonal.
                if (nearTop && nearRight) {
                    // With width 57 and depth 2: on row 0, column 56 gives 1 <= 0 and stays
                    // topLeft, while column 57 gives 0 <= 0 and takes bottomRight; on row 1,
                    // column 56 gives 1 <= 1 and takes bottomRight.
                    value = (width - i) <= j ? bottomRight : topLeft;
                } else if (nearBottom && nearLeft) {
                    value = (height - j) <= i ? bottomRight : topLeft;
                } else if (nearBottom || nearRight) {
                    value = bottomRight;
                } else if (nearTop || nearLeft) {
                    value = topLeft;
                }
            }
            picture.set(left + i, top + j, value);
        }
    }
}

class BevelTest : public gfxtest::ScreenTest {
protected:
    void SetUp() override
    {
        gfxtest::ScreenTest::SetUp();
        setfillstyle(SOLID_FILL, BACKGROUND);
        bar(0, 0, 639, 479);
    }
};

TEST_F(BevelTest, EachBevelTakesOnlyItsEdgesAndLeavesItsLastColourAndThePen)
{
    struct Case {
        const char* what;
        Shape shape;
        BevelWidth width;
        int left, top, right, bottom;
        int color;       // left in force
        int penX, penY;  // the current position afterwards
    };
    const Case cases[] = {
        {"raised, two pixels", Shape::Raised, BevelWidth::TwoPixels, 100, 50, 157, 69, DARKGRAY, 157, 69},
        {"sunken, two pixels", Shape::Sunken, BevelWidth::TwoPixels, 100, 50, 115, 75, WHITE, 115, 75},
        {"raised, one pixel", Shape::Raised, BevelWidth::OnePixel, 20, 30, 27, 35, DARKGRAY, 27, 30},
        {"sunken, one pixel", Shape::Sunken, BevelWidth::OnePixel, 50, 80, 589, 450, WHITE, 589, 80},
        {"raised at the screen's far corner", Shape::Raised, BevelWidth::TwoPixels, 600, 440, 639, 479, DARKGRAY, 639,
         479},
        {"pressed", Shape::Pressed, BevelWidth::TwoPixels, 100, 50, 157, 69, DARKGRAY, 7, 9},
        {"pressed, odd sizes", Shape::Pressed, BevelWidth::TwoPixels, 3, 0, 82, 30, DARKGRAY, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setfillstyle(SOLID_FILL, BACKGROUND);
        bar(0, 0, 639, 479);
        // The hatch fill, yellow colour and pen at (7, 9) are there to show what the painter
        // changes: the bevels leave the fill alone, and the pressed one also leaves the pen.
        setfillstyle(HATCH_FILL, RED);
        setcolor(YELLOW);
        moveto(7, 9);
        if (c.shape == Shape::Pressed) {
            DrawPressedBevel(c.left, c.top, c.right, c.bottom);
        } else {
            DrawBevel(c.left, c.top, c.right, c.bottom,
                      c.shape == Shape::Raised ? BevelLook::Raised : BevelLook::Sunken, c.width);
        }

        Picture expected(640, 480, BACKGROUND);
        // The two-pixel cases end with the pen at the bottom-right corner, the one-pixel cases at
        // the top-right, matching penX and penY in the table.
        paintEdges(expected, c.left, c.top, c.right, c.bottom, c.shape, c.width == BevelWidth::TwoPixels ? 2 : 1);
        EXPECT_TRUE(gfxtest::samePicture(snapshot(), expected));
        EXPECT_EQ(getcolor(), c.color);
        EXPECT_TRUE(FillIs(HATCH_FILL, RED)) << "the edges leave the fill alone";
        EXPECT_EQ(getx(), c.penX);
        EXPECT_EQ(gety(), c.penY);
    }
}

// A panel draws its bevel in whatever line settings it finds, so the painter
// must not choose its own.
TEST_F(BevelTest, EdgesAreDrawnInTheCallersLineSettingsAndWriteMode)
{
    gfxtest::paintBusyPicture();
    const Picture busy = snapshot();
    // In XOR mode each pixel drawn twice with the same colour returns to its old value, so the
    // first draw must change the busy picture and the second must undo it.
    setwritemode(XOR_PUT);
    DrawBevel(100, 50, 157, 69, BevelLook::Raised, BevelWidth::TwoPixels);
    EXPECT_FALSE(gfxtest::samePicture(snapshot(), busy));
    DrawBevel(100, 50, 157, 69, BevelLook::Raised, BevelWidth::TwoPixels);
    EXPECT_TRUE(gfxtest::samePicture(snapshot(), busy)) << "drawn twice in XOR mode, the picture comes back";
    // Copy mode comes back so the thick-line checks below read plain colours.
    setwritemode(COPY_PUT);

    setfillstyle(SOLID_FILL, BACKGROUND);
    bar(0, 0, 639, 479);
    // A thick line spreads one pixel to each side, so a one-pixel bevel drawn in it shows up just
    // outside the box at (100, 49) and (158, 60).
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    DrawBevel(100, 50, 157, 69, BevelLook::Raised, BevelWidth::OnePixel);
    EXPECT_EQ(getpixel(100, 49), WHITE) << "a thick top edge reaches a pixel above the box";
    EXPECT_EQ(getpixel(158, 60), DARKGRAY) << "a thick right edge reaches a pixel beyond the box";
}

}  // namespace
