// The command button: a light-grey box with a two-pixel bevel and a centred
// caption, drawn up (at rest) or down (held). The button only draws itself and
// answers whether the pointer is over it; the screen that owns it runs the
// press-and-release protocol, TrackButtonPress below, while the left mouse
// button is down.
#pragma once

#include <cstdint>

#include "toolkit/panel.h"

class PushButton : public ScreenObject {
public:
    // The longest caption kept; captions are short literals.
    static constexpr int MAX_CAPTION_CHARS = 39;

    // Places the button at (left, top), relative to the viewport in force now.
    // The size follows the caption measured in the text style current now:
    // textwidth(text) + 10 by textheight("H") + 12, although the caption is
    // always drawn in the 8 x 8 font.
    //
    // Deliberately leaves the justification at (CENTER_TEXT, CENTER_TEXT) for
    // the caller.
    void Init(int left, int top, const char* text);

    // Draw the button at rest or held; both hide the mouse cursor while they
    // draw and show it again at the end.
    //
    // Deliberately both leave solid lines, COPY_PUT, drawing colour 8 and the
    // 8 x 8 font at size 1 centred both ways in force; the fill is left solid
    // dark grey after DrawUp and solid light grey after DrawDown. The press
    // room draws on with these.
    virtual void DrawUp();
    virtual void DrawDown();

    // 1 when the pointer lies in x to x + width - 2 and y to y + height - 2:
    // the last column and row do not count. Reads the mouse afresh.
    int MouseOver();

    std::int16_t width = 0;
    std::int16_t height = 0;
    char caption[MAX_CAPTION_CHARS + 1] = {};

private:
    // The settings both drawings start from; hides the mouse cursor.
    void BeginDrawing();
    // The caption's centre: right of and below the middle for odd sizes.
    int CaptionX() const { return x + (width - width / 2); }
    int CaptionY() const { return y + (height - height / 2); }
};

// What became of a press of the left mouse button, for one button.
enum class ButtonPress {
    NotChosen,     // the pointer was not on the button, or left it before the release
    Chosen,        // released over the button
    WindowClosed,  // the user closed the window while the button was held
};

// The press-and-release protocol, called while the left button is down: when
// the pointer is over the button, draws it down, waits while the left button
// stays down and the pointer on the button, draws it up again and answers
// Chosen if the pointer is still over it. A press dragged off draws the button
// up as soon as the pointer leaves, with the mouse button still down.
ButtonPress TrackButtonPress(PushButton& button);
