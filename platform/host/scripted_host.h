// The scripted host: the machine under every screen test, and a headless way
// to run the program. Its clock is virtual: it moves POLL_STEP_MS on every
// poll, the whole length of every sleep and of every wait in a poll (cut
// short by the next scripted event), so busy loops, delays and the
// caret's blink run in a moment and always alike. Input comes from a script
// of events at virtual times; every presented frame, tone and bell is recorded.
//
// A test usually makes a ScriptedPc (tests/support/scripted_pc.h), writes the script, runs the code
// under test and looks at the presented picture, the tones and the program's
// state.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/host.h"

namespace host {

class ScriptedHost final : public Host {
public:
    static constexpr std::uint64_t POLL_STEP_MS = 1;
    // Time between two keys of text(), typePcKeys() and key().
    static constexpr std::uint64_t KEY_STEP_MS = 20;
    // How long click() holds the button, long enough for a polling loop to see it.
    static constexpr std::uint64_t CLICK_HOLD_MS = 60;
    // A program that polls this often after the script's last event (about
    // half an hour of waiting for a key) is taken to be stuck waiting for
    // input that will never come: the host says so on stderr and aborts,
    // rather than hang the test run.
    static constexpr std::uint64_t DEFAULT_IDLE_POLL_LIMIT = 2'000'000;

    // A speaker tone, from and to the program's stamps; endMs is empty while
    // it still sounds.
    struct Tone {
        int frequencyHz = 0;
        std::uint64_t startMs = 0;
        std::optional<std::uint64_t> endMs;

        bool operator==(const Tone&) const = default;
    };

    ScriptedHost() = default;

    // --- Configuration (defaults: a pointing device, the window focused, not
    // on a CD-ROM, only the last frame kept).
    void setHasPointer(bool present) { hasPointer_ = present; }
    // Without the input focus the program cannot move the real pointer.
    void setWindowFocused(bool focused) { windowFocused_ = focused; }
    void setOnCdRom(bool onCdRom) { onCdRom_ = onCdRom; }
    void setKeepAllFrames(bool keep) { keepAllFrames_ = keep; }
    void setIdlePollLimit(std::uint64_t polls) { idlePollLimit_ = polls; }

    // --- The input script. Events are written at the script time, which
    // starts at 0; each reaches the program at the first poll at or after its
    // time, events of one time in the order written.

    // Moves the script time to timeMs, or on by durationMs.
    ScriptedHost& at(std::uint64_t timeMs);
    ScriptedHost& wait(std::uint64_t durationMs);
    // A named key with the shift keys held, then KEY_STEP_MS on.
    ScriptedHost& key(Key key, Modifiers modifiers = {});
    // Typed characters, KEY_STEP_MS apart.
    ScriptedHost& text(std::u32string_view characters);
    // The keys that make the program read these PC key codes, KEY_STEP_MS
    // apart: code page 437 characters, 8, 9, 13 and 27 as Backspace, Tab,
    // Enter and Esc, and 0 followed by a scan code as the extended key (write
    // such strings with the sv suffix so the 0 is kept: "\0H"sv is Up).
    ScriptedHost& typePcKeys(std::string_view codes);
    // The real pointer moves to (x, y), screen coordinates. The window is the
    // picture: a pointer beyond 0..639, 0..479 is off the window.
    ScriptedHost& movePointerTo(int x, int y);
    // The buttons held from now on: bit 0 left, bit 1 right.
    ScriptedHost& holdButtons(unsigned buttons);
    // Moves to (x, y), presses button (1 left, 2 right), holds it
    // CLICK_HOLD_MS and releases it; then KEY_STEP_MS on.
    ScriptedHost& click(int x, int y, unsigned button = 1);
    // The user closes the window.
    ScriptedHost& closeWindow();

    // A script written as the program runs: source is called by every poll
    // that finds the script run out, before anything else the poll does, and
    // may write more of it (a test that looks at the program between events
    // and chooses the next one). Without a source, or when it writes nothing,
    // the poll goes on as with a finished script.
    void setScriptSource(std::function<void()> source) { scriptSource_ = std::move(source); }

    // True once every scripted event has reached the program.
    bool scriptDone() const { return script_.empty(); }

    // --- What happened

    std::uint64_t polls() const { return polls_; }
    // Virtual time spent waiting in polls for the next event: time the
    // program had nothing to do.
    std::uint64_t waitedMs() const { return waitedMs_; }
    std::uint64_t framesPresented() const { return framesPresented_; }
    // Whether the window shows, as the last poll left it: in graphics mode.
    bool windowShown() const { return windowShown_; }
    // The picture memory as last presented, without the cursor; empty until
    // the first frame.
    const std::vector<std::uint8_t>& presentedFrame() const { return presentedFrame_; }
    const CursorOverlay& presentedCursor() const { return presentedCursor_; }
    // What the user saw last: the presented frame with the cursor composed.
    const std::vector<std::uint8_t>& presentedPicture() const { return presentedPicture_; }
    std::uint8_t presentedPixel(int x, int y) const;
    // Every presented frame, without the cursor, while setKeepAllFrames is on.
    const std::vector<std::vector<std::uint8_t>>& allFrames() const { return allFrames_; }

    const std::vector<Tone>& tones() const { return tones_; }
    const std::vector<std::uint64_t>& bells() const { return bellsMs_; }

    // The real pointer, and every place the program moved it to (only while
    // the window is focused and the pointer is over it).
    int pointerX() const { return pointerX_; }
    int pointerY() const { return pointerY_; }
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };
    const std::vector<Point>& pointerWarps() const { return pointerWarps_; }

    // --- Host
    void poll(InputSink& input, VideoAdapter& video, const CursorOverlay& cursor, int waitMs) override;
    std::uint64_t nowMs() override { return clockMs_; }
    void sleepMs(int durationMs) override;
    void startTone(int frequencyHz, std::uint64_t atMs) override;
    void stopTone(std::uint64_t atMs) override;
    void bell() override { bellsMs_.push_back(clockMs_); }
    bool hasPointer() const override { return hasPointer_; }
    bool movePointer(int x, int y) override;
    bool currentDirectoryOnCdRom() override { return onCdRom_; }

private:
    struct Event {
        enum class Kind { Key, Text, Pointer, Buttons, Close } kind;
        Key key = Key::Enter;
        Modifiers modifiers{};
        char32_t character = 0;
        int x = 0;
        int y = 0;
        unsigned buttons = 0;
    };

    void add(Event event)
    {
        script_.emplace(scriptTimeMs_, event);
        idlePolls_ = 0;
    }
    void checkIdle();
    bool deliverDueEvents(InputSink& input);
    bool presentIfChanged(VideoAdapter& video, const CursorOverlay& cursor);

    bool hasPointer_ = true;
    bool windowFocused_ = true;
    bool onCdRom_ = false;
    bool keepAllFrames_ = false;
    bool windowClosed_ = false;
    std::uint64_t idlePollLimit_ = DEFAULT_IDLE_POLL_LIMIT;
    std::uint64_t idlePolls_ = 0;

    std::uint64_t clockMs_ = 0;
    std::uint64_t scriptTimeMs_ = 0;
    std::multimap<std::uint64_t, Event> script_;
    std::function<void()> scriptSource_;

    std::uint64_t polls_ = 0;
    std::uint64_t waitedMs_ = 0;
    std::uint64_t framesPresented_ = 0;
    bool windowShown_ = false;
    std::vector<std::uint8_t> presentedFrame_;
    CursorOverlay presentedCursor_;
    std::vector<std::uint8_t> presentedPicture_;
    std::vector<std::vector<std::uint8_t>> allFrames_;

    std::vector<Tone> tones_;
    std::vector<std::uint64_t> bellsMs_;

    int pointerX_ = 0;
    int pointerY_ = 0;
    std::vector<Point> pointerWarps_;
};

}  // namespace host
