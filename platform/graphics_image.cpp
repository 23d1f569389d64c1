// Image blocks: the 16-colour layout of four bit planes per row.
//
//   offset 0: width - 1 (16-bit, little-endian); offset 2: height - 1
//   then height rows, each four planes one after the other in the order
//   intensity (8), red (4), green (2), blue (1), each plane ceil(width / 8)
//   bytes with the leftmost pixel in the most significant bit,
//   then two bytes of padding.
#include <algorithm>
#include <cstring>

#include "platform/graphics_context.h"

namespace {

// Returned by imagesize when a block would not fit in a 16-bit size.
constexpr unsigned TOO_LARGE = 0xFFFF;
// The colour bit that each plane carries, in block order; a pixel's colour is the OR of the bits
// of the planes where it is set, so colour 13 (8 | 4 | 1) sets the intensity, red and blue planes.
constexpr int PLANE_BITS[4] = {8, 4, 2, 1};

// Four bytes of size fields, two bytes of padding, and four planes per row. For example, width 10
// and height 3 give 2 bytes per plane and 6 + 4 * 2 * 3 = 30 bytes. The sum is worked in long long
// so that large extents cannot overflow.
long long blockBytes(long long width, long long height)
{
    const long long bytesPerPlane = (width + 7) / 8;
    return 6 + 4 * bytesPerPlane * height;
}

}  // namespace

using gfx::GraphicsContext;
using gfx::graphicsContext;
using gfx::Painter;

// The rectangle takes both corners inclusively and in either order, thanks to llabs. The
// differences are taken in long long, so extreme int corners cannot overflow. For example, (0, 0,
// 639, 479) gives 80 bytes per plane and 6 + 320 * 480 = 153606 bytes, which is over 0xFFFF, so it
// sets grError and returns TOO_LARGE.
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

// The caller's buffer must hold at least blockBytes for the rectangle. The corners are
// viewport-relative, and the viewport's top-left is added to reach device pixels.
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
    // This is the same limit that imagesize applies, which also keeps width - 1 and height - 1
    // within their 16-bit fields.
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
    std::uint8_t* row = out + 4;
    for (int r = 0; r < height; ++r) {
        // Each row's planes are cleared first because the pixel loop below only ORs bits in.
        std::memset(row, 0, static_cast<std::size_t>(bytesPerPlane) * 4);
        const long long deviceY = static_cast<long long>(top) + r + context.viewport.top;
        for (int c = 0; c < width; ++c) {
            const long long deviceX = static_cast<long long>(left) + c + context.viewport.left;
            std::uint8_t value = 0;
            // Pixels beyond the device read as colour 0.
            if (deviceX >= 0 && deviceY >= 0 && deviceX < device.widthPx && deviceY < device.heightPx) {
                value = device.pixels[static_cast<std::size_t>(deviceY) * static_cast<std::size_t>(device.widthPx) +
                                      static_cast<std::size_t>(deviceX)];
            }
            // The leftmost pixel sits in the most significant bit; column 10 lands in byte 1 under
            // mask 0x20.
            const auto bit = static_cast<std::uint8_t>(0x80u >> (c & 7));
            for (int plane = 0; plane < 4; ++plane) {
                if ((value & PLANE_BITS[plane]) != 0) {
                    row[plane * bytesPerPlane + c / 8] |= bit;
                }
            }
        }
        row += 4 * bytesPerPlane;
    }
    // After the loop, row points just past the last row, so these are the two padding bytes at
    // offset blockBytes - 2.
    row[0] = 0;
    row[1] = 0;
}

// The size comes from the block's own fields. Each pixel is placed relative to the painter's
// origin, skipped outside its clip, and merged with the screen according to op.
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
    const std::uint8_t* row = in + 4;
    for (int r = 0; r < height; ++r, row += 4 * bytesPerPlane) {
        const long long deviceY = static_cast<long long>(top) + r + painter.originY();
        // A row outside the clip is skipped whole, but the loop header still moves row on, keeping
        // the planes aligned.
        if (deviceY < painter.clipTop() || deviceY > painter.clipBottom()) {
            continue;
        }
        for (int c = 0; c < width; ++c) {
            const long long deviceX = static_cast<long long>(left) + c + painter.originX();
            if (!painter.inside(deviceX, deviceY)) {
                continue;
            }
            const auto bit = static_cast<std::uint8_t>(0x80u >> (c & 7));
            std::uint8_t value = 0;
            for (int plane = 0; plane < 4; ++plane) {
                if ((row[plane * bytesPerPlane + c / 8] & bit) != 0) {
                    value = static_cast<std::uint8_t>(value | PLANE_BITS[plane]);
                }
            }
            std::uint8_t& pixel = painter.at(static_cast<int>(deviceX), static_cast<int>(deviceY));
            switch (op) {
            case XOR_PUT: pixel = static_cast<std::uint8_t>(pixel ^ value); break;
            case OR_PUT: pixel = static_cast<std::uint8_t>(pixel | value); break;
            case AND_PUT: pixel = static_cast<std::uint8_t>(pixel & value); break;
            // This writes the 4-bit inverse of the image's colour and ignores the screen, so
            // colour 5 becomes 10.
            case NOT_PUT: pixel = static_cast<std::uint8_t>(~value & 0x0F); break;
            // Any op not listed copies the image colour unchanged.
            default: pixel = value; break;
            }
        }
    }
}
