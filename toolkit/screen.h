// Screen services the toolkit and the screens lean on: entering the 640 x 480
// graphics mode, formatted text at a position, the retrace wait, the BIOS tick
// clock, the keyboard flush, the error beep and the two string edits of the
// text field.
#pragma once

#include <cstdint>

class GraphicsScreen {
public:
    // Registers the built-in display driver, opens the 640 x 480 16-colour
    // mode (which resets every graphics setting) and resets the mouse, leaving
    // its cursor hidden and locked out until Enable. Returns 1; the graphics
    // result is not looked at. May be called any number of times.
    int InitGraphics();
};

// The one graphics screen of the program.
extern GraphicsScreen graphicsScreen;

// The screen's largest x and y (639, 479), recorded once right after the first
// entry into graphics. The screen drawing code uses these rather than asking
// the graphics library, so they stay right while a printer page is open.
extern std::int16_t screenMaxX;
extern std::int16_t screenMaxY;

// The longest text PrintAt puts on the screen; longer output is cut.
inline constexpr int PRINT_AT_MAX_CHARS = 143;

// Formats like printf (a percent sign in a plain label must be doubled) and
// writes the text at (x, y) in the current colour, text style and
// justification. Does not hide the mouse cursor.
void PrintAt(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Returns when the display is in its vertical retrace. Here it returns at
// once: the host presents whole frames, so drawing never tears.
void WaitVerticalRetrace();

// The BIOS tick count: about 18.2 ticks a second.
std::uint32_t BiosTicks();

// Discards every keystroke typed ahead.
void FlushKeyboard();

// The text field's error sound: 440 Hz for 100 ms, then 880 Hz for 100 ms.
void Beep();

// Removes the character at index position - 1 of s (position counts from 1),
// moving the rest of the string and its terminator one place left. A position
// outside 1 to strlen(s) leaves s unchanged.
void RemoveChar(char* s, int position);

// Inserts c at index of s, moving the tail one place right; s must have room
// for one more character. An index outside 0 to strlen(s) leaves s unchanged.
void InsertChar(char* s, int index, char c);
