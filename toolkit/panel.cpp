/*
 * Widget root and panel painters: ScreenObject keeps the viewport seen at construction for Place,
 * BevelPanel stores its geometry in Init and paints through DrawBevelBox, and BevelFrame draws its
 * raised outer panel first so the sunken inner one paints over its face.
 */
#include "toolkit/panel.h"

#include "toolkit/bevel.h"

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
    // Uses the viewport recorded at construction, not the current one: with its left at 100, px 20
    // gives x 120.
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
    // The box is inclusive, so x 10 with width 20 covers columns 10 to 30.
    DrawBevelBox(x, y, x + width, y + height, raised != 0 ? BevelLook::Raised : BevelLook::Sunken,
                 thin != 0 ? BevelWidth::OnePixel : BevelWidth::TwoPixels);
}

void BevelFrame::Init(int left, int top, int frameWidth, int frameHeight, int thinBevel)
{
    outer.Init(left, top, frameWidth, frameHeight, 1, thinBevel);
    // Subtracting 8 keeps the inner right and bottom edges 4 pixels inside the outer ones.
    inner.Init(left + 4, top + 4, frameWidth - 8, frameHeight - 8, 0, thinBevel);
}

void BevelFrame::Draw()
{
    outer.Draw();
    inner.Draw();
}
