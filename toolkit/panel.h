// The root of the widget classes and the two panel widgets built on it: a
// light-grey box with a raised or sunken bevel, and a raised panel with a
// sunken one inset inside it.
//
// Widgets are plain objects owned by the code that declares them. Construction
// stores only defaults; Init gives the geometry; Draw paints, as often as the
// screen is redrawn.
#pragma once

#include <cstdint>

#include "platform/graphics/graphics.h"

class ScreenObject {
public:
    // Records the viewport in force now, for Place.
    ScreenObject();
    virtual ~ScreenObject() = default;

    // Plots the single pixel (x, y) in color.
    virtual void Show();
    // Takes a position relative to the viewport recorded at construction and
    // stores it as an absolute one.
    virtual void Place(int px, int py);
    // Leaves the screen unchanged.
    virtual void Hide();

    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t color = 0;
    viewporttype viewport{};
};

class BevelPanel : public ScreenObject {
public:
    // The panel covers x to x + width and y to y + height, inclusive, in
    // absolute coordinates. raised: 0 sunken, else raised. thin: 0 for a
    // two-pixel bevel, else one pixel.
    void Init(int left, int top, int panelWidth, int panelHeight, int raisedLook, int thinBevel);
    // Fills the panel light grey and draws its bevel (toolkit/bevel.h) with
    // the current line style and write mode. Does not hide the mouse cursor.
    //
    // Deliberately leaves the fill at solid light grey and the drawing colour
    // at the bottom-right bevel's: dark grey after a raised panel, white after
    // a sunken one. Callers that draw next rely on both.
    virtual void Draw();

    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t raised = 0;
    std::int16_t thin = 0;
};

class BevelFrame : public ScreenObject {
public:
    // A raised panel at (left, top, frameWidth, frameHeight) with a sunken one
    // 4 pixels inside it on every side.
    void Init(int left, int top, int frameWidth, int frameHeight, int thinBevel);
    // Draws the outer panel, then the inner one.
    virtual void Draw();

    BevelPanel outer;
    BevelPanel inner;
};
