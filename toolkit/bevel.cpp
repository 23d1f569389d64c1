#include "toolkit/bevel.h"

#include <initializer_list>

#include "platform/graphics/graphics.h"
#include "toolkit/screen.h"

namespace {

struct Point {
    int x;
    int y;
};

// An outline drawn with the pen: moves to the first corner and draws a line
// to each of the others, leaving the pen on the last.
void drawOutline(std::initializer_list<Point> corners)
{
    const Point* corner = corners.begin();
    moveto(corner->x, corner->y);
    for (++corner; corner != corners.end(); ++corner) {
        lineto(corner->x, corner->y);
    }
}

}  // namespace

void DrawBevel(int left, int top, int right, int bottom, BevelLook look, BevelWidth width)
{
    const int topLeftColor = look == BevelLook::Raised ? WHITE : DARKGRAY;
    const int bottomRightColor = look == BevelLook::Raised ? DARKGRAY : WHITE;

    if (width == BevelWidth::TwoPixels) {
        // Outer top edge, a diagonal step in, inner top and inner left edges,
        // a step out, and the outer left edge.
        setcolor(topLeftColor);
        drawOutline({{left, top},
                     {right, top},
                     {right - 1, top + 1},
                     {left + 1, top + 1},
                     {left + 1, bottom - 1},
                     {left, bottom},
                     {left, top}});
        setcolor(bottomRightColor);
        drawOutline({{right, bottom},
                     {left, bottom},
                     {left + 1, bottom - 1},
                     {right - 1, bottom - 1},
                     {right - 1, top + 1},
                     {right, top},
                     {right, bottom}});
    } else {
        setcolor(topLeftColor);
        drawOutline({{right, top}, {left, top}, {left, bottom}});
        setcolor(bottomRightColor);
        drawOutline({{left, bottom}, {right, bottom}, {right, top}});
    }
}

void DrawBevelBox(int left, int top, int right, int bottom, BevelLook look, BevelWidth width)
{
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    WaitVerticalRetrace();
    bar(left, top, right, bottom);
    DrawBevel(left, top, right, bottom, look, width);
}

void DrawPressedBevel(int left, int top, int right, int bottom)
{
    setcolor(BLACK);
    line(left, top, right, top);
    line(left, top + 1, left, bottom);
    setcolor(DARKGRAY);
    line(left + 1, top + 1, right, top + 1);
    line(left + 1, top + 1, left + 1, bottom);
    line(left + 1, bottom, right, bottom);
    line(right, top + 1, right, bottom);
}
