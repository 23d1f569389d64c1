// The 8 x 8 bitmap font in code page 437 order: eight rows per character, row 0
// at the top, bit 7 the leftmost pixel. Generated at build time from a VGA
// console font.
#pragma once

#include <cstdint>

extern const std::uint8_t BITMAP_FONT_8X8[256][8];
