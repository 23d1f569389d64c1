// The print colours set for one scope: the start-up colours (or those given)
// from the start, and the colours found before put back at the end, however
// the test ends.
#pragma once

#include <array>
#include <cstdint>

#include "pressroom/press_choices.h"

// What the print colours are at every start of the program.
inline constexpr std::array<std::int16_t, 4> START_UP_PRINT_PALETTE = {0, 1, 1, 1};

class ScopedPrintPalette {
public:
    explicit ScopedPrintPalette(const std::array<std::int16_t, 4>& palette = START_UP_PRINT_PALETTE)
        : saved_(printPalette)
    {
        printPalette = palette;
    }
    ~ScopedPrintPalette() { printPalette = saved_; }
    ScopedPrintPalette(const ScopedPrintPalette&) = delete;
    ScopedPrintPalette& operator=(const ScopedPrintPalette&) = delete;

private:
    std::array<std::int16_t, 4> saved_;
};
