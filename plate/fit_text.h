// Sizing stroked text for the device it is drawn on, so that one plate drawing
// suits the screen and every printer page.
#pragma once

#include <cstdint>

// Sets the current stroked font's user character size so that its height
// (textheight("H")) is targetHeight pixels of the current device, corrects the
// horizontal scale for the device's pixel aspect ratio, and narrows the
// horizontal scale in proportion when text would be wider than maxWidth
// pixels; the height is never reduced. Draws nothing.
//
// Leaves the font and direction as they were, the character size at 0 (user
// scaling) and the user size it worked out in force, on purpose: the caller
// draws the text next with outtextxy.
void FitText(std::int16_t targetHeight, std::int16_t maxWidth, const char* text);
