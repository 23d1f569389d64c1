#include <cstdlib>

#include "platform/graphics.h"

int main()
{
    // The display driver and the two stroked fonts are built into the program;
    // without them nothing can be shown.
    if (registerbgidriver(&EGAVGA_driver) < 0 || registerbgifont(&small_font) < 0 ||
        registerbgifont(&triplex_font) < 0) {
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
