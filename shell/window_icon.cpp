#include "shell/window_icon.h"

#include <algorithm>

#include "plate/screen_plate.h"
#include "plate/state_table.h"
#include "platform/base/video.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "platform/host/scripted_host.h"
#include "platform/pc/pc.h"
#include "settings/printer_config.h"
#include "toolkit/screen.h"

namespace {

constexpr const char* ICON_LICENCE = "TAG";
// The plate's bevelled edge on the screen, the part the icon shows.
constexpr int PLATE_LEFT = 15;
constexpr int PLATE_TOP_FROM_BOTTOM = 305;  // screenMaxY - 305
constexpr int PLATE_WIDTH = 610;
constexpr int PLATE_HEIGHT = 231;

// The 640 x 480 screen with the icon's plate on it.
std::vector<std::uint8_t> drawnPlate()
{
    host::ScriptedHost headless;
    headless.setHasPointer(false);
    pc::Machine machine(headless);
    pc::ScopedMachine useMachine(machine);
    gfx::GraphicsContext graphics;
    gfx::ScopedGraphicsContext useGraphics(graphics);
    registerbgidriver(&EGAVGA_driver);
    registerbgifont(&triplex_font);
    int driver = VGA;
    int mode = VGAHI;
    initgraph(&driver, &mode, "");
    const std::int16_t stateIndex = printerConfig.stateIndex;
    DrawPlate(StateTable[DEFAULT_STATE_INDEX].abbreviation, ICON_LICENCE, "", "", "", "");
    printerConfig.stateIndex = stateIndex;
    const std::uint8_t* frame = machine.video().frame();
    std::vector<std::uint8_t> screen(frame, frame + static_cast<std::size_t>(VideoAdapter::WIDTH_PX) *
                                                        static_cast<std::size_t>(VideoAdapter::HEIGHT_PX));
    closegraph();
    return screen;
}

}  // namespace

std::vector<std::uint32_t> PlateIconArgb(int sizePx)
{
    std::vector<std::uint32_t> icon(static_cast<std::size_t>(sizePx) * static_cast<std::size_t>(sizePx), 0);
    if (sizePx <= 0) {
        return icon;
    }
    const std::vector<std::uint8_t> screen = drawnPlate();
    const int top = screenMaxY - PLATE_TOP_FROM_BOTTOM;
    const int heightPx = std::max(1, sizePx * PLATE_HEIGHT / PLATE_WIDTH);
    const int offsetY = (sizePx - heightPx) / 2;
    // Each icon pixel is the average of the screen pixels it covers.
    for (int y = 0; y < heightPx; ++y) {
        const int fromY = top + y * PLATE_HEIGHT / heightPx;
        const int toY = top + (y + 1) * PLATE_HEIGHT / heightPx;
        for (int x = 0; x < sizePx; ++x) {
            const int fromX = PLATE_LEFT + x * PLATE_WIDTH / sizePx;
            const int toX = PLATE_LEFT + (x + 1) * PLATE_WIDTH / sizePx;
            unsigned red = 0, green = 0, blue = 0, count = 0;
            for (int sy = fromY; sy < toY; ++sy) {
                for (int sx = fromX; sx < toX; ++sx) {
                    const std::uint32_t rgb =
                        VGA_PALETTE[screen[static_cast<std::size_t>(sy) * VideoAdapter::WIDTH_PX +
                                           static_cast<std::size_t>(sx)] & 0x0F];
                    red += rgb >> 16 & 0xFF;
                    green += rgb >> 8 & 0xFF;
                    blue += rgb & 0xFF;
                    ++count;
                }
            }
            count = std::max(count, 1u);
            icon[static_cast<std::size_t>(y + offsetY) * static_cast<std::size_t>(sizePx) + static_cast<std::size_t>(x)] =
                0xFF000000u | (red / count) << 16 | (green / count) << 8 | (blue / count);
        }
    }
    return icon;
}
