// The settings file through which the program tells a printer driver what the
// graphics calls cannot carry: the name, size and colour count of a picture
// file to be written. The program writes it (print/printer_exchange); the
// drivers read it here, so that they need nothing above platform/.
//
// The file is a sequence of records, each a type byte and its payload, with no
// header, count or terminator; every number is little-endian:
//   1 OutputName    length byte, then that many name bytes (no terminator)
//   5 BitmapSize    16-bit width, 16-bit height (pixels)
//   6 BitmapColors  16-bit colour count
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// In the current directory, as the drivers look for it.
inline constexpr const char* PRINTER_SETTINGS_FILE = "bgicnf.$$$";

inline constexpr std::uint8_t SETTINGS_OUTPUT_NAME = 1;
inline constexpr std::uint8_t SETTINGS_BITMAP_SIZE = 5;
inline constexpr std::uint8_t SETTINGS_BITMAP_COLORS = 6;

// What a picture-file target is asked to write.
struct PictureTarget {
    std::string name;
    int width = 0;   // pixels, as the 16-bit signed field holds it
    int height = 0;
    int colors = 0;  // as the 16-bit unsigned field holds it
};

// Reads the settings file at path. Later records of a type replace earlier
// ones; an unknown type byte or a record cut short ends the reading, keeping
// what came before it. Nothing when the file cannot be opened or when the
// records read so far lack any of the name, the size or the colour count.
// Values are returned as written; judging them is the driver's business.
std::optional<PictureTarget> ReadPictureTarget(const char* path = PRINTER_SETTINGS_FILE);
