// Small labelled widgets with an on/off state for the press room: the radio
// button (printers and modes), the tick button (ports) and the lever switch
// (options). They draw themselves and answer hit tests; which of a group is
// selected, and what a click means, is the owning screen's business.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/panel.h"

class Selector : public ScreenObject {
public:
    // Position (absolute); copies the label; state 0; width = textwidth of the
    // label in the text style in force now + 25.
    void Init(int left, int top, const char* text);
    int IsSelected() const { return state; }
    // The pointer within x .. x + width and y .. y + 10, bounds included.
    int MouseOver();

    std::int16_t state = 0;
    std::unique_ptr<char[]> label;
    std::int16_t width = 0;
};

class RadioButton : public Selector {
public:
    // The round button and its label; the state is not shown (Select does).
    void Draw();
    void Select();
    void Unselect();
};

class TickButton : public Selector {
public:
    // Sets the box size (15 x 25), then draws the raised box and the label at
    // (x + 38, y + 14) in the justification in force.
    void Draw();
    void Select();
    void Unselect();
    // The pointer within x .. x + width and y .. y + boxHeight, bounds included.
    int MouseOver();

    std::int16_t boxWidth = 0;
    std::int16_t boxHeight = 0;
};

class LeverSwitch : public ScreenObject {
public:
    void Init(int left, int top, const char* text);
    // The lever as the state says, and the label at (x + 19, y + 9).
    void Draw();
    void TurnOn();
    void TurnOff();
    int IsOn() const { return state; }
    // The pointer within x .. x + width and y .. y + boxHeight, bounds included.
    int MouseOver();

    std::int16_t state = 0;
    std::unique_ptr<char[]> label;
    std::int16_t width = 0;
    std::int16_t boxWidth = 0;
    std::int16_t boxHeight = 0;
};
