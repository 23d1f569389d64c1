// The printers and their modes as the press room labels them, in the order
// the settings record numbers them. The command line lists and names them
// the same way.
#pragma once

#include <array>

#include "settings/printer_config.h"

inline constexpr std::array<const char*, PRINTER_COUNT> PRINTER_LABELS = {
    "HP LJ2", "HP DJ500", "HP DJ500C", "HP PJ", "Postscript", "Epson/IBM 9 Pin", "Epson 24 Pin", "PCX",
};

// The printers with modes, and the most modes one has.
inline constexpr int MODE_PRINTERS = PRINTER_PCX;
inline constexpr int MAX_MODES = 4;
// A printer's modes from index 0; nullptr past its last. The trailing blank
// of "16 Grayscale " is the label's own.
inline constexpr std::array<std::array<const char*, MAX_MODES>, MODE_PRINTERS> MODE_LABELS = {{
    {"75 DPI", "100 DPI", "150 DPI", "300 DPI"},
    {"75 DPI", "100 DPI", "150 DPI", "300 DPI"},
    {"75 DPI", "100 DPI", "150 DPI", "300 DPI"},
    {"90 DPI 2 Color", "90 DPI 16 Color", "180 DPI 2 Color", "180 DPI 8 Color"},
    {"2 Color", "16 Grayscale ", nullptr, nullptr},
    {"60 X 72 DPI", "120 X 144 DPI", "240 X 216 DPI", nullptr},
    {"180 DPI", "360 X 180 DPI", "360 DPI", nullptr},
}};
