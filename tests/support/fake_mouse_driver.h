// A mouse driver for tests: counts the calls of each function, answers reads
// from fields the test sets, and can be absent. Installed into Mouse::services
// for the lifetime of a FakeMouseDriverScope.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/mouse.h"

namespace mousetest {

struct FakeMouseDriver {
    int dosMajorVersion = 5;
    bool vectorSet = true;  // asked only under DOS 2
    bool installed = true;  // false: every call leaves the registers unchanged

    // What function 3 reports.
    std::uint16_t buttons = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;

    std::array<int, 16> calls{};  // by function number
    std::array<pc::MouseRegisters, 16> lastCall{};
    std::array<std::uint16_t, 32> loadedMasks{};

    int totalCalls() const
    {
        int total = 0;
        for (int count : calls) {
            total += count;
        }
        return total;
    }
};

inline FakeMouseDriver& fakeDriver()
{
    static FakeMouseDriver driver;
    return driver;
}

inline void fakeInterrupt(pc::MouseRegisters& registers, const std::uint16_t* masks)
{
    FakeMouseDriver& driver = fakeDriver();
    const std::uint16_t function = registers.ax;
    if (function < driver.calls.size()) {
        ++driver.calls[function];
        driver.lastCall[function] = registers;
    }
    if (!driver.installed) {
        return;
    }
    switch (function) {
        case Mouse::RESET_DRIVER:
            registers.ax = 0xFFFF;
            break;
        case Mouse::READ_POSITION:
            registers.bx = driver.buttons;
            registers.cx = static_cast<std::uint16_t>(driver.x);
            registers.dx = static_cast<std::uint16_t>(driver.y);
            break;
        case Mouse::DEFINE_CURSOR:
            if (masks != nullptr) {
                for (int i = 0; i < 32; ++i) {
                    driver.loadedMasks[static_cast<std::size_t>(i)] = masks[i];
                }
            }
            break;
        default:
            break;
    }
}

// Makes a fresh fake driver the mouse's driver, and the global mouse a fresh
// zero-filled one, until the scope ends.
class FakeMouseDriverScope {
public:
    FakeMouseDriverScope() : saved_(Mouse::services)
    {
        fakeDriver() = FakeMouseDriver{};
        mouse = Mouse{};
        Mouse::services = MouseServices{
            [] { return fakeDriver().dosMajorVersion; },
            [] { return fakeDriver().vectorSet; },
            &fakeInterrupt,
        };
    }
    ~FakeMouseDriverScope()
    {
        Mouse::services = saved_;
        mouse = Mouse{};
    }
    FakeMouseDriverScope(const FakeMouseDriverScope&) = delete;
    FakeMouseDriverScope& operator=(const FakeMouseDriverScope&) = delete;

private:
    MouseServices saved_;
};

}  // namespace mousetest
