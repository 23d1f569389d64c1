/*
 * Starts the program. It parses the arguments and registers the built-in display driver and fonts.
 * It then either runs a command-line command with the standard streams, or, for a window run,
 * enters the desktop folder when asked, reads the settings, opens the window through its module
 * and runs the screens in it. Failures after registration are told on stderr and end the run with
 * EXIT_FAILURE.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"
#include "shell/command_line.h"
#include "shell/desktop_folder.h"
#include "shell/title_screen.h"
#include "shell/window_icon.h"
#include "shell/window_module.h"

namespace {

constexpr int ICON_SIZE_PX = 64;

}  // namespace

int main(int argc, char** argv)
{
    // argv[0] is skipped; with argc 0 the range is empty.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Command command = ParseCommandLine(arguments);
    // The display driver and the two stroked fonts are built into the program;
    // without them nothing can be shown.
    if (registerbgidriver(&EGAVGA_driver) < 0 || registerbgifont(&small_font) < 0 ||
        registerbgifont(&triplex_font) < 0) {
        return EXIT_FAILURE;
    }
    // Only a window run goes past here; a command's result is the program's exit status.
    if (command.kind != CommandKind::Window) {
        return RunCommand(command, stdout, stderr);
    }
    // The folder is entered before the settings are read and the window opens, so a failure here
    // ends the run before either.
    if (command.desktop) {
        std::string error;
        if (!EnterDesktopFolder(error)) {
            std::fprintf(stderr, "tagsmith: %s\n", error.c_str());
            return EXIT_FAILURE;
        }
    }
    ReadSettingsAtStart();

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
    RunInWindow(*window);
    return EXIT_SUCCESS;
}
