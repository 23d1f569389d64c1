// Where the picture sits in the window, and the pointer's way back from the
// window to screen pixels.
#include <gtest/gtest.h>

#include "platform/host/letterbox.h"

namespace host {

// Printed in failure messages; found by argument-dependent look-up.
std::ostream& operator<<(std::ostream& out, const Viewport& viewport)
{
    return out << viewport.widthPx << " x " << viewport.heightPx << " at (" << viewport.x << ", " << viewport.y << ")";
}

std::ostream& operator<<(std::ostream& out, const ScreenPoint& point)
{
    return out << "(" << point.x << ", " << point.y << ")";
}

}  // namespace host

namespace {

using host::ScreenPoint;
using host::Viewport;

TEST(Letterbox, WholeScaleForTheDisplay)
{
    struct Case {
        int widthPx, heightPx, scale;
    };
    const Case cases[] = {{1280, 1024, 2}, {1920, 1080, 2}, {2560, 1440, 3}, {3840, 2160, 4},
                          {1279, 960, 1},  {800, 600, 1},   {600, 400, 1},   {0, 0, 1}};
    for (const Case& test : cases) {
        EXPECT_EQ(host::wholeScaleFor(test.widthPx, test.heightPx), test.scale)
            << test.widthPx << " x " << test.heightPx;
    }
}

TEST(Letterbox, PictureKeepsItsAspectCentredInTheWindow)
{
    struct Case {
        int windowWidthPx, windowHeightPx;
        Viewport expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {320, 60, 1280, 960}},  // whole scale, bars all round
        {700, 500, {30, 10, 640, 480}},
        {1279, 2000, {319, 760, 640, 480}},
        {320, 480, {0, 120, 320, 240}},  // smaller than the picture: shrunk to fit
        {1000, 300, {300, 0, 400, 300}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(host::fitPicture(test.windowWidthPx, test.windowHeightPx), test.expected)
            << test.windowWidthPx << " x " << test.windowHeightPx;
    }
}

TEST(Letterbox, FillingPictureTakesTheWholeWindowAspectKeptAndIsDrawnSharpAtAWholeFactorFirst)
{
    struct Case {
        int windowWidthPx, windowHeightPx;
        Viewport expected;
        int sharpFactor;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}, 1},      // a whole factor: nothing to smooth
        {1280, 960, {0, 0, 1280, 960}, 2},
        {1000, 750, {0, 0, 1000, 750}, 2},    // 1.56: drawn at 2, smoothed down
        {1920, 1080, {240, 0, 1440, 1080}, 3},  // bars left and right only
        {1001, 2000, {0, 625, 1001, 750}, 2},   // bars above and below only
        {641, 481, {0, 0, 641, 480}, 2},      // the smallest step past 1
        {320, 480, {0, 120, 320, 240}, 1},    // smaller than the picture: never below 1
        {1, 1, {0, 0, 1, 1}, 1},
        {0, -5, {0, 0, 1, 1}, 1},             // a window of no size still has a picture
    };
    for (const Case& test : cases) {
        const Viewport viewport = host::placePicture(host::Scaling::Fill, test.windowWidthPx, test.windowHeightPx);
        EXPECT_EQ(viewport, test.expected) << test.windowWidthPx << " x " << test.windowHeightPx;
        EXPECT_EQ(host::sharpFactor(viewport), test.sharpFactor) << test.windowWidthPx << " x " << test.windowHeightPx;
    }
    // The whole-factor mode is the letterbox as ever.
    EXPECT_EQ(host::placePicture(host::Scaling::Whole, 1000, 750), (Viewport{180, 135, 640, 480}));
    // The pointer finds the same pixel through a filling picture: the middle
    // of screen pixel (639, 479) lies at the filled picture's bottom-right.
    const Viewport filled = host::fillPicture(1000, 750);
    EXPECT_EQ(host::screenFromWindow(filled, 999, 749), (ScreenPoint{639, 479}));
    EXPECT_EQ(host::screenFromWindow(filled, 0, 0), (ScreenPoint{0, 0}));
}

TEST(Letterbox, WindowPointsMapToScreenPixelsAndBarsLieBeyondTheEdges)
{
    const Viewport viewport{320, 60, 1280, 960};
    struct Case {
        int windowX, windowY;
        ScreenPoint expected;
    };
    const Case cases[] = {
        {320, 60, {0, 0}},      {321, 61, {0, 0}},       {322, 62, {1, 1}},
        {1599, 1019, {639, 479}}, {1600, 1020, {640, 480}}, {319, 59, {-1, -1}},
        {0, 0, {-160, -30}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(host::screenFromWindow(viewport, test.windowX, test.windowY), test.expected)
            << "window (" << test.windowX << ", " << test.windowY << ")";
    }
}

TEST(Letterbox, PlacingThePointerOnAPixelReadsBackThatPixel)
{
    const Viewport viewports[] = {{0, 0, 640, 480}, {320, 60, 1280, 960}, {5, 7, 1920, 1440}};
    for (const Viewport& viewport : viewports) {
        for (int x = 0; x < 640; ++x) {
            const int y = x * 479 / 639;
            const ScreenPoint window = host::windowFromScreen(viewport, x, y);
            ASSERT_EQ(host::screenFromWindow(viewport, window.x, window.y), (ScreenPoint{x, y})) << viewport;
        }
    }
}

}  // namespace
