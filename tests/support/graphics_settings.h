// Checks of the graphics settings left in force, read through the library's
// own queries, one group at a time: a drawing that promises its callers a
// fill, a line style, a text style or a viewport is checked in one line.
#pragma once

#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"

// Reads the fill in force through getfillsettings; it passes only when both the pattern number and
// the colour match, and otherwise reports both pairs.
inline ::testing::AssertionResult FillIs(int pattern, int color)
{
    fillsettingstype fill{};
    getfillsettings(&fill);
    if (fill.pattern == pattern && fill.color == color) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "fill is pattern " << fill.pattern << " colour " << fill.color
                                         << ", expected pattern " << pattern << " colour " << color;
}

// Only the style and thickness are compared, so the user line pattern is not part of the check.
inline ::testing::AssertionResult LineIs(int style, int thickness)
{
    linesettingstype line{};
    getlinesettings(&line);
    if (line.linestyle == style && line.thickness == thickness) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "line is style " << line.linestyle << " thickness " << line.thickness
                                         << ", expected style " << style << " thickness " << thickness;
}

// All five text fields must match. The failure message shows the horizontal and vertical
// justification as "horiz/vert".
inline ::testing::AssertionResult TextIs(int font, int direction, int charsize, int horiz, int vert)
{
    textsettingstype text{};
    gettextsettings(&text);
    if (text.font == font && text.direction == direction && text.charsize == charsize && text.horiz == horiz &&
        text.vert == vert) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "text is font " << text.font << " direction " << text.direction
                                         << " size " << text.charsize << " justified " << text.horiz << "/"
                                         << text.vert << ", expected font " << font << " direction " << direction
                                         << " size " << charsize << " justified " << horiz << "/" << vert;
}

// The corners must match exactly, but clipping is compared only as on or off, so any non-zero clip
// value meets any non-zero expectation.
inline ::testing::AssertionResult ViewportIs(int left, int top, int right, int bottom, int clip)
{
    viewporttype view{};
    getviewsettings(&view);
    if (view.left == left && view.top == top && view.right == right && view.bottom == bottom &&
        (view.clip != 0) == (clip != 0)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "viewport is (" << view.left << ", " << view.top << ")-(" << view.right
                                         << ", " << view.bottom << ") clip " << view.clip << ", expected (" << left
                                         << ", " << top << ")-(" << right << ", " << bottom << ") clip " << clip;
}
