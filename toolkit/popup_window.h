// The toolkit's message window: a framed rectangle with a title bar and a
// close box, drawn over whatever is on the screen. It keeps a copy of the area
// it covers and puts it back when closed. The owner writes its message lines
// into the window after Open and decides when to Close it.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/panel.h"

// The small box at the left end of a window's title bar. It is drawn only;
// nothing tests clicks on it.
class CloseBox : public ScreenObject {
public:
    // Box at (x, y) of width x height pixels.
    void Init(int left, int top, int boxWidth, int boxHeight, int fillColor);
    // A black outline one pixel outside the box, the inside interleaved in the
    // fill colour and black. Leaves the drawing colour black, solid thin lines
    // and the fill at the box's interleave. Does not hide the mouse cursor.
    void Draw();

    std::int16_t fill = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
};

class PopupWindow : public ScreenObject {
public:
    // The longest title kept; longer titles are cut.
    static constexpr int MAX_TITLE_CHARS = 47;
    // Image blocks this large or larger are never held: the window is drawn
    // without a copy of what it covers.
    static constexpr unsigned MAX_SAVED_BYTES = 0x7FFF;

    PopupWindow() = default;
    PopupWindow(const PopupWindow&) = delete;
    PopupWindow& operator=(const PopupWindow&) = delete;

    // The window covers (left, top) to (left + windowWidth, top + windowHeight),
    // absolute and inclusive. spareColor is accepted and ignored. Does not
    // touch a block still held from an earlier Open.
    void Init(int left, int top, int windowWidth, int windowHeight, int spareColor, int body, int titleText,
              int titleBar, const char* titleString);
    // Saves the area under the window, then draws body, close box, title bar,
    // title and frame. The title is drawn in the caller's text style and font.
    // When the area cannot be saved (its block would reach MAX_SAVED_BYTES, or
    // memory is short) the console bell sounds and the window is drawn all the
    // same.
    //
    // Deliberately leaves its settings in force for the owner: the viewport at
    // the whole screen with clipping, drawing colour 0, solid thin lines, fill
    // INTERLEAVE_FILL in red and the text justified centred both ways.
    void Open();
    // Puts the saved area back and releases it. With nothing saved it leaves
    // the screen as it is: the window's picture stays until the owner repaints.
    void Close();

    CloseBox closeBox;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t bodyColor = 0;
    std::int16_t titleColor = 0;
    std::int16_t titleBarColor = 0;
    char title[MAX_TITLE_CHARS + 1] = {};
    // The image block (as getimage writes it) of the area under the window,
    // owned by the window; null when none is held.
    std::unique_ptr<std::uint8_t[]> saved;
};

// The one message window of the program, shared by every screen that shows a
// message; one is open at a time.
extern PopupWindow popupWindow;
