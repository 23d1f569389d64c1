// The SDL host: the program in a real window, titled "Tagsmith" with the
// program's icon. The picture is scaled by the largest whole factor that fits
// the display, letterboxed when the window is resized, or, in the filling
// mode, made as large as the window allows (F12 switches between the two).
// F11 and Alt+Enter toggle full screen. On a high-DPI display the picture is
// placed in the window's real pixels. The window shows while the
// adapter is in graphics mode and hides in text mode. The speaker and the bell
// are square waves through SDL audio; without an audio device they are
// silent. The only files that include SDL are this host's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/letterbox.h"

namespace host {

// What the program asks of its window.
struct WindowOptions {
    // The window's icon: iconSizePx x iconSizePx pixels, 0xAARRGGBB, rows top
    // to bottom; no icon when empty.
    std::vector<std::uint32_t> iconArgb;
    int iconSizePx = 0;
    Scaling scaling = Scaling::Whole;
};

class SdlHost final : public Host {
public:
    // Opens the display (the window stays hidden until the first poll in
    // graphics mode) and, when it can, the audio device; says nothing on
    // stderr either way. Throws std::runtime_error, with a one-line reason,
    // when no display can be opened. One at a time.
    explicit SdlHost(const WindowOptions& options);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // As the constructor, but answers null and puts the reason in error
    // instead of throwing.
    static std::unique_ptr<SdlHost> open(const WindowOptions& options, std::string* error = nullptr);

    void poll(InputSink& input, VideoAdapter& video, const CursorOverlay& cursor, int waitMs) override;
    std::uint64_t nowMs() override;
    void sleepMs(int durationMs) override;
    void startTone(int frequencyHz, std::uint64_t atMs) override;
    void stopTone(std::uint64_t atMs) override;
    void bell() override;
    bool hasPointer() const override { return true; }
    // The system pointer shows over the window only where the driver's cursor
    // cannot follow it (CursorOverlay::pointerInRange).
    bool movePointer(int x, int y) override;
    bool currentDirectoryOnCdRom() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
