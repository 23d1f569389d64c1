// A small PNG writer for pictures of palette colour numbers (test output, the
// font sheet). Uncompressed deflate blocks: simple, and fine for tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height colour numbers (row-major) as an 8-bit indexed PNG with
// the given palette (0xRRGGBB entries, at most 256). Returns false on failure.
bool writeIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height,
                     const std::vector<std::uint32_t>& palette);

// The 16 VGA colours followed by a grey ramp, for pictures that use numbers
// above 15.
std::vector<std::uint32_t> defaultPngPalette();
