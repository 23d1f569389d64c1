// The machine under the program: one narrow interface with two
// implementations, the SDL host (a real window, platform/sdl_host.h) and the
// scripted host (tests: virtual clock, input script, frames and tones
// recorded, platform/scripted_host.h). Only the SDL host's files include SDL.
//
// The host knows nothing of the PC's key codes or of the mouse driver: it
// reports keys, typed characters, pointer positions and buttons to an
// InputSink, and the PC services (platform/pc.h) turn them into key codes and
// driver state.
#pragma once

#include <cstdint>

class VideoAdapter;

namespace host {

// Keys the host reports by name. Letters and digits are named keys only while
// Ctrl or Alt is held, when they type nothing; otherwise they, and everything
// else that types a character, come as text.
// clang-format off
enum class Key {
    Enter, Escape, Backspace, Tab,
    Home, End, Left, Right, Up, Down, PageUp, PageDown, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};
// clang-format on

// The shift keys held when a named key went down.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    bool operator==(const Modifiers&) const = default;
};

// Receives what the host saw during a poll, in the order it happened.
class InputSink {
public:
    virtual ~InputSink() = default;
    // A named key went down with these shift keys held (key repeat sends it
    // again).
    virtual void keyPressed(Key key, Modifiers modifiers) = 0;
    // A character was typed, after shift, caps lock and the keyboard layout.
    virtual void textTyped(char32_t character) = 0;
    // The pointer is at (x, y) in 640 x 480 screen coordinates; it may lie
    // outside the screen or the driver's ranges, which the driver clamps.
    virtual void pointerMoved(int x, int y) = 0;
    // The buttons held now: bit 0 left, bit 1 right.
    virtual void buttonsChanged(unsigned buttons) = 0;
    // The user closed the window.
    virtual void quitRequested() = 0;
};

// The mouse cursor to compose over the picture when it is presented: a 16 x 16
// shape drawn as (screen AND screenMask) XOR cursorMask, bit 15 of a row the
// leftmost pixel, its hot spot at (x, y).
//
// pointerInRange says whether the real pointer lies inside the driver's ranges
// and inside the 640 x 480 picture. There the driver's cursor stands for it,
// and the host hides its own pointer over the window; outside, the driver's
// cursor waits at the edge of its range and the host shows its own pointer as
// well, so that the user never loses it.
struct CursorOverlay {
    bool visible = false;
    bool pointerInRange = true;
    int x = 0;
    int y = 0;
    int hotSpotX = 0;
    int hotSpotY = 0;
    std::uint16_t screenMask[16] = {};
    std::uint16_t cursorMask[16] = {};

    bool operator==(const CursorOverlay&) const = default;
};

// Composes the cursor over a 640 x 480 picture of colour numbers (row-major),
// in place, as the driver draws it on the 16-colour screen: a clear
// screen-mask bit makes the pixel 0, a set cursor-mask bit then inverts all
// four bits. Parts of the shape beyond the screen are left out; an invisible
// cursor changes nothing.
void composeCursor(std::uint8_t* picture, const CursorOverlay& cursor);

class Host {
public:
    virtual ~Host() = default;

    // Called by every keyboard or mouse poll. Handles pending window and input
    // events, handing them to input; presents the adapter's picture with the
    // cursor over it when either changed (at most once per display refresh),
    // showing the window while the adapter is in graphics mode and hiding it
    // in text mode. When nothing was pending and waitMs is above 0, it then
    // waits up to waitMs for the next event (or for a frame the refresh
    // interval held back) and hands that on too; with waitMs 0 it never waits,
    // so that a program polling between pieces of work goes at full speed.
    virtual void poll(InputSink& input, VideoAdapter& video, const CursorOverlay& cursor, int waitMs) = 0;

    // Milliseconds of a monotonic clock (virtual in the scripted host).
    virtual std::uint64_t nowMs() = 0;
    // Sleeps about durationMs; callers poll around it to keep the window alive.
    virtual void sleepMs(int durationMs) = 0;

    // The speaker: a square wave from atMs until the next change. Changes are
    // stamped with the program's clock (on the scale of nowMs), which a delay
    // moves on by exactly its length, and come in order; the host plays each
    // at its stamp, so that a tone lasts as long as the program meant however
    // late it runs. Once the user has closed the window the speaker is silent
    // for good. The bell: a short beep, at once.
    virtual void startTone(int frequencyHz, std::uint64_t atMs) = 0;
    virtual void stopTone(std::uint64_t atMs) = 0;
    virtual void bell() = 0;

    // Whether a pointing device exists; without one the mouse driver answers
    // its reset with 0.
    virtual bool hasPointer() const = 0;
    // Moves the real pointer to (x, y) in screen coordinates, but only while
    // the window has the input focus and the pointer is over it; answers
    // whether it moved. Otherwise only the driver's cursor moves: a pointer
    // pulled in from the desktop or from another program would be taken from
    // the user.
    [[nodiscard]] virtual bool movePointer(int x, int y) = 0;

    // True when the current directory lies on an ISO 9660 or UDF file system.
    virtual bool currentDirectoryOnCdRom() = 0;
};

}  // namespace host
