// The program's icon is a plate: Missouri's, as the title screen shows it,
// with the licence "TAG", drawn by the screen plate renderer. The icon tool
// (desktop icons) and the window's icon both start from it.
#pragma once

#include <cstdint>
#include <vector>

// The plate with its bevelled edge, cut from the screen.
inline constexpr int ICON_PLATE_WIDTH_PX = 610;
inline constexpr int ICON_PLATE_HEIGHT_PX = 231;

// The plate as 0xRRGGBB pixels, rows top to bottom. Drawn on a machine and
// graphics library of its own: the current ones, and the settings record,
// are left as they were.
[[nodiscard]] std::vector<std::uint32_t> DrawIconPlate();
