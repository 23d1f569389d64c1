// A one-line text entry box with a blinking caret, edited from the keyboard one
// keystroke per poll, so that its owner can watch the mouse in the same loop.
// It draws itself inside a sunken one-pixel panel in the 8 x 8 font and tells
// afterwards which key ended an edit.
#pragma once

#include <cstdint>

class TextField {
public:
    // Position: left end of the text and vertical centre of its line. chars is
    // the capacity (at most 80), measured in the text style current now;
    // upperCase 1 turns typed letters a to z to capitals. Selects the 8 x 8
    // font at size 1 afterwards.
    void Init(int x, int y, int chars, int upperCase);

    // The text as typed so far.
    char* Text() { return text; }

    // Draws the whole field and puts the cursor at the end of the text (on the
    // last character when the field is full).
    void Draw();

    // 1 when the pointer lies within the field's box (fresh reads of the mouse).
    int MouseOver();

    // Handles at most one keystroke; returns at once when none is waiting.
    void KeyStep();

    // Edits until Enter, Esc, Up, Down or a left mouse press (a press already
    // held ends it before any key); the caret is erased on leaving.
    void EditUntilExit();

    int Entered() const { return entered; }
    int UpPressed() const { return upPressed; }
    int DownPressed() const { return downPressed; }

    // Caret primitives used by KeyStep.
    void DrawCaret();
    void EraseCaret();
    void BlinkCaret();

    std::int16_t x;
    std::int16_t y;
    std::int16_t cursor;
    std::int16_t width;
    std::int16_t upperCase;
    char text[81];
    std::int16_t drawn;
    std::int16_t escaped;
    std::int16_t entered;
    std::int16_t upPressed;
    std::int16_t downPressed;
    std::int16_t textColor;
    std::int16_t backColor;
    std::int16_t firstKey;
    std::int16_t caretX;
    std::int16_t caretOn;
};
