/*
 * Implements the scripted host: the script methods file events in a multimap keyed by the script
 * time and move that time on, while each poll moves a virtual clock, hands every due event to the
 * input sink and records a frame when picture memory or cursor changed. A poll that handled
 * nothing and may wait jumps the clock to the next event or by waitMs, then delivers again. With
 * the script run out, a poll first asks the script source for more and counts idle polls, aborting
 * a program stuck waiting. Tones form a list in which only the last may still sound; closing the
 * window ends it, and later tones are dropped.
 */
#include "platform/host/scripted_host.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "platform/base/codepage437.h"
#include "platform/base/video.h"

namespace host {
namespace {

// The extended keys by their scan codes, as a PC keyboard sends them.
std::optional<Key> extendedKey(std::uint8_t scanCode)
{
    switch (scanCode) {
    case 0x47: return Key::Home;
    case 0x4F: return Key::End;
    case 0x4B: return Key::Left;
    case 0x4D: return Key::Right;
    case 0x48: return Key::Up;
    case 0x50: return Key::Down;
    case 0x49: return Key::PageUp;
    case 0x51: return Key::PageDown;
    case 0x52: return Key::Insert;
    case 0x53: return Key::Delete;
    default: break;
    }
    // F1 to F10 have consecutive scan codes, so the offset counts on from Key::F1, taking F1 to
    // F10 to follow each other in Key: 0x3D gives F1 + 2, F3.
    if (scanCode >= 0x3B && scanCode <= 0x44) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (scanCode - 0x3B));
    }
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------
// The script

ScriptedHost& ScriptedHost::at(std::uint64_t timeMs)
{
    scriptTimeMs_ = timeMs;
    return *this;
}

ScriptedHost& ScriptedHost::wait(std::uint64_t durationMs)
{
    scriptTimeMs_ += durationMs;
    return *this;
}

ScriptedHost& ScriptedHost::key(Key key, Modifiers modifiers)
{
    add({.kind = Event::Kind::Key, .key = key, .modifiers = modifiers});
    // Every key leaves the script time KEY_STEP_MS later, so two key() calls land 20 ms apart.
    return wait(KEY_STEP_MS);
}

ScriptedHost& ScriptedHost::text(std::u32string_view characters)
{
    for (const char32_t character : characters) {
        add({.kind = Event::Kind::Text, .character = character});
        // Each character gets its own time: "ab" written at 0 lands at 0 and 20, leaving the
        // script time at 40.
        wait(KEY_STEP_MS);
    }
    return *this;
}

ScriptedHost& ScriptedHost::typePcKeys(std::string_view codes)
{
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(codes[i]);
        switch (code) {
        case 0: {
            assert(i + 1 < codes.size() && "typePcKeys: a 0 must be followed by a scan code");
            // The pre-increment uses up the scan code so the loop does not type it as a character:
            // "\0H" reads 0x48, Up.
            const auto extended = extendedKey(static_cast<std::uint8_t>(codes[++i]));
            assert(extended && "typePcKeys: no such extended key");
            key(*extended);
            break;
        }
        case 8: key(Key::Backspace); break;
        case 9: key(Key::Tab); break;
        case 13: key(Key::Enter); break;
        case 27: key(Key::Escape); break;
        default: {
            const char32_t character = pc::unicodeFromCp437(code);
            assert(character != 0 && "typePcKeys: this code cannot be typed");
            text(std::u32string_view(&character, 1));
            break;
        }
        }
    }
    return *this;
}

ScriptedHost& ScriptedHost::movePointerTo(int x, int y)
{
    add({.kind = Event::Kind::Pointer, .x = x, .y = y});
    return *this;
}

ScriptedHost& ScriptedHost::holdButtons(unsigned buttons)
{
    add({.kind = Event::Kind::Buttons, .buttons = buttons});
    return *this;
}

ScriptedHost& ScriptedHost::click(int x, int y, unsigned button)
{
    movePointerTo(x, y);
    holdButtons(button);
    // Written at t: move and press at t, release at t + 60, script time left at t + 80.
    wait(CLICK_HOLD_MS);
    holdButtons(0);
    return wait(KEY_STEP_MS);
}

ScriptedHost& ScriptedHost::closeWindow()
{
    add({.kind = Event::Kind::Close});
    return *this;
}

// ---------------------------------------------------------------------------
// The host

void ScriptedHost::poll(InputSink& input, VideoAdapter& video, const CursorOverlay& cursor, int waitMs)
{
    ++polls_;
    clockMs_ += POLL_STEP_MS;
    // The source runs before checkIdle, so events it writes count as activity for this same poll.
    if (script_.empty() && scriptSource_) {
        scriptSource_();
    }
    checkIdle();

    const bool eventsHandled = deliverDueEvents(input);
    const bool framePresented = presentIfChanged(video, cursor);
    // Returning at once lets the program react to what it just got before any virtual time passes.
    if (eventsHandled || framePresented || waitMs <= 0) {
        return;
    }
    // Waiting moves the clock to the next scripted event or by waitMs,
    // whichever comes first.
    std::uint64_t wakeMs = clockMs_ + static_cast<std::uint64_t>(waitMs);
    if (!script_.empty()) {
        // The multimap's first entry is the earliest event: with clock 100, waitMs 50 and an event
        // at 120 the clock wakes at 120 and waitedMs grows by 20.
        wakeMs = std::min(wakeMs, script_.begin()->first);
    }
    waitedMs_ += wakeMs - clockMs_;
    clockMs_ = wakeMs;
    deliverDueEvents(input);
}

bool ScriptedHost::deliverDueEvents(InputSink& input)
{
    bool any = false;
    // Events of equal time come out in the order written, as a multimap keeps equal keys in
    // insertion order.
    while (!script_.empty() && script_.begin()->first <= clockMs_) {
        // Copied, because erasing the node destroys the event it holds.
        const Event event = script_.begin()->second;
        script_.erase(script_.begin());
        any = true;
        switch (event.kind) {
        case Event::Kind::Key: input.keyPressed(event.key, event.modifiers); break;
        case Event::Kind::Text: input.textTyped(event.character); break;
        case Event::Kind::Pointer:
            pointerX_ = event.x;
            pointerY_ = event.y;
            input.pointerMoved(event.x, event.y);
            break;
        case Event::Kind::Buttons: input.buttonsChanged(event.buttons); break;
        case Event::Kind::Close:
            // The speaker falls silent with the window.
            stopTone(clockMs_);
            windowClosed_ = true;
            input.quitRequested();
            break;
        }
    }
    return any;
}

bool ScriptedHost::presentIfChanged(VideoAdapter& video, const CursorOverlay& cursor)
{
    windowShown_ = video.inGraphicsMode();
    // Presents only in graphics mode, and only when memory is dirty, nothing was presented yet, or
    // the cursor moved or changed.
    if (!windowShown_ || !(video.dirty || presentedFrame_.empty() || !(cursor == presentedCursor_))) {
        return false;
    }
    presentedFrame_.assign(video.frame(), video.frame() + VideoAdapter::WIDTH_PX * VideoAdapter::HEIGHT_PX);
    presentedCursor_ = cursor;
    // The frame keeps picture memory alone; the cursor is composed into a separate copy.
    presentedPicture_ = presentedFrame_;
    composeCursor(presentedPicture_.data(), cursor);
    video.dirty = false;
    ++framesPresented_;
    if (keepAllFrames_) {
        allFrames_.push_back(presentedFrame_);
    }
    return true;
}

void ScriptedHost::checkIdle()
{
    if (!script_.empty()) {
        idlePolls_ = 0;
        return;
    }
    // The pre-increment counts this poll, so the abort comes on the poll after idlePollLimit_ idle
    // ones.
    if (++idlePolls_ > idlePollLimit_) {
        std::fprintf(stderr,
                     "ScriptedHost: the program has polled %llu times since the script's last event; it is waiting "
                     "for input the script does not give\n",
                     static_cast<unsigned long long>(idlePollLimit_));
        std::abort();
    }
}

void ScriptedHost::sleepMs(int durationMs)
{
    // A negative duration counts as zero rather than wrapping the unsigned clock.
    clockMs_ += static_cast<std::uint64_t>(std::max(durationMs, 0));
}

void ScriptedHost::startTone(int frequencyHz, std::uint64_t atMs)
{
    if (windowClosed_) {
        return;
    }
    // Ending any sounding tone first keeps at most one tone open, the last.
    stopTone(atMs);
    tones_.push_back({frequencyHz, atMs, std::nullopt});
}

void ScriptedHost::stopTone(std::uint64_t atMs)
{
    // Only the last tone can still be open, so only it is checked.
    if (!tones_.empty() && !tones_.back().endMs) {
        tones_.back().endMs = atMs;
    }
}

bool ScriptedHost::movePointer(int x, int y)
{
    // The test uses the pointer's place before the move: it must lie on the 640 x 480 window.
    const bool overWindow =
        pointerX_ >= 0 && pointerX_ < VideoAdapter::WIDTH_PX && pointerY_ >= 0 && pointerY_ < VideoAdapter::HEIGHT_PX;
    if (!windowFocused_ || !overWindow) {
        return false;
    }
    pointerX_ = x;
    pointerY_ = y;
    pointerWarps_.push_back({x, y});
    return true;
}

std::uint8_t ScriptedHost::presentedPixel(int x, int y) const
{
    assert(!presentedPicture_.empty() && "presentedPixel: no frame has been presented yet");
    assert(x >= 0 && y >= 0 && x < VideoAdapter::WIDTH_PX && y < VideoAdapter::HEIGHT_PX &&
           "presentedPixel: the point lies off the screen");
    // Row-major: pixel (3, 2) is at 2 * 640 + 3 = 1283.
    return presentedPicture_[static_cast<std::size_t>(y) * VideoAdapter::WIDTH_PX + static_cast<std::size_t>(x)];
}

}  // namespace host
