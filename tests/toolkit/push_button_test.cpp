// The command button: its size and caption place, its two looks pixel by
// pixel, the settings it leaves, where the pointer counts as over it, and the
// press-and-release protocol on the scripted PC.
#include "toolkit/push_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/graphics/graphics.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/graphics_test.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"
#include "tests/support/graphics_settings.h"

namespace {

using gfxtest::Picture;

constexpr std::uint8_t BACKGROUND = BLUE;

// The button worked out from how it should look, not from how it is drawn.
// Up: a light-grey face with a two-pixel bevel, white along the top and left,
// dark grey along the bottom and right, the dark band taking the corner pixels
// on and beyond the diagonal. Down: a black line along the top and left, a
// dark grey line inside it and along the bottom and right, the face one pixel
// larger.
void paintButton(Picture& picture, int x, int y, int w, int h, bool down)
{
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            std::uint8_t value = LIGHTGRAY;
            if (down) {
                if (i == 0 || j == 0) {
                    value = BLACK;
                } else if (i == 1 || j == 1 || i == w - 1 || j == h - 1) {
                    value = DARKGRAY;
                }
            } else {
                const bool nearTop = j < 2;
                const bool nearLeft = i < 2;
                const bool nearBottom = j > h - 3;
                const bool nearRight = i > w - 3;
                if (nearTop && nearRight) {
                    value = (w - 1 - i) <= j ? DARKGRAY : WHITE;
                } else if (nearBottom && nearLeft) {
                    value = (h - 1 - j) <= i ? DARKGRAY : WHITE;
                } else if (nearBottom || nearRight) {
                    value = DARKGRAY;
                } else if (nearTop || nearLeft) {
                    value = WHITE;
                }
            }
            picture.set(x + i, y + j, value);
        }
    }
}

// The current screen's picture memory.
Picture screen()
{
    return gfxtest::screenPicture();
}

// The pixels the 8 x 8 font sets for text whose box is centred on (cx, cy):
// drawn by the library alone, placed by its top-left corner.
Picture captionInk(const char* text, int cx, int cy)
{
    setfillstyle(SOLID_FILL, BLACK);
    bar(0, 0, 639, 479);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    const int widthPx = 8 * static_cast<int>(std::strlen(text));
    outtextxy(cx - widthPx / 2, cy - 4, text);
    return screen();
}

// Settings a careless earlier drawing could leave; the button must not draw
// with any of them.
void messUpSettings()
{
    setcolor(YELLOW);
    setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
    setwritemode(XOR_PUT);
    setfillstyle(HATCH_FILL, RED);
    settextstyle(SMALL_FONT, VERT_DIR, 7);
    settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
}

class PushButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(registerbgifont(&small_font), 0);
        graphicsScreen.InitGraphics();
        clearScreen();
    }
    static void clearScreen()
    {
        setfillstyle(SOLID_FILL, BACKGROUND);
        bar(0, 0, 639, 479);
    }

    ScriptedPc pc_;
};

TEST_F(PushButtonTest, SizeFollowsTheTextStyleAtInitAndTheCaptionIsKept)
{
    struct Case {
        const char* caption;
        int font, size;
        int left, top;
        int width, height;  // -1: measured below in that style
    };
    const Case cases[] = {
        {" QUIT ", DEFAULT_FONT, 1, 535, 87, 58, 20},
        {" Return ", DEFAULT_FONT, 1, 500, 300, 74, 20},
        {" SHOW PLATE ", DEFAULT_FONT, 2, 21, 88, 202, 28},
        {" PRINTER SETUP ", SMALL_FONT, 5, 500, 55, -1, -1},  // how the main screen makes them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "\"" << c.caption << "\" in font " << c.font << " size " << c.size);
        settextstyle(c.font, HORIZ_DIR, c.size);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        const int expectedWidth = c.width >= 0 ? c.width : textwidth(c.caption) + 10;
        const int expectedHeight = c.height >= 0 ? c.height : textheight("H") + 12;
        PushButton button;
        button.Init(c.left, c.top, c.caption);
        EXPECT_EQ(button.x, c.left);
        EXPECT_EQ(button.y, c.top);
        EXPECT_EQ(button.width, expectedWidth);
        EXPECT_EQ(button.height, expectedHeight);
        EXPECT_STREQ(button.caption, c.caption);

        textsettingstype text{};
        gettextsettings(&text);
        EXPECT_EQ(text.horiz, CENTER_TEXT) << "Init leaves the caption's justification in force";
        EXPECT_EQ(text.vert, CENTER_TEXT);
        EXPECT_EQ(text.font, c.font) << "Init does not change the font";
    }
}

TEST_F(PushButtonTest, InitPlacesTheButtonRelativeToTheViewport)
{
    setviewport(100, 50, 400, 300, 1);
    PushButton button;
    button.Init(10, 20, " QUIT ");
    EXPECT_EQ(button.x, 110);
    EXPECT_EQ(button.y, 70);
    EXPECT_EQ(button.viewport.left, 100) << "the viewport is read at Init, not at construction";
}

TEST_F(PushButtonTest, BothLooksPixelByPixelWithTheCaptionCentredRightAndBelowTheMiddle)
{
    struct Case {
        int left, top, width, height;  // width and height replace those of Init
        int captionX, captionY;        // the caption's centre, relative
    };
    const Case cases[] = {
        {100, 50, 58, 20, 29, 10},   // " QUIT " in the 8 x 8 font
        {100, 50, 57, 21, 29, 11},   // odd sizes: the centre falls right and below
        {582, 460, 58, 20, 29, 10},  // touching the screen's far corner
        {3, 0, 80, 31, 40, 16},
    };
    for (const Case& c : cases) {
        for (const bool down : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " at " << c.left << "," << c.top
                                              << (down ? " down" : " up"));
            const Picture ink = captionInk(" QUIT ", c.left + c.captionX, c.top + c.captionY);
            clearScreen();
            settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
            PushButton button;
            button.Init(c.left, c.top, " QUIT ");
            button.width = static_cast<std::int16_t>(c.width);
            button.height = static_cast<std::int16_t>(c.height);
            messUpSettings();
            down ? button.DrawDown() : button.DrawUp();

            Picture expected(640, 480, BACKGROUND);
            paintButton(expected, c.left, c.top, c.width, c.height, down);
            for (int y = 0; y < 480; ++y) {
                for (int x = 0; x < 640; ++x) {
                    if (ink.at(x, y) == WHITE) {
                        expected.at(x, y) = BLACK;
                    }
                    // Held: a dark grey copy two pixels right and down, over
                    // the black one.
                    if (down && x >= 2 && y >= 2 && ink.at(x - 2, y - 2) == WHITE) {
                        expected.at(x, y) = DARKGRAY;
                    }
                }
            }
            EXPECT_TRUE(gfxtest::samePicture(screen(), expected));
        }
    }
}

TEST_F(PushButtonTest, ReleasedAfterHeldLooksLikeNeverHeld)
{
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    PushButton button;
    button.Init(500, 55, " PRINTER SETUP ");
    button.DrawUp();
    const Picture atRest = screen();

    clearScreen();
    button.DrawDown();
    EXPECT_FALSE(gfxtest::samePicture(screen(), atRest));
    button.DrawUp();
    EXPECT_TRUE(gfxtest::samePicture(screen(), atRest));
}

TEST_F(PushButtonTest, BothLooksLeaveTheirSettingsForTheNextDrawing)
{
    for (const bool down : {false, true}) {
        SCOPED_TRACE(down ? "DrawDown" : "DrawUp");
        clearScreen();
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        PushButton button;
        button.Init(100, 100, " Return ");
        messUpSettings();
        moveto(7, 9);
        down ? button.DrawDown() : button.DrawUp();

        EXPECT_EQ(getcolor(), DARKGRAY);
        EXPECT_EQ(getx(), 7) << "the button leaves the pen where it was";
        EXPECT_EQ(gety(), 9);
        EXPECT_TRUE(FillIs(SOLID_FILL, down ? LIGHTGRAY : DARKGRAY));
        EXPECT_TRUE(LineIs(SOLID_LINE, NORM_WIDTH));
        EXPECT_TRUE(TextIs(DEFAULT_FONT, HORIZ_DIR, 1, CENTER_TEXT, CENTER_TEXT));
        // Copy mode: a dark grey line over blue stays dark grey (XOR would
        // give 1 ^ 8 = 9).
        line(0, 0, 10, 0);
        EXPECT_EQ(getpixel(5, 0), DARKGRAY);
    }
}

TEST_F(PushButtonTest, ThePointerIsOverAllButTheLastColumnAndRow)
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    PushButton button;
    button.Init(535, 87, " QUIT ");  // 58 x 20: columns 535 to 592, rows 87 to 106
    struct Case {
        int x, y;
        int over;
    };
    const Case cases[] = {
        {535, 87, 1},  {591, 105, 1}, {560, 100, 1}, {591, 87, 1},  {535, 105, 1}, {592, 95, 0},  // the last column
        {560, 106, 0},                                                                            // the last row
        {592, 106, 0}, {534, 95, 0},  {560, 86, 0},  {100, 100, 0},
    };
    for (const Case& c : cases) {
        pc_.host.movePointerTo(c.x, c.y);
        EXPECT_EQ(button.MouseOver(), c.over) << "pointer at " << c.x << ", " << c.y;
    }
}

// The press-and-release protocol on the scripted PC.
class ButtonPressTest : public PushButtonTest {
protected:
    void SetUp() override
    {
        PushButtonTest::SetUp();
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        button_.Init(100, 100, " QUIT ");  // 58 x 20
        button_.DrawUp();
        atRest_ = screen();
        mouse.Enable();
        pc_.host.setKeepAllFrames(true);
    }
    // Whether some presented frame showed the button held.
    bool shownHeld() const
    {
        return std::any_of(pc_.host.allFrames().begin(), pc_.host.allFrames().end(),
                           [](const auto& frame) { return frame[100 * 640 + 100] == BLACK; });
    }

    PushButton button_;
    Picture atRest_;
};

TEST_F(ButtonPressTest, ReleasedOverTheButtonChoosesIt)
{
    pc_.host.movePointerTo(120, 110).holdButtons(1).wait(100).holdButtons(0);
    EXPECT_EQ(TrackButtonPress(button_), ButtonPress::Chosen);
    EXPECT_TRUE(shownHeld());
    EXPECT_TRUE(gfxtest::samePicture(screen(), atRest_)) << "drawn up again";
    EXPECT_EQ(mouse.LeftPressed(), 0);
}

TEST_F(ButtonPressTest, DraggedOffItIsDrawnUpAtOnceAndChoosesNothing)
{
    pc_.host.movePointerTo(120, 110).holdButtons(1).wait(100).movePointerTo(120, 140).wait(500).holdButtons(0);
    EXPECT_EQ(TrackButtonPress(button_), ButtonPress::NotChosen);
    EXPECT_TRUE(shownHeld());
    EXPECT_TRUE(gfxtest::samePicture(screen(), atRest_));
    EXPECT_EQ(mouse.LeftPressed(), 1) << "the button came up before the mouse button was released";
}

TEST_F(ButtonPressTest, APressOffTheButtonLeavesItAlone)
{
    pc_.host.movePointerTo(158, 110).holdButtons(1);  // the last column
    EXPECT_EQ(TrackButtonPress(button_), ButtonPress::NotChosen);
    EXPECT_FALSE(shownHeld());
    EXPECT_TRUE(gfxtest::samePicture(screen(), atRest_));
}

TEST_F(ButtonPressTest, ClosingTheWindowWhileHeldEndsThePress)
{
    pc_.host.movePointerTo(120, 110).holdButtons(1).wait(100).closeWindow();
    EXPECT_EQ(TrackButtonPress(button_), ButtonPress::WindowClosed);
    EXPECT_TRUE(gfxtest::samePicture(screen(), atRest_));
}

}  // namespace
