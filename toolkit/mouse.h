// The program's only access to the pointing device: the resident mouse
// driver's interrupt interface (interrupt 33h) wrapped in one small object that
// remembers whether the cursor is shown, whether showing is locked out, the
// last position and buttons read, and the cursor shape last loaded.
//
// The driver draws its cursor over video memory by itself, so code that draws
// where the cursor may be calls Hide first and Show afterwards; the flags make
// both calls cheap and idempotent.
#pragma once

#include <cstdint>

#include "platform/pc/pc.h"

// The DOS and driver services the mouse object calls. They are replaceable so
// that tests can count and answer driver calls; the program uses the defaults.
struct MouseServices {
    // The DOS major version (interrupt 21h, function 30h).
    int (*dosMajorVersion)();
    // Whether the interrupt 33h vector is set (interrupt 21h, function 3533h):
    // only asked under DOS 2, where a missing driver leaves it at 0000:0000.
    bool (*driverVectorSet)();
    // The driver itself: ax selects the function; masks points at the 32 mask
    // words for function 9 and is null otherwise.
    void (*interrupt)(pc::MouseRegisters& registers, const std::uint16_t* masks);
};

class Mouse {
public:
    // Function numbers of the driver (the value of AX on entry).
    static constexpr std::uint16_t RESET_DRIVER = 0;
    static constexpr std::uint16_t SHOW_CURSOR = 1;
    static constexpr std::uint16_t HIDE_CURSOR = 2;
    static constexpr std::uint16_t READ_POSITION = 3;
    static constexpr std::uint16_t SET_POSITION = 4;
    static constexpr std::uint16_t SET_X_RANGE = 7;
    static constexpr std::uint16_t SET_Y_RANGE = 8;
    static constexpr std::uint16_t DEFINE_CURSOR = 9;

    // The one cursor shape the program loads: the black-outlined white arrow.
    static constexpr std::int16_t ARROW_SHAPE = 5;
    // A shape as function 9 takes it: 16 words of screen mask, 16 of cursor
    // mask (bit 15 the leftmost pixel of a row), hot-spot x, hot-spot y.
    static constexpr int SHAPE_WORDS = 34;
    static const std::uint16_t ARROW[SHAPE_WORDS];

    // Where every driver call goes; the defaults are the PC's own services.
    static MouseServices services;

    // Resets the driver: FFFFh when one is installed, 0 when none is (or when
    // DOS is older than 2.0). Leaves the cursor hidden and locked out until
    // Enable. The loaded shape number survives, although the driver has gone
    // back to its default cursor.
    std::uint16_t Reset();
    // Shows the cursor unless it is shown already or locked out.
    void Show();
    // Hides the cursor unless it is hidden already.
    void Hide();
    // Hides the cursor and locks it out; Show does nothing until Enable.
    void Disable();
    // Lifts the lock and shows the cursor.
    void Enable();
    // Each reads the driver afresh: nothing is cached between calls.
    std::int16_t GetX();
    std::int16_t GetY();
    // 1 when the left button alone is held (both buttons read as neither).
    int LeftPressed();
    // 1 when the right button alone is held.
    int RightPressed();
    void SetPosition(int newX, int newY);
    // The cursor cannot leave these ranges (pixels, inclusive).
    void SetXRange(int minimum, int maximum);
    void SetYRange(int minimum, int maximum);
    // Loads graphics cursor number shapeNumber unless it is the one last
    // loaded. Only ARROW_SHAPE exists.
    void SetShape(int shapeNumber);

    // The fields, in the driver interface's order; a static Mouse starts
    // zero-filled: hidden, no shape loaded, not locked out.
    std::int16_t visible = 0;
    std::int16_t shape = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    // The call block: what the next call hands the driver, and after each call
    // what the driver handed back.
    pc::MouseRegisters callBlock{};
    std::int16_t buttons = 0;
    std::int16_t disabled = 0;

private:
    // Fills the call block with the function and its inputs, calls the driver
    // and leaves its answer in the block.
    void Call(std::uint16_t function, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0,
              const std::uint16_t* masks = nullptr);
    // Function 3: buttons, x and y from the driver.
    void Read();
};

// The one mouse of the program, shared by every screen and widget.
extern Mouse mouse;
