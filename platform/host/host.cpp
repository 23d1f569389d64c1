/*
 * Draws the driver's 16 x 16 mouse cursor into a 640 x 480 picture of colour numbers, clipping it
 * pixel by pixel at the screen edges.
 */
#include "platform/host/host.h"

#include "platform/base/video.h"

namespace host {

void composeCursor(std::uint8_t* picture, const CursorOverlay& cursor)
{
    if (!cursor.visible) {
        return;
    }
    const int left = cursor.x - cursor.hotSpotX;
    const int top = cursor.y - cursor.hotSpotY;
    for (int row = 0; row < 16; ++row) {
        const int y = top + row;
        if (y < 0 || y >= VideoAdapter::HEIGHT_PX) {
            continue;
        }
        for (int column = 0; column < 16; ++column) {
            const int x = left + column;
            if (x < 0 || x >= VideoAdapter::WIDTH_PX) {
                continue;
            }
            const unsigned bit = 0x8000u >> column;
            std::uint8_t& pixel =
                picture[static_cast<std::size_t>(y) * VideoAdapter::WIDTH_PX + static_cast<std::size_t>(x)];
            // The AND with the screen mask comes before the XOR with the cursor mask. A bit clear
            // in the first mask and set in the second gives colour 15.
            if ((cursor.screenMask[row] & bit) == 0) {
                pixel = 0;
            }
            if ((cursor.cursorMask[row] & bit) != 0) {
                pixel ^= 0x0F;
            }
        }
    }
}

}  // namespace host
