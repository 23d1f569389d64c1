// Where the 640 x 480 picture sits in a window: scaled by a whole factor when
// one fits, or filling the window, aspect kept either way, centred with black
// bars (letterbox). Used by the SDL host to draw the picture and to map the
// pointer back to screen pixels.
#pragma once

namespace host {

// The picture's rectangle in window pixels.
struct Viewport {
    int x = 0;
    int y = 0;
    int widthPx = 640;
    int heightPx = 480;

    bool operator==(const Viewport&) const = default;
};

// The largest whole factor at which the picture fits an area (the display's
// usable area for the first window size); at least 1.
int wholeScaleFor(int areaWidthPx, int areaHeightPx);

// The picture's place in a window of the given size: the largest whole scale
// that fits, or, in a window smaller than the picture, the largest size with
// the picture's aspect that fits; centred.
Viewport fitPicture(int windowWidthPx, int windowHeightPx);

// How the picture is scaled to the window.
enum class Scaling {
    // The largest whole factor that fits: every screen pixel the same size.
    Whole,
    // As large as the window allows: drawn at sharpFactor first, then
    // smoothed to the viewport's size, so that pixel edges stay crisp while
    // the picture fills a window of any size.
    Fill,
};

// The picture's place in a window of the given size with the given scaling.
Viewport placePicture(Scaling scaling, int windowWidthPx, int windowHeightPx);

// The largest size with the picture's aspect that fits the window, centred.
Viewport fillPicture(int windowWidthPx, int windowHeightPx);

// The whole factor at which the filling picture is first drawn: the nearest
// at or above the viewport's own scale, so that smoothing only ever shrinks
// it; at least 1.
int sharpFactor(const Viewport& viewport);

struct ScreenPoint {
    int x = 0;
    int y = 0;

    bool operator==(const ScreenPoint&) const = default;
};

// The screen pixel under a window point. Points on the bars map beyond the
// screen's edges (negative, or 640 / 480 and more); the mouse driver clamps
// them to its ranges.
ScreenPoint screenFromWindow(const Viewport& viewport, int windowX, int windowY);
// The window point at the centre of a screen pixel.
ScreenPoint windowFromScreen(const Viewport& viewport, int x, int y);

}  // namespace host
