// The VGA adapter as the program sees it: the BIOS video mode and the 640 x 480
// picture memory of the 16-colour graphics mode, one colour number (0..15) per
// pixel. The host presents this memory while the adapter is in graphics mode.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr std::uint8_t VIDEO_MODE_TEXT = 0x03;      // 80 x 25 colour text
inline constexpr std::uint8_t VIDEO_MODE_VGA_HIGH = 0x12;  // 640 x 480, 16 colours

class VideoAdapter {
public:
    static constexpr int WIDTH_PX = 640;
    static constexpr int HEIGHT_PX = 480;

    VideoAdapter() : frame_(static_cast<std::size_t>(WIDTH_PX) * HEIGHT_PX, 0) {}

    std::uint8_t mode() const { return mode_; }
    // Setting a mode clears the picture memory, as the BIOS mode set does.
    void setMode(std::uint8_t mode);
    bool inGraphicsMode() const { return mode_ == VIDEO_MODE_VGA_HIGH; }

    std::uint8_t* frame() { return frame_.data(); }
    const std::uint8_t* frame() const { return frame_.data(); }

    // Set by every change of the picture or the mode; the host clears it once it
    // has presented the change.
    bool dirty = true;

private:
    std::uint8_t mode_ = VIDEO_MODE_TEXT;
    std::vector<std::uint8_t> frame_;
};

// The colours of the default 16-colour palette, as 0xRRGGBB; the palette is
// never changed.
inline constexpr std::uint32_t VGA_PALETTE[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
