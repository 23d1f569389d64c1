#include "toolkit/popup_window.h"

#include <cstring>
#include <new>

#include "platform/graphics/graphics.h"
#include "platform/pc/pc.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

PopupWindow popupWindow;

void CloseBox::Init(int left, int top, int boxWidth, int boxHeight, int fillColor)
{
    x = static_cast<std::int16_t>(left);
    y = static_cast<std::int16_t>(top);
    width = static_cast<std::int16_t>(boxWidth);
    height = static_cast<std::int16_t>(boxHeight);
    fill = static_cast<std::int16_t>(fillColor);
}

void CloseBox::Draw()
{
    setcolor(BLACK);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    WaitVerticalRetrace();
    rectangle(x - 1, y - 1, x + width, y + height);
    setfillstyle(INTERLEAVE_FILL, fill);
    bar(x, y, x + width - 1, y + height - 1);
}

void PopupWindow::Init(int left, int top, int windowWidth, int windowHeight, int /*spareColor*/, int body,
                       int titleText, int titleBar, const char* titleString)
{
    x = static_cast<std::int16_t>(left);
    y = static_cast<std::int16_t>(top);
    width = static_cast<std::int16_t>(windowWidth);
    height = static_cast<std::int16_t>(windowHeight);
    bodyColor = static_cast<std::int16_t>(body);
    titleColor = static_cast<std::int16_t>(titleText);
    titleBarColor = static_cast<std::int16_t>(titleBar);
    std::strncpy(title, titleString, MAX_TITLE_CHARS);
    title[MAX_TITLE_CHARS] = '\0';
    closeBox.Init(x + 4, y + 4, 15, 15, LIGHTGRAY);
}

void PopupWindow::Open()
{
    const int right = x + width;
    const int bottom = y + height;

    mouse.Hide();
    // A window opened again without a Close in between (the printing window
    // is never closed) lets go of its old block first.
    saved.reset();

    // imagesize answers 0xFFFF for an area it cannot size; as the library's
    // 16-bit signed size that was negative, and it falls under the limit here.
    const unsigned sizeBytes = imagesize(x, y, right, bottom);
    if (sizeBytes != 0 && sizeBytes < MAX_SAVED_BYTES) {
        saved.reset(new (std::nothrow) std::uint8_t[sizeBytes]);
    }
    if (saved) {
        getimage(x, y, right, bottom, saved.get());
    } else {
        pc::consoleBell();
    }

    setfillstyle(SOLID_FILL, bodyColor);
    bar(x, y, right, bottom);
    closeBox.Draw();

    setfillstyle(SOLID_FILL, titleBarColor);
    bar(x + 20, y + 4, right - 4, y + 19);

    setcolor(titleColor);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    outtextxy(x + width / 2 + 7, y + 13, title);

    setcolor(BLACK);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    rectangle(x, y, right, bottom);
    rectangle(x + 3, y + 3, right - 3, bottom - 3);

    // The two-pixel band between the black rectangles: red interleaved lines.
    setfillstyle(INTERLEAVE_FILL, RED);
    floodfill(x + 1, y + 1, BLACK);

    mouse.Show();
}

void PopupWindow::Close()
{
    mouse.Hide();
    // Without a saved block there is nothing to put back: the window's picture
    // deliberately stays on the screen, as the owners do not repaint.
    if (saved) {
        putimage(x, y, saved.get(), COPY_PUT);
        saved.reset();
    }
    mouse.Show();
}
