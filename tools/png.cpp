/*
 * Writes an 8-bit palette PNG with no real compression. writeIndexedPng builds the signature, then
 * IHDR, PLTE, IDAT and IEND chunks in one byte vector, using putChunk to frame each chunk with its
 * length and CRC. The image data is a zlib stream of stored deflate blocks. The whole file is
 * written at the end in one go.
 */
#include "tools/png.h"

#include <array>
#include <fstream>

#include "platform/base/video.h"

namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    // Built once, on the first call, and then reused by every later call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    // Inverting before and after makes the result chainable: passing an earlier result as crc
    // continues the checksum over more data.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so both are gathered into one
    // buffer.
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, crc32(body.data(), body.size()));
}

}  // namespace

std::vector<std::uint32_t> defaultPngPalette()
{
    std::vector<std::uint32_t> palette(VGA_PALETTE, VGA_PALETTE + 16);
    for (std::uint32_t i = 16; i < 256; ++i) {
        // The grey runs from 255 at index 16 down to 0 at index 255; for example, index 135 gives
        // 255 - 119*255/239 = 129.
        const std::uint32_t grey = 255 - (i - 16) * 255 / 239;
        palette.push_back(grey << 16 | grey << 8 | grey);
    }
    return palette;
}

bool writeIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height,
                     const std::vector<std::uint32_t>& palette)
{
    if (width <= 0 || height <= 0 || palette.empty() || palette.size() > 256) {
        return false;
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 3 (indexed), then compression, filter and interlace method 0.
    header.insert(header.end(), {8, 3, 0, 0, 0});
    putChunk(png, "IHDR", header);
    std::vector<std::uint8_t> colours;
    for (std::uint32_t rgb : palette) {
        colours.insert(colours.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                       static_cast<std::uint8_t>(rgb)});
    }
    putChunk(png, "PLTE", colours);

    // Filter byte 0 before each row, then stored deflate blocks.
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                   pixels + static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(width));
    }
    // This zlib header names deflate with a 32K window, and 0x7801 is a multiple of 31, as the
    // header check requires.
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    // Adler-32 over the uncompressed rows, appended big-endian after the deflate data.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // Stored blocks hold at most 65535 bytes. For example, 100000 raw bytes become a block of
    // 65535 and a final block of 34465.
    for (std::size_t offset = 0; offset < raw.size() || offset == 0;) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + length >= raw.size();
        // Only BFINAL is set; block type 00 means stored.
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(length & 0xFF));
        zlib.push_back(static_cast<std::uint8_t>(length >> 8));
        // NLEN, the one's complement of LEN, which decoders check against it.
        zlib.push_back(static_cast<std::uint8_t>(~length & 0xFF));
        zlib.push_back(static_cast<std::uint8_t>((~length >> 8) & 0xFF));
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(offset), raw.begin() + static_cast<long>(offset + length));
        offset += length;
        if (last) {
            break;
        }
    }
    putBigEndian(zlib, b << 16 | a);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // False if the file could not be opened or the write failed.
    return static_cast<bool>(file);
}
