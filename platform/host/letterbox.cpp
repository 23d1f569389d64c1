/*
 * Maps between window pixels and the 640 x 480 picture. Fit scales the picture by a whole factor
 * and centres it with bars, falling back to fill in windows too small for that. Fill keeps the
 * aspect ratio at the largest size the window allows. The two conversion functions translate
 * points through the resulting viewport.
 */
#include "platform/host/letterbox.h"

#include <algorithm>

#include "platform/base/video.h"

namespace host {
namespace {

constexpr int WIDTH = VideoAdapter::WIDTH_PX;
constexpr int HEIGHT = VideoAdapter::HEIGHT_PX;

// Division rounding towards negative infinity, so that the bar left of the
// picture maps to negative x, not to 0.
long long floorDivide(long long numerator, long long denominator)
{
    // For example, (-3, 640) gives a quotient of 0 with remainder -3; the signs differ, so the
    // result is -1.
    const long long quotient = numerator / denominator;
    return (numerator % denominator != 0 && ((numerator < 0) != (denominator < 0))) ? quotient - 1 : quotient;
}

}  // namespace

// For example, a 1920 x 1080 area gives min(3, 2) = 2. The result is never less than 1.
int wholeScaleFor(int areaWidthPx, int areaHeightPx)
{
    return std::max(1, std::min(areaWidthPx / WIDTH, areaHeightPx / HEIGHT));
}

Viewport fitPicture(int windowWidthPx, int windowHeightPx)
{
    const int windowWidth = std::max(windowWidthPx, 1);
    const int windowHeight = std::max(windowHeightPx, 1);
    const int scale = std::min(windowWidth / WIDTH, windowHeight / HEIGHT);
    // The window is smaller than the picture in some dimension, so the picture shrinks to fit
    // instead of being cropped.
    if (scale < 1) {
        return fillPicture(windowWidth, windowHeight);
    }
    Viewport viewport;
    viewport.widthPx = WIDTH * scale;
    viewport.heightPx = HEIGHT * scale;
    // An odd amount of spare room leaves the extra pixel on the right or bottom. For example,
    // width 1300 at scale 2 gives 1280 and x = 10.
    viewport.x = (windowWidth - viewport.widthPx) / 2;
    viewport.y = (windowHeight - viewport.heightPx) / 2;
    return viewport;
}

Viewport fillPicture(int windowWidthPx, int windowHeightPx)
{
    const int windowWidth = std::max(windowWidthPx, 1);
    const int windowHeight = std::max(windowHeightPx, 1);
    Viewport viewport;
    // The aspect ratios are compared by cross-multiplying in long long. A window no wider than 4:3
    // is limited by its width, so 800 x 800 gives 800 x 600 at y = 100.
    if (static_cast<long long>(windowWidth) * HEIGHT <= static_cast<long long>(windowHeight) * WIDTH) {
        viewport.widthPx = windowWidth;
        viewport.heightPx = std::max(1, windowWidth * HEIGHT / WIDTH);
    } else {
        viewport.heightPx = windowHeight;
        viewport.widthPx = std::max(1, windowHeight * WIDTH / HEIGHT);
    }
    viewport.x = (windowWidth - viewport.widthPx) / 2;
    viewport.y = (windowHeight - viewport.heightPx) / 2;
    return viewport;
}

Viewport placePicture(Scaling scaling, int windowWidthPx, int windowHeightPx)
{
    return scaling == Scaling::Fill ? fillPicture(windowWidthPx, windowHeightPx)
                                    : fitPicture(windowWidthPx, windowHeightPx);
}

// This is the smallest whole factor at which the picture covers the viewport in both directions.
// For example, a 1000 x 750 viewport gives 2.
int sharpFactor(const Viewport& viewport)
{
    const int widthFactor = (viewport.widthPx + WIDTH - 1) / WIDTH;
    const int heightFactor = (viewport.heightPx + HEIGHT - 1) / HEIGHT;
    return std::max({1, widthFactor, heightFactor});
}

ScreenPoint screenFromWindow(const Viewport& viewport, int windowX, int windowY)
{
    // Floor division keeps points left of or above the picture negative. With x 10 and width 1280,
    // window x 9 maps to -1 and window x 11 maps to 0.
    return {static_cast<int>(floorDivide(static_cast<long long>(windowX - viewport.x) * WIDTH, viewport.widthPx)),
            static_cast<int>(floorDivide(static_cast<long long>(windowY - viewport.y) * HEIGHT, viewport.heightPx))};
}

ScreenPoint windowFromScreen(const Viewport& viewport, int x, int y)
{
    // This returns the centre of the screen pixel's cell, (x + 1/2) scaled. With width 1280, x 0
    // maps to viewport.x + 1, which screenFromWindow maps back to 0.
    return {viewport.x + static_cast<int>((2LL * x + 1) * viewport.widthPx / (2 * WIDTH)),
            viewport.y + static_cast<int>((2LL * y + 1) * viewport.heightPx / (2 * HEIGHT))};
}

}  // namespace host
