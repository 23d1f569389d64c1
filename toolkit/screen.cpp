/*
 * Carries the screen services: opening graphics, formatted text, the tick clock, keyboard flush,
 * beep and the text field's in-place string edits, which move the terminator along with the tail.
 */
#include "toolkit/screen.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/graphics/graphics.h"
#include "platform/pc/pc.h"
#include "toolkit/mouse.h"

GraphicsScreen graphicsScreen;
std::int16_t screenMaxX = 639;
std::int16_t screenMaxY = 479;

int GraphicsScreen::InitGraphics()
{
    // Start-up has registered the driver once already and stops when that
    // fails, so the answer is not needed here.
    registerbgidriver(&EGAVGA_driver);
    int driver = VGA;
    int mode = VGAHI;
    // The driver is already linked in by registerbgidriver, so the empty path is not searched.
    initgraph(&driver, &mode, "");
    mouse.Reset();
    return 1;
}

void PrintAt(int x, int y, const char* format, ...)
{
    char buffer[PRINT_AT_MAX_CHARS + 1];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf writes at most PRINT_AT_MAX_CHARS characters and always terminates, so long output
    // is cut rather than overrun.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    WaitVerticalRetrace();
    outtextxy(x, y, buffer);
}

void WaitVerticalRetrace() {}

std::uint32_t BiosTicks()
{
    return pc::biosTicks();
}

void FlushKeyboard()
{
    while (pc::keyWaiting()) {
        pc::readKey();
    }
}

void Beep()
{
    pc::sound(440);
    pc::delay(100);
    pc::sound(880);
    pc::delay(100);
    pc::nosound();
}

void RemoveChar(char* s, int position)
{
    const std::size_t length = std::strlen(s);
    if (position < 1 || static_cast<std::size_t>(position) > length) {
        return;
    }
    char* removed = s + position - 1;
    // Shifts the tail with its terminator: for "abc" and position 2, index 1 goes and 2 bytes ('c'
    // and the terminator) move left.
    std::memmove(removed, removed + 1, length - static_cast<std::size_t>(position) + 1);
}

void InsertChar(char* s, int index, char c)
{
    const std::size_t length = std::strlen(s);
    if (index < 0 || static_cast<std::size_t>(index) > length) {
        return;
    }
    char* place = s + index;
    // The terminator moves too: for "ab" and index 1, 2 bytes shift right before c fills index 1.
    std::memmove(place + 1, place, length - static_cast<std::size_t>(index) + 1);
    *place = c;
}
