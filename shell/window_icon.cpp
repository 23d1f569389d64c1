/*
 * Shrinks the plate picture from DrawIconPlate to a square icon by box averaging. It keeps the
 * plate's aspect and centres it vertically, leaving the rows above and below fully transparent.
 */
#include "shell/window_icon.h"

#include <algorithm>

#include "plate/icon_plate.h"

std::vector<std::uint32_t> PlateIconArgb(int sizePx)
{
    // All-zero pixels, alpha included, are transparent. A size of zero or less gives an empty
    // icon.
    std::vector<std::uint32_t> icon(static_cast<std::size_t>(std::max(sizePx, 0)) * static_cast<std::size_t>(std::max(sizePx, 0)), 0);
    if (sizePx <= 0) {
        return icon;
    }
    const std::vector<std::uint32_t> plate = DrawIconPlate();
    constexpr int WIDTH = ICON_PLATE_WIDTH_PX;
    constexpr int HEIGHT = ICON_PLATE_HEIGHT_PX;
    // The plate's height scaled to the icon's width, at least one row. For a plate twice as wide
    // as high at 64 pixels, this gives 32 rows, placed from row 16.
    const int heightPx = std::max(1, sizePx * HEIGHT / WIDTH);
    const int offsetY = (sizePx - heightPx) / 2;
    // Each icon pixel is the average of the plate pixels it covers.
    for (int y = 0; y < heightPx; ++y) {
        const int fromY = y * HEIGHT / heightPx;
        // When shrinking, the range covers every plate row that maps to this icon row. When
        // enlarging it could be empty, so at least one row is taken, which also keeps count above
        // zero.
        const int toY = std::max(fromY + 1, (y + 1) * HEIGHT / heightPx);
        for (int x = 0; x < sizePx; ++x) {
            const int fromX = x * WIDTH / sizePx;
            const int toX = std::max(fromX + 1, (x + 1) * WIDTH / sizePx);
            unsigned red = 0, green = 0, blue = 0, count = 0;
            for (int py = fromY; py < toY; ++py) {
                for (int px = fromX; px < toX; ++px) {
                    const std::uint32_t rgb = plate[static_cast<std::size_t>(py) * WIDTH + static_cast<std::size_t>(px)];
                    red += rgb >> 16 & 0xFF;
                    green += rgb >> 8 & 0xFF;
                    blue += rgb & 0xFF;
                    ++count;
                }
            }
            // Opaque alpha; each channel is averaged on its own, rounding down.
            icon[static_cast<std::size_t>(y + offsetY) * static_cast<std::size_t>(sizePx) + static_cast<std::size_t>(x)] =
                0xFF000000u | (red / count) << 16 | (green / count) << 8 | (blue / count);
        }
    }
    return icon;
}
