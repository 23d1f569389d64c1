// Image blocks: the 16-colour layout of four bit planes per row.
//
//   offset 0: width - 1 (16-bit, little-endian); offset 2: height - 1
//   then height rows, each four planes one after the other in the order
//   intensity (8), red (4), green (2), blue (1), each plane ceil(width / 8)
//   bytes with the leftmost pixel in the most significant bit,
//   then two bytes of padding.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/graphics/graphics_context.h"
#include "platform/printers/sheet_rows.h"

namespace {

constexpr unsigned TOO_LARGE = 0xFFFF;

long long blockBytes(long long width, long long height)
{
    const long long bytesPerPlane = (width + 7) / 8;
    return 6 + 4 * bytesPerPlane * height;
}

}  // namespace

using gfx::GraphicsContext;
using gfx::graphicsContext;
using gfx::Painter;

unsigned imagesize(int left, int top, int right, int bottom)
{
    const long long width = std::llabs(static_cast<long long>(right) - left) + 1;
    const long long height = std::llabs(static_cast<long long>(bottom) - top) + 1;
    const long long size = blockBytes(width, height);
    if (size > 0xFFFF) {
        graphicsContext().result = grError;
        return TOO_LARGE;
    }
    return static_cast<unsigned>(size);
}

void getimage(int left, int top, int right, int bottom, void* bitmap)
{
    GraphicsContext& context = graphicsContext();
    if (!context.device) {
        context.result = grNoInitGraph;
        return;
    }
    if (bitmap == nullptr) {
        return;
    }
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    if (blockBytes(width, height) > 0xFFFF) {
        context.result = grError;
        return;
    }
    const gfx::Device& device = *context.device;
    auto* out = static_cast<std::uint8_t*>(bitmap);
    const auto widthField = static_cast<unsigned>(width - 1);
    const auto heightField = static_cast<unsigned>(height - 1);
    out[0] = static_cast<std::uint8_t>(widthField & 0xFF);
    out[1] = static_cast<std::uint8_t>(widthField >> 8);
    out[2] = static_cast<std::uint8_t>(heightField & 0xFF);
    out[3] = static_cast<std::uint8_t>(heightField >> 8);
    const int bytesPerPlane = (width + 7) / 8;
    const std::size_t rowBytes = static_cast<std::size_t>(bytesPerPlane) * 4;
    std::uint8_t* row = out + 4;
    for (int r = 0; r < height; ++r, row += rowBytes) {
        std::memset(row, 0, rowBytes);
        const long long deviceY = static_cast<long long>(top) + r + context.viewport.top;
        if (deviceY < 0 || deviceY >= device.heightPx) {
            continue;  // outside the device reads as colour 0
        }
        const long long firstX = static_cast<long long>(left) + context.viewport.left;
        const int from = static_cast<int>(std::clamp<long long>(-firstX, 0, width));
        const int to = static_cast<int>(std::clamp<long long>(device.widthPx - firstX, 0, width));  // exclusive
        const std::uint8_t* source =
            device.pixels + static_cast<std::size_t>(deviceY) * static_cast<std::size_t>(device.widthPx);
        std::uint8_t* intensity = row;
        std::uint8_t* red = row + bytesPerPlane;
        std::uint8_t* green = row + 2 * bytesPerPlane;
        std::uint8_t* blue = row + 3 * bytesPerPlane;
        // A column left of the device starts the row in the middle of a byte:
        // up to that byte's end the bits are set one by one. The print job
        // saves the whole screen before every page, so the rest is packed as
        // the printer drivers pack their rows, many pixels at a time.
        int c = from;
        for (; c < to && (c & 7) != 0; ++c) {
            const unsigned value = source[firstX + c];
            const int byte = c >> 3;
            const int shift = 7 - (c & 7);
            intensity[byte] = static_cast<std::uint8_t>(intensity[byte] | (((value >> 3) & 1u) << shift));
            red[byte] = static_cast<std::uint8_t>(red[byte] | (((value >> 2) & 1u) << shift));
            green[byte] = static_cast<std::uint8_t>(green[byte] | (((value >> 1) & 1u) << shift));
            blue[byte] = static_cast<std::uint8_t>(blue[byte] | ((value & 1u) << shift));
        }
        if (c < to) {
            const int byte = c >> 3;
            std::uint8_t* const planes[4] = {blue + byte, green + byte, red + byte, intensity + byte};
            packRowPlanes(source + (firstX + c), to - c, 4, planes);
        }
    }
    row[0] = 0;
    row[1] = 0;
}

void putimage(int left, int top, const void* bitmap, int op)
{
    GraphicsContext& context = graphicsContext();
    Painter painter(context);
    if (!painter.valid() || bitmap == nullptr) {
        return;
    }
    const auto* in = static_cast<const std::uint8_t*>(bitmap);
    const int width = (in[0] | (in[1] << 8)) + 1;
    const int height = (in[2] | (in[3] << 8)) + 1;
    const int bytesPerPlane = (width + 7) / 8;
    const std::size_t rowBytes = static_cast<std::size_t>(bytesPerPlane) * 4;
    const long long firstX = static_cast<long long>(left) + painter.originX();
    // The columns of the block that fall inside the clip rectangle.
    const int from = static_cast<int>(std::clamp<long long>(painter.clipLeft() - firstX, 0, width));
    const int to = static_cast<int>(std::clamp<long long>(painter.clipRight() - firstX + 1, 0, width));  // exclusive
    const std::uint8_t* row = in + 4;
    for (int r = 0; r < height; ++r, row += rowBytes) {
        const long long deviceY = static_cast<long long>(top) + r + painter.originY();
        if (deviceY < painter.clipTop() || deviceY > painter.clipBottom() || from >= to) {
            continue;
        }
        std::uint8_t* deviceRow = &painter.at(0, static_cast<int>(deviceY));
        const std::uint8_t* intensity = row;
        const std::uint8_t* red = row + bytesPerPlane;
        const std::uint8_t* green = row + 2 * bytesPerPlane;
        const std::uint8_t* blue = row + 3 * bytesPerPlane;
        for (int c = from; c < to; ++c) {
            const int byte = c >> 3;
            const int shift = 7 - (c & 7);
            const auto value = static_cast<std::uint8_t>(
                (((intensity[byte] >> shift) & 1) << 3) | (((red[byte] >> shift) & 1) << 2) |
                (((green[byte] >> shift) & 1) << 1) | ((blue[byte] >> shift) & 1));
            std::uint8_t& pixel = deviceRow[firstX + c];
            switch (op) {
            case XOR_PUT: pixel = static_cast<std::uint8_t>(pixel ^ value); break;
            case OR_PUT: pixel = static_cast<std::uint8_t>(pixel | value); break;
            case AND_PUT: pixel = static_cast<std::uint8_t>(pixel & value); break;
            case NOT_PUT: pixel = static_cast<std::uint8_t>(~value & 0x0F); break;
            default: pixel = value; break;
            }
        }
    }
}
