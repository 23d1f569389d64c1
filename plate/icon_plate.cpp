/*
 * Renders the plate on a headless machine and graphics context of its own, made current only for
 * this call by the scoped guards, then copies a rectangle of the frame buffer out as RGB pixels.
 */
#include "plate/icon_plate.h"

#include "plate/screen_plate.h"
#include "platform/base/video.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "platform/host/scripted_host.h"
#include "platform/pc/pc.h"
#include "settings/printer_config.h"

namespace {

// Where the plate's edge lies on the 640 x 480 screen.
constexpr int PLATE_LEFT = 15;
constexpr int PLATE_TOP = 174;

}  // namespace

std::vector<std::uint32_t> DrawIconPlate()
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
    // DrawPlate sets printerConfig.stateIndex to the row it finds, so the value is saved here and
    // put back after drawing.
    const std::int16_t stateIndex = printerConfig.stateIndex;
    DrawPlate("MO", "TAG", "", "", "", "");
    printerConfig.stateIndex = stateIndex;

    const std::uint8_t* frame = machine.video().frame();
    std::vector<std::uint32_t> plate;
    plate.reserve(static_cast<std::size_t>(ICON_PLATE_WIDTH_PX) * ICON_PLATE_HEIGHT_PX);
    for (int y = PLATE_TOP; y < PLATE_TOP + ICON_PLATE_HEIGHT_PX; ++y) {
        for (int x = PLATE_LEFT; x < PLATE_LEFT + ICON_PLATE_WIDTH_PX; ++x) {
            // Each frame byte is masked to its low four bits, a 16-colour palette index, before
            // the palette turns it into 0xRRGGBB; rows are VideoAdapter::WIDTH_PX bytes apart.
            plate.push_back(VGA_PALETTE[frame[y * VideoAdapter::WIDTH_PX + x] & 0x0F]);
        }
    }
    // closegraph runs while the scoped guards still make this machine and context current, since
    // they are destroyed only when the function returns.
    closegraph();
    return plate;
}
