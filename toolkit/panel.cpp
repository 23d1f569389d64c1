#include "toolkit/panel.h"

#include "toolkit/screen.h"

namespace {

constexpr int LIGHT = WHITE;
constexpr int DARK = DARKGRAY;

}  // namespace

ScreenObject::ScreenObject()
{
    getviewsettings(&viewport);
}

void ScreenObject::Show()
{
    putpixel(x, y, color);
}

void ScreenObject::Place(int px, int py)
{
    x = static_cast<std::int16_t>(px + viewport.left);
    y = static_cast<std::int16_t>(py + viewport.top);
}

void ScreenObject::Hide() {}

void BevelPanel::Init(int left, int top, int panelWidth, int panelHeight, int raisedLook, int thinBevel)
{
    x = static_cast<std::int16_t>(left);
    y = static_cast<std::int16_t>(top);
    width = static_cast<std::int16_t>(panelWidth);
    height = static_cast<std::int16_t>(panelHeight);
    raised = static_cast<std::int16_t>(raisedLook);
    thin = static_cast<std::int16_t>(thinBevel);
}

void BevelPanel::Draw()
{
    const int topLeftColor = raised != 0 ? LIGHT : DARK;
    const int bottomRightColor = raised != 0 ? DARK : LIGHT;
    const int right = x + width;
    const int bottom = y + height;

    setfillstyle(SOLID_FILL, LIGHTGRAY);
    WaitVerticalRetrace();
    bar(x, y, right, bottom);

    if (thin == 0) {
        // Outer top edge, a diagonal step in, inner top and inner left edges,
        // a step out, and the outer left edge.
        setcolor(topLeftColor);
        moveto(x, y);
        lineto(right, y);
        lineto(right - 1, y + 1);
        lineto(x + 1, y + 1);
        lineto(x + 1, bottom - 1);
        lineto(x, bottom);
        lineto(x, y);
        // The bottom-right bevel goes second, so it wins where the two join.
        setcolor(bottomRightColor);
        moveto(right, bottom);
        lineto(x, bottom);
        lineto(x + 1, bottom - 1);
        lineto(right - 1, bottom - 1);
        lineto(right - 1, y + 1);
        lineto(right, y);
        lineto(right, bottom);
    } else {
        setcolor(topLeftColor);
        moveto(right, y);
        lineto(x, y);
        lineto(x, bottom);
        setcolor(bottomRightColor);
        moveto(x, bottom);
        lineto(right, bottom);
        lineto(right, y);
    }
}

void BevelFrame::Init(int left, int top, int frameWidth, int frameHeight, int thinBevel)
{
    outer.Init(left, top, frameWidth, frameHeight, 1, thinBevel);
    inner.Init(left + 4, top + 4, frameWidth - 8, frameHeight - 8, 0, thinBevel);
}

void BevelFrame::Draw()
{
    outer.Draw();
    inner.Draw();
}
