#include "toolkit/selectors.h"

#include <cstring>

#include "toolkit/bevel.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace {

// The box of the tick button and the lever switch.
constexpr int BOX_WIDTH = 15;
constexpr int BOX_HEIGHT = 25;
constexpr int LABEL_HEIGHT = 10;

// The widget's own copy of its label.
std::unique_ptr<char[]> copyLabel(const char* text)
{
    const std::size_t length = std::strlen(text);
    std::unique_ptr<char[]> copy(new char[length + 1]);
    std::memcpy(copy.get(), text, length + 1);
    return copy;
}

// The label's width in the text style in force now, plus room for the box.
std::int16_t labelledWidth(const char* text)
{
    return static_cast<std::int16_t>(textwidth(text) + 25);
}

bool pointerWithin(int left, int top, int right, int bottom)
{
    const int pointerX = mouse.GetX();
    const int pointerY = mouse.GetY();
    return pointerX >= left && pointerX <= right && pointerY >= top && pointerY <= bottom;
}

// A light-grey box with a two-pixel bevel at (left, top), BOX_WIDTH x BOX_HEIGHT.
void drawBox(int left, int top, BevelLook look)
{
    DrawBevelBox(left, top, left + BOX_WIDTH, top + BOX_HEIGHT, look, BevelWidth::TwoPixels);
}

}  // namespace

// ---------------------------------------------------------------------------
// Selector

void Selector::Init(int left, int top, const char* text)
{
    x = static_cast<std::int16_t>(left);
    y = static_cast<std::int16_t>(top);
    label = copyLabel(text);
    state = 0;
    width = labelledWidth(text);
}

int Selector::MouseOver()
{
    return pointerWithin(x, y, x + width, y + LABEL_HEIGHT) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// RadioButton

void RadioButton::Draw()
{
    mouse.Hide();
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(x, y, x + width, y + LABEL_HEIGHT);
    // Angles run counter-clockwise from three o'clock: the upper-left half of
    // the ring is dark and the lower-right half light, a sunken look.
    setcolor(BLACK);
    arc(x + 5, y + 5, 45, 225, 5);
    setcolor(WHITE);
    arc(x + 5, y + 5, 225, 45, 5);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(BLACK);
    PrintAt(x + 15, y + 2, "%s", label.get());
    mouse.Show();
}

void RadioButton::Select()
{
    mouse.Hide();
    setfillstyle(SOLID_FILL, DARKGRAY);
    setcolor(BLACK);
    fillellipse(x + 5, y + 5, 3, 3);
    state = 1;
    mouse.Show();
}

void RadioButton::Unselect()
{
    mouse.Hide();
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    setcolor(LIGHTGRAY);
    fillellipse(x + 5, y + 5, 3, 3);
    state = 0;
    mouse.Show();
}

// ---------------------------------------------------------------------------
// TickButton

void TickButton::Draw()
{
    boxWidth = BOX_WIDTH;
    boxHeight = BOX_HEIGHT;
    mouse.Hide();
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(x, y, x + width, y + LABEL_HEIGHT);
    drawBox(x, y, BevelLook::Raised);
    setcolor(BLACK);
    // Deliberately in the justification the caller left in force: in the
    // press room that is centred both ways, which centres the port labels.
    PrintAt(x + 38, y + 14, "%s", label.get());
    mouse.Show();
}

void TickButton::Select()
{
    mouse.Hide();
    drawBox(x, y, BevelLook::Sunken);
    setcolor(RED);
    // Deliberately asks for thickness 2, which the graphics library refuses,
    // leaving the line settings as they were: the tick comes out at the
    // thickness already in force, normally 1.
    setlinestyle(SOLID_LINE, 0, 2);
    line(x + 8, y + 20, x + 12, y + 5);
    line(x + 8, y + 20, x + 4, y + 13);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    state = 1;
    mouse.Show();
}

void TickButton::Unselect()
{
    mouse.Hide();
    drawBox(x, y, BevelLook::Raised);
    state = 0;
    mouse.Show();
}

int TickButton::MouseOver()
{
    return pointerWithin(x, y, x + width, y + boxHeight) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// LeverSwitch

namespace {

enum class Lever { Up, Down };

// The sunken box, the pivot ring, the thick lever from the pivot to the top
// or bottom corner and the coloured knob at its end.
void drawLever(int x, int y, int boxWidth, int boxHeight, Lever lever)
{
    const int centreX = x + boxWidth / 2;
    const int centreY = y + boxHeight / 2;
    const bool up = lever == Lever::Up;

    DrawBevelBox(x, y, x + boxWidth, y + boxHeight, BevelLook::Sunken, BevelWidth::TwoPixels);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(BLACK);
    circle(centreX, centreY, 3);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(centreX, centreY, x + 4, up ? y + 4 : y + boxHeight - 4);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    const int knobColor = up ? GREEN : RED;
    setcolor(knobColor);
    setfillstyle(SOLID_FILL, knobColor);
    fillellipse(x + 3, up ? y + 3 : y + boxHeight - 3, 3, 3);
}

}  // namespace

void LeverSwitch::Init(int left, int top, const char* text)
{
    x = static_cast<std::int16_t>(left);
    y = static_cast<std::int16_t>(top);
    boxHeight = BOX_HEIGHT;
    boxWidth = BOX_WIDTH;
    label = copyLabel(text);
    state = 0;
    width = labelledWidth(text);
}

void LeverSwitch::Draw()
{
    mouse.Hide();
    drawLever(x, y, boxWidth, boxHeight, state != 0 ? Lever::Up : Lever::Down);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(BLACK);
    PrintAt(x + 19, y + 9, "%s", label.get());
    mouse.Show();
}

void LeverSwitch::TurnOn()
{
    mouse.Hide();
    drawLever(x, y, boxWidth, boxHeight, Lever::Up);
    state = 1;
    mouse.Show();
}

void LeverSwitch::TurnOff()
{
    mouse.Hide();
    drawLever(x, y, boxWidth, boxHeight, Lever::Down);
    state = 0;
    mouse.Show();
}

int LeverSwitch::MouseOver()
{
    return pointerWithin(x, y, x + width, y + boxHeight) ? 1 : 0;
}
