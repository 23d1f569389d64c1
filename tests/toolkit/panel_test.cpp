// The widget base and the bevelled panels, pixel by pixel.
#include "toolkit/panel.h"
#include "tests/support/graphics_test.h"

namespace {

using gfxtest::Picture;

constexpr std::uint8_t BACKGROUND = BLUE;

// The picture of a panel, worked out from how it should look rather than how
// it is drawn: a light-grey box with a bevel `bevelPx` pixels wide, white at
// the top and left and dark grey at the bottom and right for a raised panel
// (swapped for a sunken one). Where the bands meet at the top-right and
// bottom-left corners, the dark band takes the pixels on and beyond the
// diagonal.
void paintPanel(Picture& picture, int left, int top, int width, int height, bool raised, int bevelPx)
{
    const std::uint8_t topLeft = raised ? WHITE : DARKGRAY;
    const std::uint8_t bottomRight = raised ? DARKGRAY : WHITE;
    for (int j = 0; j <= height; ++j) {
        for (int i = 0; i <= width; ++i) {
            const bool nearTop = j < bevelPx;
            const bool nearLeft = i < bevelPx;
            const bool nearBottom = j > height - bevelPx;
            const bool nearRight = i > width - bevelPx;
            std::uint8_t value = LIGHTGRAY;
            if (nearTop && nearRight) {
                value = (width - i) <= j ? bottomRight : topLeft;
            } else if (nearBottom && nearLeft) {
                value = (height - j) <= i ? bottomRight : topLeft;
            } else if (nearBottom || nearRight) {
                value = bottomRight;
            } else if (nearTop || nearLeft) {
                value = topLeft;
            }
            picture.set(left + i, top + j, value);
        }
    }
}

class PanelTest : public gfxtest::ScreenTest {
protected:
    void SetUp() override
    {
        gfxtest::ScreenTest::SetUp();
        setfillstyle(SOLID_FILL, BACKGROUND);
        bar(0, 0, 639, 479);
        setfillstyle(SOLID_FILL, WHITE);
        setcolor(YELLOW);
    }
    Picture background() const { return Picture(640, 480, BACKGROUND); }
};

TEST_F(PanelTest, PanelsPaintTheirBoxAndBevelAndNothingElse)
{
    struct Case {
        int left, top, width, height;
        int raised, thin;
    };
    const Case cases[] = {
        {150, 70, 330, 30, 1, 0},                       // the title screen's caption panel
        {150, 10, 339, 115, 0, 0},                      // the main screen's field area
        {50, 80, 539, 370, 0, 1},                       // the press room's backdrop
        {20, 30, 7, 5, 1, 1},      {0, 0, 4, 4, 1, 0},  // small enough for the corners to meet
        {600, 440, 39, 39, 0, 0},                       // touching the screen's far corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "panel " << c.left << "," << c.top << " " << c.width << "x" << c.height
                                          << (c.raised ? " raised" : " sunken") << (c.thin ? " thin" : " thick"));
        setfillstyle(SOLID_FILL, BACKGROUND);
        bar(0, 0, 639, 479);
        BevelPanel panel;
        panel.Init(c.left, c.top, c.width, c.height, c.raised, c.thin);
        panel.Draw();

        Picture expected = background();
        paintPanel(expected, c.left, c.top, c.width, c.height, c.raised != 0, c.thin ? 1 : 2);
        EXPECT_TRUE(gfxtest::samePicture(snapshot(), expected));
        const gfxtest::Box box = gfxtest::boundingBox(snapshot(), BACKGROUND);
        EXPECT_EQ(box.width(), c.width + 1);
        EXPECT_EQ(box.height(), c.height + 1);
    }
}

TEST_F(PanelTest, RaisedAndSunkenBevelsAtTheCorners)
{
    // Spot checks at the corners of a 40 x 20 two-pixel panel at (100, 100).
    struct Case {
        int dx, dy;
        std::uint8_t raised, sunken;
    };
    const Case cases[] = {
        {0, 0, WHITE, DARKGRAY},          {1, 1, WHITE, DARKGRAY},   // top-left
        {39, 0, WHITE, DARKGRAY},         {40, 0, DARKGRAY, WHITE},  // top-right: the join
        {38, 1, WHITE, DARKGRAY},         {39, 1, DARKGRAY, WHITE},
        {0, 19, WHITE, DARKGRAY},         {0, 20, DARKGRAY, WHITE},  // bottom-left: the join
        {1, 19, DARKGRAY, WHITE},         {1, 18, WHITE, DARKGRAY},
        {40, 20, DARKGRAY, WHITE},        {39, 19, DARKGRAY, WHITE},         // bottom-right
        {2, 2, LIGHTGRAY, LIGHTGRAY},     {38, 18, LIGHTGRAY, LIGHTGRAY},    // inside the bevel
        {41, 10, BACKGROUND, BACKGROUND}, {20, 21, BACKGROUND, BACKGROUND},  // just outside
    };
    for (int raised = 0; raised <= 1; ++raised) {
        BevelPanel panel;
        panel.Init(100, 100, 40, 20, raised, 0);
        panel.Draw();
        for (const Case& c : cases) {
            EXPECT_EQ(getpixel(100 + c.dx, 100 + c.dy), raised ? c.raised : c.sunken)
                << (raised ? "raised" : "sunken") << " at +" << c.dx << ",+" << c.dy;
        }
    }
}

TEST_F(PanelTest, DrawLeavesSolidLightGreyFillAndTheBottomRightColour)
{
    for (int raised = 0; raised <= 1; ++raised) {
        for (int thin = 0; thin <= 1; ++thin) {
            setfillstyle(HATCH_FILL, RED);
            setcolor(YELLOW);
            BevelPanel panel;
            panel.Init(10, 10, 50, 20, raised, thin);
            panel.Draw();
            fillsettingstype fill{};
            getfillsettings(&fill);
            EXPECT_EQ(fill.pattern, SOLID_FILL);
            EXPECT_EQ(fill.color, LIGHTGRAY);
            EXPECT_EQ(getcolor(), raised ? DARKGRAY : WHITE) << "raised " << raised << " thin " << thin;
        }
    }
}

TEST_F(PanelTest, FrameInsetsASunkenPanelFourPixelsInsideARaisedOne)
{
    BevelFrame frame;
    frame.Init(15, 479 - 305, 639 - 30, 230, 0);  // the plate frame
    frame.Draw();

    Picture expected = background();
    paintPanel(expected, 15, 174, 609, 230, true, 2);
    paintPanel(expected, 19, 178, 601, 222, false, 2);
    EXPECT_TRUE(gfxtest::samePicture(snapshot(), expected));
    // The light-grey band between the two bevels.
    EXPECT_EQ(getpixel(17, 300), unsigned{LIGHTGRAY});
    EXPECT_EQ(getpixel(18, 300), unsigned{LIGHTGRAY});
    EXPECT_EQ(getcolor(), WHITE);  // the sunken inner panel's bottom-right colour
}

TEST_F(PanelTest, PlaceTakesCoordinatesRelativeToTheViewportAtConstruction)
{
    ScreenObject before;  // constructed while the viewport is the whole screen
    setviewport(100, 50, 400, 300, 1);
    ScreenObject inside;
    setviewport(0, 0, 639, 479, 1);

    inside.Place(10, 20);
    EXPECT_EQ(inside.x, 110);
    EXPECT_EQ(inside.y, 70);
    before.Place(10, 20);
    EXPECT_EQ(before.x, 10);
    EXPECT_EQ(before.y, 20);
}

}  // namespace
