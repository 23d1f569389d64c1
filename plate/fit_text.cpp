/*
 * Works out a user character size from the height of "H" at a 1:1 user scale. That turns the
 * wanted height into a percentage, then scales the width for the device's aspect ratio and narrows
 * it if the text would overrun.
 */
#include "plate/fit_text.h"

#include "platform/graphics/graphics.h"

void FitText(std::int16_t targetHeight, std::int16_t maxWidth, const char* text)
{
    int xasp = 0;
    int yasp = 0;
    getaspectratio(&xasp, &yasp);
    textsettingstype settings{};
    gettextsettings(&settings);

    settextstyle(settings.font, settings.direction, 0);
    setusercharsize(1, 1, 1, 1);
    const int h = textheight("H");

    // Every step in floating point; static_cast<int> truncates toward zero.
    const int ysize = static_cast<int>(static_cast<double>(targetHeight) / h * 100.0);
    // Example: targetHeight 177 with h 20 gives ysize 885, that is 885/100 of the 1:1 size.
    const double ratio =
        settings.direction == HORIZ_DIR ? static_cast<double>(yasp) / xasp : static_cast<double>(xasp) / yasp;
    int xsize = static_cast<int>(ratio * ysize);
    setusercharsize(xsize, 100, ysize, 100);

    const int w = textwidth(text);
    if (w > maxWidth) {
        // Example: xsize 885 and a width of 680 against maxWidth 544 give 885 * 0.8 = 708, while
        // ysize stays 885.
        xsize = static_cast<int>(xsize * (static_cast<double>(maxWidth) / w));
        setusercharsize(xsize, 100, ysize, 100);
    }
}
