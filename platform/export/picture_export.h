// Pictures of colour numbers written out for other programs: as a PNG, or
// as a one-page PDF at a printer's resolution. The only code that uses
// cairo; the program reaches it through the export module
// (shell/export_module.h), the tools and tests link it directly.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A picture of colour numbers, rows top to bottom, and the colour each number
// shows as (0xRRGGBB, indexed by the number). A number past the end of rgb
// shows as black.
struct IndexedPicture {
    const std::uint8_t* pixels = nullptr;
    int widthPx = 0;
    int heightPx = 0;
    std::span<const std::uint32_t> rgb;
};

// The picture as a compressed PNG, appended to out. False when cairo could
// not make it (a picture of no pixels, or out of memory).
[[nodiscard]] bool encodePng(const IndexedPicture& picture, std::vector<std::uint8_t>& out);

// The picture as a one-page PDF, appended to out: one image, its pixels kept
// sharp, filling a page widthPx / xDpi by heightPx / yDpi inches.
[[nodiscard]] bool encodePdf(const IndexedPicture& picture, double xDpi, double yDpi,
                             std::vector<std::uint8_t>& out);

// Writes the picture as a PNG file, replaced whole or not at all.
[[nodiscard]] bool writePngFile(const std::string& path, const IndexedPicture& picture);
