// How a printer's page comes out on paper: the resolution of each printer's
// modes and the colour each colour number prints as, as the drivers
// (platform/printers/) send them. The picture target counts as a printer
// whose page is the 16-colour screen, 96 dpi as its header says.
#pragma once

#include <array>
#include <cstdint>

struct PrintResolution {
    int xDpi = 0;
    int yDpi = 0;
};

// printer and mode are indices of the press room's lists (settings/printer_config.h).
[[nodiscard]] PrintResolution PrintedResolution(int printer, int mode);

enum class InkSamples { Mono, Gray, Palette };

// How the pixels of one page print: Mono, ink or paper (1 = paper); Gray, 16
// levels (15 = paper); Palette, indices 0 to 15 into rgb.
struct PrintedColours {
    InkSamples samples = InkSamples::Mono;
    std::array<std::uint8_t, 256> sample{};  // by colour number
    std::array<std::uint32_t, 16> rgb{};     // Palette: 0xRRGGBB by index
};

[[nodiscard]] PrintedColours PrintedColoursOf(int printer, int mode);

// The colour (0xRRGGBB) each colour number of the page prints as.
[[nodiscard]] std::array<std::uint32_t, 256> PrintedRgb(const PrintedColours& colours);
