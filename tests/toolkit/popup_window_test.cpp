// The message window: its picture pixel by pixel, the copy of the screen it
// keeps and puts back, the fallback when no copy can be kept, and the settings
// it leaves for its owner.
#include "toolkit/popup_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/graphics/graphics.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/graphics_test.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"
#include "tests/support/graphics_settings.h"

namespace {

using gfxtest::Picture;

// Whether the interleave pattern (rows of CCh and 33h, anchored to the screen's
// origin) sets the pixel at (x, y).
bool interleaveBit(int x, int y)
{
    const unsigned row = (y % 2 == 0) ? 0xCCu : 0x33u;
    return ((row >> (7 - x % 8)) & 1u) != 0;
}

// The window worked out from how it should look: black outer and inner frame
// lines with a red interleaved band between them, a light-grey body, the close
// box (black outline x+3..x+19, y+3..y+19, light grey interleaved with black
// inside) and a red title bar x+20..x+w-4, y+4..y+19. Pixels set in titleInk
// are the title's and are yellow.
void paintWindow(Picture& picture, int x, int y, int w, int h, const Picture* titleInk)
{
    for (int dy = 0; dy <= h; ++dy) {
        for (int dx = 0; dx <= w; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            const bool outerLine = dx == 0 || dy == 0 || dx == w || dy == h;
            const bool innerLine =
                (dx == 3 || dx == w - 3 || dy == 3 || dy == h - 3) && dx >= 3 && dx <= w - 3 && dy >= 3 && dy <= h - 3;
            const bool band = dx < 3 || dy < 3 || dx > w - 3 || dy > h - 3;
            const bool boxOutline =
                dx >= 3 && dx <= 19 && dy >= 3 && dy <= 19 && (dx == 3 || dx == 19 || dy == 3 || dy == 19);
            const bool boxInside = dx >= 4 && dx <= 18 && dy >= 4 && dy <= 18;
            const bool titleBar = dx >= 20 && dx <= w - 4 && dy >= 4 && dy <= 19;
            std::uint8_t value = LIGHTGRAY;
            if (outerLine || innerLine || boxOutline) {
                value = BLACK;
            } else if (band) {
                value = interleaveBit(px, py) ? RED : BLACK;
            } else if (boxInside) {
                value = interleaveBit(px, py) ? LIGHTGRAY : BLACK;
            } else if (titleBar) {
                value = (titleInk != nullptr && titleInk->at(px, py) != 0) ? YELLOW : RED;
            }
            picture.set(px, py, value);
        }
    }
}

class PopupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        graphicsScreen.InitGraphics();
        gfxtest::paintBusyPicture();
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
    }
    void TearDown() override { popupWindow.saved.reset(); }

    // The current screen's picture memory (a case may make its own PC).
    static Picture screen() { return gfxtest::screenPicture(); }

    ScriptedPc pc_;
};

TEST_F(PopupWindowTest, AWindowOfThreeHundredByTwoHundredFitsItsBlockAndCentresItsTitle)
{
    EXPECT_EQ(imagesize(170, 100, 470, 300), 30558u);

    // The title's ink, drawn by the library alone at the place the window's
    // centred title must take: 8 x 8 font, box centred on (327, 113).
    const char* title = "MENU";
    setfillstyle(SOLID_FILL, BLACK);
    bar(0, 0, 639, 479);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    outtextxy(327 - textwidth(title) / 2, 113 - textheight(title) / 2, title);
    const Picture titleInk = screen();
    ASSERT_GT(titleInk.count(WHITE), 20);

    gfxtest::paintBusyPicture();
    const Picture before = screen();
    settextjustify(LEFT_TEXT, TOP_TEXT);  // Open centres the title itself
    popupWindow.Init(170, 100, 300, 200, WHITE, LIGHTGRAY, YELLOW, RED, title);
    popupWindow.Open();

    Picture expected = before;
    paintWindow(expected, 170, 100, 300, 200, &titleInk);
    EXPECT_TRUE(gfxtest::samePicture(screen(), expected));
    EXPECT_EQ(pc_.host.bells().size(), 0u);
    ASSERT_NE(popupWindow.saved, nullptr);

    // Spot checks of the parts, named.
    struct Spot {
        int x, y;
        int colour;
        const char* what;
    } spots[] = {
        {170, 100, BLACK, "outer frame"},
        {173, 200, BLACK, "inner frame"},
        {171, 101, RED, "band (set bit)"},
        {171, 102, BLACK, "band (clear bit)"},
        {189, 110, BLACK, "close box right"},
        {180, 119, BLACK, "close box bottom"},
        {176, 104, LIGHTGRAY, "close box in"},
        {174, 104, BLACK, "close box in (clear)"},
        {190, 110, RED, "title bar"},
        {466, 119, RED, "title bar's last pixel"},
        {467, 110, BLACK, "inner frame right"},
        {300, 200, LIGHTGRAY, "body"},
        {466, 296, LIGHTGRAY, "body corner"},
        {469, 298, RED, "band bottom-right"},
        {471, 301, before.at(471, 301), "outside"},
    };
    for (const Spot& spot : spots) {
        EXPECT_EQ(getpixel(spot.x, spot.y), spot.colour) << spot.what << " (" << spot.x << ", " << spot.y << ")";
    }
}

TEST_F(PopupWindowTest, OpenAndCloseRestoreTheScreenEachTime)
{
    mouse.Enable();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first time" : "second time");
        // A different picture under each opening.
        setfillstyle(SOLID_FILL, round == 0 ? BLUE : GREEN);
        bar(100, 50, 500, 400);
        const Picture before = screen();
        popupWindow.Init(170, 100, 300, 200, WHITE, LIGHTGRAY, YELLOW, RED, "Printing...");
        popupWindow.Open();
        EXPECT_NE(popupWindow.saved, nullptr);
        EXPECT_FALSE(gfxtest::samePicture(screen(), before));
        EXPECT_EQ(mouse.visible, 1) << "the cursor comes back after Open";
        popupWindow.Close();
        EXPECT_TRUE(gfxtest::samePicture(screen(), before));
        EXPECT_EQ(popupWindow.saved, nullptr);
        EXPECT_EQ(mouse.visible, 1) << "the cursor comes back after Close";
    }
    EXPECT_EQ(pc_.host.bells().size(), 0u);
}

TEST_F(PopupWindowTest, AWindowTooLargeToSaveBeepsDrawsAndClosingPutsNothingBack)
{
    struct Case {
        int x, y, w, h;
        bool saves;
    };
    // 39 bytes a plane row: 210 rows make 32766 bytes, one row more 32922.
    const Case cases[] = {
        {170, 100, 304, 209, true},
        {170, 100, 304, 210, false},
        {100, 100, 400, 200, false},  // 41010 bytes
        {0, 0, 639, 479, false},      // too large for a block at all: 0xFFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        ScriptedPc pc;
        graphicsScreen.InitGraphics();
        gfxtest::paintBusyPicture();
        const Picture before = screen();
        popupWindow.Init(c.x, c.y, c.w, c.h, WHITE, LIGHTGRAY, YELLOW, RED, "");
        popupWindow.Open();
        EXPECT_EQ(pc.host.bells().size(), c.saves ? 0u : 1u);
        EXPECT_EQ(popupWindow.saved != nullptr, c.saves);

        Picture expected = before;
        paintWindow(expected, c.x, c.y, c.w, c.h, nullptr);
        const Picture open = screen();
        EXPECT_TRUE(gfxtest::samePicture(open, expected));

        popupWindow.Close();
        EXPECT_TRUE(gfxtest::samePicture(screen(), c.saves ? before : open));
        EXPECT_EQ(popupWindow.saved, nullptr);
        EXPECT_EQ(pc.host.bells().size(), c.saves ? 0u : 1u) << "Close does not beep";
    }
}

TEST_F(PopupWindowTest, OpenLeavesItsSettingsForTheOwner)
{
    setviewport(0, 0, 639, 479, 0);
    setcolor(YELLOW);
    setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
    setfillstyle(HATCH_FILL, BLUE);
    settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
    popupWindow.Init(170, 100, 300, 200, WHITE, LIGHTGRAY, YELLOW, RED, "Printing...");
    popupWindow.Open();

    EXPECT_TRUE(ViewportIs(0, 0, 639, 479, 1));
    EXPECT_EQ(getcolor(), BLACK);
    EXPECT_TRUE(LineIs(SOLID_LINE, NORM_WIDTH));
    EXPECT_TRUE(FillIs(INTERLEAVE_FILL, RED));
    // The title uses the caller's font, which stays.
    EXPECT_TRUE(TextIs(TRIPLEX_FONT, HORIZ_DIR, 2, CENTER_TEXT, CENTER_TEXT));
}

TEST_F(PopupWindowTest, InitCutsLongTitlesAndTheCloseBoxSitsInTheCorner)
{
    char longTitle[80];
    std::memset(longTitle, 'A', sizeof longTitle - 1);
    longTitle[sizeof longTitle - 1] = '\0';
    popupWindow.Init(30, 40, 100, 50, WHITE, 1, 2, 3, longTitle);
    EXPECT_EQ(std::strlen(popupWindow.title), 47u);
    EXPECT_EQ(popupWindow.closeBox.x, 34);
    EXPECT_EQ(popupWindow.closeBox.y, 44);
    EXPECT_EQ(popupWindow.closeBox.width, 15);
    EXPECT_EQ(popupWindow.closeBox.height, 15);
    EXPECT_EQ(popupWindow.closeBox.fill, LIGHTGRAY);
    EXPECT_EQ(popupWindow.bodyColor, 1);
    EXPECT_EQ(popupWindow.titleColor, 2);
    EXPECT_EQ(popupWindow.titleBarColor, 3);
}

}  // namespace
