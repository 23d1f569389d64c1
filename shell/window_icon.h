// The window's icon: a small plate, drawn by the program's own plate
// renderer, so that the icon always looks like the program's plates.
#pragma once

#include <cstdint>
#include <vector>

// The icon's plate (plate/icon_plate.h), shrunk to fit sizePx
// square (aspect kept, transparent above and below), as 0xAARRGGBB pixels,
// rows top to bottom. Drawn on a machine and graphics library of its own:
// the program's settings and graphics state are left as they were.
[[nodiscard]] std::vector<std::uint32_t> PlateIconArgb(int sizePx);
