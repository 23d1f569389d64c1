/*
 * Turns a picture of colour numbers into a cairo RGB24 image, then has cairo encode it as a PNG or
 * place it, scaled to points, on one PDF page. Both encoders stream cairo's output into a byte
 * vector through appendBytes. writePngFile encodes in memory before it creates any file, so a
 * failed encoding leaves the target untouched.
 */
#include "platform/export/picture_export.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>

#include "platform/base/replacement_file.h"

namespace {

constexpr double POINTS_PER_INCH = 72.0;

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

struct ContextRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Context = std::unique_ptr<cairo_t, ContextRelease>;

// The picture in true colour, for cairo to encode; null when it cannot be
// made.
Surface colourSurface(const IndexedPicture& picture)
{
    if (picture.pixels == nullptr || picture.widthPx <= 0 || picture.heightPx <= 0) {
        return nullptr;
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.widthPx, picture.heightPx));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    // The surface is flushed before its pixel data is written directly and marked dirty
    // afterwards, as cairo requires for direct access.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int strideBytes = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < picture.heightPx; ++y) {
        // Rows are reached by cairo's stride, which may exceed four bytes per pixel times the
        // width.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * strideBytes);
        const std::uint8_t* numbers = picture.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.widthPx);
        for (int x = 0; x < picture.widthPx; ++x) {
            const std::size_t number = numbers[x];
            // RGB24 keeps 0xRRGGBB in each 32-bit word with its top byte unused, so palette values
            // go in as they are.
            row[x] = number < picture.rgb.size() ? picture.rgb[number] : 0u;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto& out = *static_cast<std::vector<std::uint8_t>*>(closure);
    out.insert(out.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool encodePng(const IndexedPicture& picture, std::vector<std::uint8_t>& out)
{
    const Surface surface = colourSurface(picture);
    return surface && cairo_surface_write_to_png_stream(surface.get(), &appendBytes, &out) == CAIRO_STATUS_SUCCESS;
}

bool encodePdf(const IndexedPicture& picture, double xDpi, double yDpi, std::vector<std::uint8_t>& out)
{
    const Surface image = colourSurface(picture);
    if (!image || xDpi <= 0 || yDpi <= 0) {
        return false;
    }
    // Points per pixel: at 300 dpi a pixel is 0.24 points, so 2400 pixels fill 576 points, which
    // is eight inches.
    const double xScale = POINTS_PER_INCH / xDpi;
    const double yScale = POINTS_PER_INCH / yDpi;
    const Surface page(cairo_pdf_surface_create_for_stream(&appendBytes, &out, picture.widthPx * xScale,
                                                           picture.heightPx * yScale));
    cairo_pdf_surface_set_metadata(page.get(), CAIRO_PDF_METADATA_CREATOR, "Tagsmith");
    {
        // The context is destroyed at the end of this block, before the page is finished.
        const Context context(cairo_create(page.get()));
        cairo_scale(context.get(), xScale, yScale);
        cairo_set_source_surface(context.get(), image.get(), 0, 0);
        // Printer dots stay dots: a reader is not to blur them when it scales.
        cairo_pattern_set_filter(cairo_get_source(context.get()), CAIRO_FILTER_NEAREST);
        cairo_paint(context.get());
        if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) {
            return false;
        }
    }
    cairo_surface_finish(page.get());
    return cairo_surface_status(page.get()) == CAIRO_STATUS_SUCCESS;
}

bool writePngFile(const std::string& path, const IndexedPicture& picture)
{
    std::vector<std::uint8_t> bytes;
    if (!encodePng(picture, bytes)) {
        return false;
    }
    ReplacementFile file(path);
    // When write fails, commit is not called and the destructor discards the temporary file.
    return file.write(bytes.data(), bytes.size()) && file.commit();
}
