// Draws the program's icon: a small plate, drawn by the program's own screen
// plate renderer and written as PNG pictures of the desktop's icon sizes:
//
//   icon OUTDIR SIZE...   writes OUTDIR/SIZE/tagsmith.png for each SIZE
//
// The bold font is read from the current directory, so the build runs this
// in its data folder. Each picture is square and transparent around the
// plate, which keeps its own proportions.
#include <cairo.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plate/icon_plate.h"

namespace {

constexpr int PLATE_WIDTH = ICON_PLATE_WIDTH_PX;
constexpr int PLATE_HEIGHT = ICON_PLATE_HEIGHT_PX;
constexpr int LARGEST_SIZE = 1024;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The icon's plate, in full colour.
Surface plateSurface(const std::vector<std::uint32_t>& plateRgb)
{
    Surface plate(cairo_image_surface_create(CAIRO_FORMAT_RGB24, PLATE_WIDTH, PLATE_HEIGHT), cairo_surface_destroy);
    cairo_surface_flush(plate.get());
    unsigned char* pixels = cairo_image_surface_get_data(plate.get());
    const int stride = cairo_image_surface_get_stride(plate.get());
    for (int y = 0; y < PLATE_HEIGHT; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * stride);
        for (int x = 0; x < PLATE_WIDTH; ++x) {
            row[x] = plateRgb[static_cast<std::size_t>(y) * PLATE_WIDTH + static_cast<std::size_t>(x)];
        }
    }
    cairo_surface_mark_dirty(plate.get());
    return plate;
}

// The plate scaled to fit a square of size pixels, centred on transparency.
bool writeIcon(cairo_surface_t* plate, int size, const std::string& path)
{
    Surface icon(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
    Context cairo(cairo_create(icon.get()), cairo_destroy);
    const double scale = static_cast<double>(size) / PLATE_WIDTH;
    cairo_translate(cairo.get(), 0, (size - PLATE_HEIGHT * scale) / 2);
    cairo_scale(cairo.get(), scale, scale);
    cairo_set_source_surface(cairo.get(), plate, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo.get()), CAIRO_FILTER_BEST);
    cairo_paint(cairo.get());
    cairo.reset();
    return cairo_surface_write_to_png(icon.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::optional<int> iconSize(std::string_view text)
{
    int size = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (problem != std::errc() || end != text.data() + text.size() || size < 1 || size > LARGEST_SIZE) {
        return std::nullopt;
    }
    return size;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon OUTDIR SIZE...\n");
        return 2;
    }
    const Surface plate = plateSurface(DrawIconPlate());

    for (int i = 2; i < argc; ++i) {
        const std::optional<int> size = iconSize(argv[i]);
        if (!size) {
            std::fprintf(stderr, "icon: \"%s\" is not a size from 1 to %d\n", argv[i], LARGEST_SIZE);
            return 2;
        }
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / std::to_string(*size);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string path = (folder / "tagsmith.png").string();
        if (error || !writeIcon(plate.get(), *size, path)) {
            std::fprintf(stderr, "icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
