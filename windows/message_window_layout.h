// Where the program's message windows stand. The information windows and the
// printing window are all the shared popupWindow, at one place and size and in
// one set of colours, with their lines of text centred on the window's middle
// column, one below the other.
#pragma once

#include "platform/graphics/graphics.h"

struct MessageWindowLayout {
    // popupWindow.Init's corner and size.
    static constexpr int LEFT = 170;
    static constexpr int TOP = 100;
    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 200;

    // popupWindow.Init's colours (the spare one is ignored by the window).
    static constexpr int SPARE_COLOR = WHITE;
    static constexpr int BODY_COLOR = LIGHTGRAY;
    static constexpr int TITLE_TEXT_COLOR = YELLOW;
    static constexpr int TITLE_BAR_COLOR = RED;

    // The column the lines are centred on.
    static constexpr int CENTRE_X = LEFT + WIDTH / 2;
    // The first line's centre lies this far below the window's top; each
    // further line another LINE_STEP_PX.
    static constexpr int FIRST_LINE_OFFSET_PX = 30;
    static constexpr int LINE_STEP_PX = 15;

    // The vertical centre of the line at index (0 for the first).
    [[nodiscard]] static constexpr int LineCentreY(int index)
    {
        return TOP + FIRST_LINE_OFFSET_PX + LINE_STEP_PX * index;
    }
};
