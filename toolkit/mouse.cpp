#include "toolkit/mouse.h"

#include <algorithm>
#include <cassert>

namespace {

// The emulated driver is always resident, so its vector is always set.
bool residentDriverVector()
{
    return true;
}

}  // namespace

// clang-format off
const std::uint16_t Mouse::ARROW[Mouse::SHAPE_WORDS] = {
    // screen mask
    0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x803F,
    0x801F, 0x803F, 0x80FF, 0x887F, 0x987F, 0xFC3F, 0xFC3F, 0xFE7F,
    // cursor mask
    0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00, 0x3F00, 0x3F80,
    0x3FC0, 0x3E00, 0x3600, 0x2300, 0x0300, 0x0180, 0x0180, 0x0000,
    // hot spot x, y: the arrow's tip
    2, 1,
};
// clang-format on

MouseServices Mouse::services{&pc::dosMajorVersion, &residentDriverVector, &pc::mouseInterrupt};

Mouse mouse;

void Mouse::Call(std::uint16_t function, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx,
                 const std::uint16_t* masks)
{
    // Deliberate: every call fills the whole block, unused inputs with 0, so
    // that with no driver (the block comes back unchanged) a read finds no
    // button held, whatever an earlier call left in BX.
    callBlock = pc::MouseRegisters{function, bx, cx, dx};
    services.interrupt(callBlock, masks);
}

void Mouse::Read()
{
    Call(READ_POSITION);
    buttons = static_cast<std::int16_t>(callBlock.bx);
    x = static_cast<std::int16_t>(callBlock.cx);
    y = static_cast<std::int16_t>(callBlock.dx);
}

std::uint16_t Mouse::Reset()
{
    const int dosVersion = services.dosMajorVersion();
    if (dosVersion < 2) {
        return 0;
    }
    callBlock = pc::MouseRegisters{};
    if (dosVersion >= 3 || services.driverVectorSet()) {
        Call(RESET_DRIVER);
    } else {
        callBlock.ax = 0;  // DOS 2 with an empty vector: no driver to call
    }
    visible = 0;
    Disable();
    return callBlock.ax;
}

void Mouse::Show()
{
    if (visible != 0 || disabled != 0) {
        return;
    }
    Call(SHOW_CURSOR);
    visible = 1;
}

void Mouse::Hide()
{
    if (visible == 0) {
        return;
    }
    Call(HIDE_CURSOR);
    visible = 0;
}

void Mouse::Disable()
{
    Hide();
    disabled = 1;
}

void Mouse::Enable()
{
    disabled = 0;
    Show();
}

std::int16_t Mouse::GetX()
{
    Read();
    return x;
}

std::int16_t Mouse::GetY()
{
    Read();
    return y;
}

int Mouse::LeftPressed()
{
    Read();
    return buttons == 1 ? 1 : 0;
}

int Mouse::RightPressed()
{
    Read();
    return buttons == 2 ? 1 : 0;
}

void Mouse::SetPosition(int newX, int newY)
{
    Call(SET_POSITION, 0, static_cast<std::uint16_t>(newX), static_cast<std::uint16_t>(newY));
}

void Mouse::SetXRange(int minimum, int maximum)
{
    Call(SET_X_RANGE, 0, static_cast<std::uint16_t>(minimum), static_cast<std::uint16_t>(maximum));
}

void Mouse::SetYRange(int minimum, int maximum)
{
    Call(SET_Y_RANGE, 0, static_cast<std::uint16_t>(minimum), static_cast<std::uint16_t>(maximum));
}

void Mouse::SetShape(int shapeNumber)
{
    if (shapeNumber == shape) {
        return;
    }
    assert(shapeNumber == ARROW_SHAPE && "Mouse::SetShape: the arrow (5) is the only cursor shape");
    if (shapeNumber != ARROW_SHAPE) {
        return;
    }
    std::uint16_t block[SHAPE_WORDS];
    std::copy(std::begin(ARROW), std::end(ARROW), block);
    Call(DEFINE_CURSOR, block[32], block[33], 0, block);
    shape = static_cast<std::int16_t>(shapeNumber);
}
