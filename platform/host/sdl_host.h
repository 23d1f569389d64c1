// The SDL host: the program in a real window. The picture is scaled by the
// largest whole factor that fits the display, letterboxed when the window is
// resized, and Alt+Enter toggles full screen. The window shows while the
// adapter is in graphics mode and hides in text mode. The speaker and the bell
// are square waves through SDL audio; without an audio device they are
// silent. The only files that include SDL are this host's.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"

namespace host {

class SdlHost final : public Host {
public:
    // Opens the display (the window stays hidden until the first poll in
    // graphics mode) and, when it can, the audio device; says nothing on
    // stderr either way. Throws std::runtime_error, with a one-line reason,
    // when no display can be opened. One at a time.
    SdlHost();
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // As the constructor, but answers null and puts the reason in error
    // instead of throwing.
    static std::unique_ptr<SdlHost> open(std::string* error = nullptr);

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
