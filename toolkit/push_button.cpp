#include "toolkit/push_button.h"

#include <cassert>
#include <cstring>

#include "platform/pc/pc.h"
#include "toolkit/bevel.h"
#include "toolkit/mouse.h"

void PushButton::Init(int left, int top, const char* text)
{
    assert(std::strlen(text) <= MAX_CAPTION_CHARS && "PushButton::Init: the caption is longer than 39 characters");
    getviewsettings(&viewport);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    Place(left, top);
    width = static_cast<std::int16_t>(textwidth(text) + 10);
    height = static_cast<std::int16_t>(textheight("H") + 12);
    std::strncpy(caption, text, MAX_CAPTION_CHARS);
    caption[MAX_CAPTION_CHARS] = '\0';
}

void PushButton::BeginDrawing()
{
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    mouse.Hide();
}

void PushButton::DrawUp()
{
    BeginDrawing();
    const int w = width;
    const int h = height;
    bar(x + 2, y + 2, x + w - 3, y + h - 3);

    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(BLACK);
    outtextxy(CaptionX(), CaptionY(), caption);

    // The button has never moved the pen; the bevel's outlines do.
    const int penX = getx();
    const int penY = gety();
    DrawBevel(x, y, x + w - 1, y + h - 1, BevelLook::Raised, BevelWidth::TwoPixels);
    moveto(penX, penY);
    // Both fills start on an edge of their own colour (Init makes every button
    // at least 10 x 12) and so paint nothing; they stay for the fill style
    // they leave behind.
    setfillstyle(SOLID_FILL, WHITE);
    floodfill(x + 4, y + 1, WHITE);
    setfillstyle(SOLID_FILL, DARKGRAY);
    floodfill(x + 4, y + h - 2, DARKGRAY);

    mouse.Show();
}

void PushButton::DrawDown()
{
    BeginDrawing();
    const int w = width;
    const int h = height;
    // One pixel larger to the right and below than at rest.
    bar(x + 2, y + 2, x + w - 2, y + h - 2);

    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(BLACK);
    outtextxy(CaptionX(), CaptionY(), caption);
    setcolor(DARKGRAY);
    outtextxy(CaptionX() + 2, CaptionY() + 2, caption);

    DrawPressedBevel(x, y, x + w - 1, y + h - 1);

    mouse.Show();
}

int PushButton::MouseOver()
{
    const int mouseX = mouse.GetX();
    const int mouseY = mouse.GetY();
    return mouseX >= x && mouseX <= x + width - 2 && mouseY >= y && mouseY <= y + height - 2 ? 1 : 0;
}

ButtonPress TrackButtonPress(PushButton& button)
{
    if (button.MouseOver() == 0) {
        return ButtonPress::NotChosen;
    }
    button.DrawDown();
    while (mouse.LeftPressed() != 0 && button.MouseOver() != 0 && !pc::quitRequested()) {
    }
    button.DrawUp();
    if (pc::quitRequested()) {
        return ButtonPress::WindowClosed;
    }
    return button.MouseOver() != 0 ? ButtonPress::Chosen : ButtonPress::NotChosen;
}
