// Pictures written through cairo: a PNG read back by cairo's own reader
// holds every colour exactly, and a PDF's page measures the picture at its
// resolution.
#include "platform/export/picture_export.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Read callback for cairo's PNG stream reader: closure points at the bytes not yet read, each call
// hands over exactly length bytes from the front, failing with a read error if fewer remain, and
// shrinks the view past them.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto& rest = *static_cast<std::basic_string_view<std::uint8_t>*>(closure);
    if (rest.size() < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::copy_n(rest.begin(), length, data);
    rest.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

TEST(PictureExport, PngHoldsEveryColourAtItsPlace)
{
    // Three rows of seven: the numbers 0 to 19, where 16 and above lie past
    // the table and show black, and one more.
    constexpr int WIDTH = 7;
    constexpr int HEIGHT = 3;
    std::array<std::uint8_t, WIDTH * HEIGHT> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // With 21 pixels, i % 20 gives 0 to 19 and then 0 again for the last pixel.
        numbers[i] = static_cast<std::uint8_t>(i % 20);
    }
    std::array<std::uint32_t, 16> rgb{};
    for (std::uint32_t i = 0; i < rgb.size(); ++i) {
        // Every entry differs: red rises by 0x10, green falls from 0xF0, blue is i times 7; for i
        // = 3 that is 0x30C015.
        rgb[i] = (i * 0x10u) << 16 | (0xF0u - i * 0x10u) << 8 | (i * 7u);
    }
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(encodePng({numbers.data(), WIDTH, HEIGHT, rgb}, png));

    std::basic_string_view<std::uint8_t> rest(png.data(), png.size());
    // rest is passed by address, so readBytes consumes it as cairo pulls the stream.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&readBytes, &rest);
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(surface), WIDTH);
    ASSERT_EQ(cairo_image_surface_get_height(surface), HEIGHT);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const std::uint8_t number = numbers[static_cast<std::size_t>(y * WIDTH + x)];
            // Each pixel is read as one native 32-bit word, rows stride bytes apart, and compared
            // with 0xFF in the top byte over the table colour, or black for numbers past the
            // table.
            const std::uint32_t got = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
            EXPECT_EQ(got, 0xFF000000u | (number < rgb.size() ? rgb[number] : 0u)) << "at (" << x << ", " << y << ")";
        }
    }
    cairo_surface_destroy(surface);
}

TEST(PictureExport, PdfPageMeasuresThePictureAtItsResolution)
{
    // 150 x 100 pixels at 75 x 50 dpi: 2 x 2 inches, 144 points a side.
    const std::vector<std::uint8_t> numbers(150 * 100, 1);
    const std::array<std::uint32_t, 2> rgb = {0xFFFFFF, 0x000000};
    std::vector<std::uint8_t> pdf;
    ASSERT_TRUE(encodePdf({numbers.data(), 150, 100, rgb}, 75, 50, pdf));
    const std::string text(pdf.begin(), pdf.end());
    // rfind starting at position 0 only tests whether the output begins with the PDF header.
    EXPECT_EQ(text.rfind("%PDF-", 0), 0u);
    // 150 / 75 = 2 inches wide and 100 / 50 = 2 inches high; at 72 points to the inch both sides
    // are 144.
    EXPECT_NE(text.find("/MediaBox [ 0 0 144 144 ]"), std::string::npos);
}

TEST(PictureExport, NothingIsMadeOfNoPicture)
{
    const std::array<std::uint32_t, 1> rgb = {0};
    const std::uint8_t pixel = 0;
    std::vector<std::uint8_t> out;
    // A null pixel pointer, a width of zero and a resolution of zero are each refused, and out is
    // left empty by all three.
    EXPECT_FALSE(encodePng({nullptr, 4, 4, rgb}, out));
    EXPECT_FALSE(encodePng({&pixel, 0, 1, rgb}, out));
    EXPECT_FALSE(encodePdf({&pixel, 1, 1, rgb}, 0, 72, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
