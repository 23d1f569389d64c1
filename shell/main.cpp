#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/replacement_file.h"
#include "platform/graphics/graphics.h"
#include "platform/pc/pc.h"
#include "pressroom/press_choices.h"
#include "settings/printer_config.h"
#include "shell/command_line.h"
#include "shell/desktop_folder.h"
#include "shell/title_screen.h"
#include "shell/window_icon.h"
#include "shell/window_module.h"
#include "toolkit/mouse.h"

namespace {

// A save takes milliseconds: a temporary file this old belongs to no run
// still writing it.
constexpr int ABANDONED_SAVE_SECONDS = 60;
constexpr int ICON_SIZE_PX = 64;

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Command command = ParseCommandLine(arguments);
    // The display driver and the two stroked fonts are built into the program;
    // without them nothing can be shown.
    if (registerbgidriver(&EGAVGA_driver) < 0 || registerbgifont(&small_font) < 0 ||
        registerbgifont(&triplex_font) < 0) {
        return EXIT_FAILURE;
    }
    if (command.kind != CommandKind::Window) {
        return RunCommand(command, stdout, stderr);
    }
    if (command.desktop) {
        std::string error;
        if (!EnterDesktopFolder(error)) {
            std::fprintf(stderr, "tagsmith: %s\n", error.c_str());
            return EXIT_FAILURE;
        }
    }
    // A save that a killed run left half done is cleared away; the settings
    // file itself is always whole, the old record or the new.
    (void)ReplacementFile::removeStale(PRINTER_CONFIG_FILE, ABANDONED_SAVE_SECONDS);
    printerConfig.stateIndex = DEFAULT_STATE_INDEX;
    // Without a settings file the built-in defaults stay: a first run.
    (void)LoadPrinterConfig(printerConfig);
    // A saved setup prints at once, so its print colours are worked out now.
    if (printerConfig.setupDone != 0) {
        RestorePrintPalette();
    }

    host::WindowOptions options;
    options.iconArgb = PlateIconArgb(ICON_SIZE_PX);
    options.iconSizePx = ICON_SIZE_PX;
    options.scaling = command.scaling;
    std::string error;
    const std::unique_ptr<host::Host> window = OpenWindow(options, &error);
    if (!window) {
        std::fprintf(stderr, "tagsmith: cannot open a window: %s\n", error.c_str());
        return EXIT_FAILURE;
    }
    pc::Machine machine(*window);
    pc::ScopedMachine useMachine(machine);

    mouse.Reset();
    RunTitleScreen();
    if (printerConfig.setupDone != 0) {
        // A save that fails is told on stderr, and the file keeps the
        // settings saved before; on a CD-ROM drive the user has been told so.
        (void)StorePrinterConfig(stderr);
    }
    return EXIT_SUCCESS;
}
