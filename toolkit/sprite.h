// A picture at a fixed screen position, loaded whole from a picture file and
// put on the screen in copy mode. A picture file is an image block as getimage
// writes it for the 16-colour screen: W - 1 and H - 1 (16-bit, little-endian),
// rows of four planes (intensity, red, green, blue) of ceil(W / 8) bytes each,
// then two bytes of padding.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/panel.h"

class Sprite : public ScreenObject {
public:
    // Sets the position (absolute screen coordinates) and marks no picture.
    void Init(int left, int top);
    // Releases any picture held, then loads the named file: the image size
    // that its header implies, header included, whatever the file's length.
    // A missing or unreadable file, one shorter than its image size, a
    // picture of 65536 bytes or more or an impossible header loads nothing.
    void Load(const char* fileName);
    // Puts the picture at (x, y) in copy mode, the mouse cursor hidden
    // meanwhile; without a picture nothing happens.
    void Draw();

    bool HasPicture() const { return bitmap != nullptr; }

    std::uint16_t widthLess1 = 0;
    std::uint16_t heightLess1 = 0;
    std::uint16_t imageSize = 0;
    std::unique_ptr<std::uint8_t[]> bitmap;
};
