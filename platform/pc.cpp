// The DOS and BIOS services over the current host: keyboard buffer and key
// mapping, ticks, delay, speaker, video mode, drives, and the mouse driver.
#include "platform/pc.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>

#include "platform/codepage437.h"
#include "platform/graphics_context.h"
#include "platform/host.h"

namespace pc {

namespace {

constexpr std::uint8_t ESC = 27;

// The BIOS key buffer's room: sixteen words, one always free.
constexpr std::size_t KEY_BUFFER_SIZE = 15;

// The longest single sleep inside delay, so that input keeps flowing while it
// waits.
constexpr int DELAY_SLICE_MS = 10;

// The driver's own arrow, drawn from its hot spot at the tip: 'X' black
// outline, 'o' white, '.' the picture shows through.
constexpr const char* DEFAULT_ARROW[16] = {
    "X...............",  //
    "XX..............",  //
    "XoX.............",  //
    "XooX............",  //
    "XoooX...........",  //
    "XooooX..........",  //
    "XoooooX.........",  //
    "XooooooX........",  //
    "XoooooooX.......",  //
    "XooooooooX......",  //
    "XoooooXXXXX.....",  //
    "XooXooX.........",  //
    "XoX.XooX........",  //
    "XX..XooX........",  //
    "X....XooX.......",  //
    ".....XXXX.......",  //
};

// Each row becomes one 16-bit word per mask, with column 0 in the top bit (0x8000 >> column). '.'
// sets the screen-mask bit so the picture shows through, 'o' sets the cursor-mask bit, and 'X'
// sets neither. For example, row 2, "XoX.............", gives cursorMask 0x4000 and screenMask
// 0x1FFF, since columns 3 to 15 show through.
void loadDefaultArrow(host::CursorOverlay& cursor)
{
    cursor.hotSpotX = 0;
    cursor.hotSpotY = 0;
    for (int row = 0; row < 16; ++row) {
        std::uint16_t screenMask = 0;
        std::uint16_t cursorMask = 0;
        for (int column = 0; column < 16; ++column) {
            const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> column);
            switch (DEFAULT_ARROW[row][column]) {
            case '.': screenMask |= bit; break;
            case 'o': cursorMask |= bit; break;
            default: break;
            }
        }
        cursor.screenMask[row] = screenMask;
        cursor.cursorMask[row] = cursorMask;
    }
}

// A key as the BIOS stores it: the character (0 for an extended key) and the
// scan code.
struct BufferedKey {
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
};

// Enter, Escape, Backspace and Tab carry their character code. Every other listed key has
// character 0, which readKey hands out as an extended key in two parts.
BufferedKey biosKey(host::Key key)
{
    using host::Key;
    switch (key) {
    case Key::Enter: return {13, 0x1C};
    case Key::Escape: return {ESC, 0x01};
    case Key::Backspace: return {8, 0x0E};
    case Key::Tab: return {9, 0x0F};
    case Key::Home: return {0, 0x47};
    case Key::End: return {0, 0x4F};
    case Key::Left: return {0, 0x4B};
    case Key::Right: return {0, 0x4D};
    case Key::Up: return {0, 0x48};
    case Key::Down: return {0, 0x50};
    case Key::PageUp: return {0, 0x49};
    case Key::PageDown: return {0, 0x51};
    case Key::Insert: return {0, 0x52};
    case Key::Delete: return {0, 0x53};
    case Key::F1: return {0, 0x3B};
    case Key::F2: return {0, 0x3C};
    case Key::F3: return {0, 0x3D};
    case Key::F4: return {0, 0x3E};
    case Key::F5: return {0, 0x3F};
    case Key::F6: return {0, 0x40};
    case Key::F7: return {0, 0x41};
    case Key::F8: return {0, 0x42};
    case Key::F9: return {0, 0x43};
    case Key::F10: return {0, 0x44};
    }
    // Reached only for a key value outside the cases above; it answers character 0 with scan code
    // 0.
    return {};
}

// Reads a register word as a 16-bit two's-complement value. 0xFFFF becomes -1, so a coordinate
// above the screen clamps to the range's minimum rather than counting as 65535.
int toSigned(std::uint16_t value)
{
    return static_cast<std::int16_t>(value);
}

// Stands in until a real host is installed: a clock that moves one
// millisecond a poll and the whole length of a sleep, no input, no pointer.
class HeadlessHost final : public host::Host {
public:
    // Each poll moves the clock by one millisecond, so a loop that polls until time has passed,
    // such as delay, still comes to an end.
    void poll(host::InputSink&, VideoAdapter&, const host::CursorOverlay&) override { ++clockMs_; }
    std::uint64_t nowMs() override { return clockMs_; }
    void sleepMs(int durationMs) override { clockMs_ += static_cast<std::uint64_t>(std::max(durationMs, 0)); }
    void startTone(int) override {}
    void stopTone() override {}
    void bell() override {}
    bool hasPointer() const override { return false; }
    void movePointer(int, int) override {}
    bool currentDirectoryOnCdRom() override { return false; }

private:
    std::uint64_t clockMs_ = 0;
};

// The machine of the innermost live ScopedMachine. While null, machine() falls back to the
// headless default.
Machine* current = nullptr;

// The statics are built on the first call. The headless host is declared first, so it is destroyed
// after the machine that refers to it.
Machine& defaultMachine()
{
    static HeadlessHost headless;
    static Machine machine(headless);
    return machine;
}

}  // namespace

// ---------------------------------------------------------------------------
// The machine's state; it is also where the host's input lands.

struct Machine::State final : host::InputSink {
    // biosTicks counts from startMs. resetDriver runs here so the ranges, position and cursor
    // masks hold real values before the first poll.
    explicit State(host::Host& machineHost) : host(machineHost), startMs(machineHost.nowMs()) { resetDriver(); }

    host::Host& host;
    std::uint64_t startMs;
    bool quit = false;

    // Keyboard.
    std::array<BufferedKey, KEY_BUFFER_SIZE> keys{};
    std::size_t firstKey = 0;
    std::size_t keyCount = 0;
    // Set when readKey has returned the 0 of an extended key; the next readKey returns this scan
    // code before anything else.
    std::optional<std::uint8_t> pendingScanCode;  // the second half of an extended key

    // Mouse driver.
    int showCounter = -1;  // the cursor shows at 0
    int x = 0;
    int y = 0;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    unsigned buttons = 0;
    host::CursorOverlay cursor;  // hot spot and masks; position and visibility set before each poll

    // The overlay is refreshed before each host poll because the host draws the cursor from it.
    // State passes itself as the sink, so keys and pointer events land in these fields during the
    // call.
    void poll()
    {
        cursor.visible = host.hasPointer() && showCounter == 0;
        cursor.x = x;
        cursor.y = y;
        host.poll(*this, gfx::graphicsContext().video, cursor);
    }

    // A ring of KEY_BUFFER_SIZE slots. When it is full, the new key is dropped. With firstKey 13
    // and keyCount 4, the key goes into slot (13 + 4) % 15 = 2.
    void pushKey(BufferedKey key)
    {
        if (keyCount == keys.size()) {
            return;
        }
        keys[(firstKey + keyCount) % keys.size()] = key;
        ++keyCount;
    }

    // Precondition: the buffer holds at least one key, which every caller checks first.
    BufferedKey popKey()
    {
        assert(keyCount > 0 && "popKey: the key buffer is empty");
        const BufferedKey key = keys[firstKey];
        firstKey = (firstKey + 1) % keys.size();
        --keyCount;
        return key;
    }

    // Restores the full-screen ranges, centres the pointer, hides the cursor (one show is needed
    // to reveal it) and reloads the default arrow. The button state is left untouched.
    void resetDriver()
    {
        showCounter = -1;
        minX = 0;
        maxX = VideoAdapter::WIDTH_PX - 1;
        minY = 0;
        maxY = VideoAdapter::HEIGHT_PX - 1;
        x = VideoAdapter::WIDTH_PX / 2;
        y = VideoAdapter::HEIGHT_PX / 2;
        loadDefaultArrow(cursor);
    }

    // --- host::InputSink

    void keyPressed(host::Key key) override { pushKey(biosKey(key)); }

    // A character with no code page 437 equivalent is dropped. One that has an equivalent is
    // stored with scan code 0.
    void textTyped(char32_t character) override
    {
        if (const auto code = cp437FromUnicode(character)) {
            pushKey({*code, 0});
        }
    }

    // Positions are clamped to the ranges set by functions 7 and 8. Events are ignored when the
    // host has no pointer.
    void pointerMoved(int pointerX, int pointerY) override
    {
        if (!host.hasPointer()) {
            return;
        }
        x = std::clamp(pointerX, minX, maxX);
        y = std::clamp(pointerY, minY, maxY);
    }

    void buttonsChanged(unsigned held) override
    {
        if (host.hasPointer()) {
            // Only the two lowest button bits are kept.
            buttons = held & 3u;
        }
    }

    void quitRequested() override { quit = true; }
};

Machine::Machine(host::Host& host) : state_(std::make_unique<State>(host)) {}
Machine::~Machine() = default;

host::Host& Machine::host() const
{
    return state_->host;
}

Machine& machine()
{
    return current != nullptr ? *current : defaultMachine();
}

// Saving the previous machine and restoring it on destruction lets scopes nest. They must end in
// the reverse order of their creation.
ScopedMachine::ScopedMachine(Machine& machine) : previous_(current)
{
    current = &machine;
}

ScopedMachine::~ScopedMachine()
{
    current = previous_;
}

bool quitRequested()
{
    return machine().state().quit;
}

// ---------------------------------------------------------------------------
// Keyboard

bool keyWaiting()
{
    // Polls first, so keys that arrived since the last call count.
    Machine::State& state = machine().state();
    state.poll();
    return state.pendingScanCode.has_value() || state.keyCount > 0;
}

// An extended key comes out in two calls: Up returns 0, then 0x48. The loop polls without sleeping
// until a key arrives. A quit request answers ESC only once the buffer and any pending scan code
// are used up.
int readKey()
{
    Machine::State& state = machine().state();
    for (;;) {
        state.poll();
        if (state.pendingScanCode) {
            const int scanCode = *state.pendingScanCode;
            state.pendingScanCode.reset();
            return scanCode;
        }
        if (state.keyCount > 0) {
            const BufferedKey key = state.popKey();
            if (key.character == 0) {
                state.pendingScanCode = key.scanCode;
            }
            return key.character;
        }
        if (state.quit) {
            return ESC;
        }
    }
}

// ---------------------------------------------------------------------------
// Time and sound

std::uint32_t biosTicks()
{
    Machine::State& state = machine().state();
    state.poll();
    const std::uint64_t elapsedMs = state.host.nowMs() - state.startMs;
    // The BIOS timer runs at 1193182 Hz divided by 65536, about 18.2 ticks a second. After 1000
    // ms, 1000 * 1193182 / 65536000 gives 18. The cast wraps the count at 32 bits.
    return static_cast<std::uint32_t>(elapsedMs * 1193182u / (65536u * 1000u));
}

void delay(int durationMs)
{
    Machine::State& state = machine().state();
    // A negative duration counts as zero, which still polls once before returning.
    const std::uint64_t endMs = state.host.nowMs() + static_cast<std::uint64_t>(std::max(durationMs, 0));
    for (;;) {
        state.poll();
        if (state.quit) {
            return;
        }
        const std::uint64_t nowMs = state.host.nowMs();
        if (nowMs >= endMs) {
            return;
        }
        // Sleeps at most DELAY_SLICE_MS at a time, polling in between. A 25 ms delay sleeps about
        // 10, 10 and 5 ms, and a quit request cuts it short.
        state.host.sleepMs(static_cast<int>(std::min<std::uint64_t>(endMs - nowMs, DELAY_SLICE_MS)));
    }
}

void sound(int frequencyHz)
{
    // Zero or a negative frequency stops the tone, as nosound does.
    if (frequencyHz > 0) {
        machine().host().startTone(frequencyHz);
    } else {
        machine().host().stopTone();
    }
}

void nosound()
{
    machine().host().stopTone();
}

void consoleBell()
{
    machine().host().bell();
}

// ---------------------------------------------------------------------------
// Video

std::uint8_t getVideoMode()
{
    return gfx::graphicsContext().video.mode();
}

void setVideoMode(std::uint8_t mode)
{
    gfx::graphicsContext().video.setMode(mode);
}

// ---------------------------------------------------------------------------
// DOS

int dosMajorVersion()
{
    return 5;
}

int currentDrive()
{
    return 2;
}

bool isCdRomDrive(int drive)
{
    // Only the current drive can answer true, and the host decides whether that drive is a CD-ROM.
    return drive == currentDrive() && machine().host().currentDirectoryOnCdRom();
}

// ---------------------------------------------------------------------------
// The mouse driver

void mouseInterrupt(MouseRegisters& registers, const std::uint16_t* masks)
{
    Machine::State& state = machine().state();
    // Polls first, so the position and buttons reported are current. registers.ax selects the
    // function.
    state.poll();
    if (!state.host.hasPointer()) {
        // No driver: the registers come back as they went in, so a reset
        // (ax = 0) answers 0, "absent".
        return;
    }
    switch (registers.ax) {
    case 0:
        state.resetDriver();
        state.host.movePointer(state.x, state.y);
        // 0xFFFF reports the driver present, and bx gives the button count.
        registers.ax = 0xFFFF;
        registers.bx = 2;
        break;
    case 1:
        // The counter is capped at 0, so extra shows need no matching hides.
        state.showCounter = std::min(state.showCounter + 1, 0);
        break;
    case 2:
        // Deliberately unbounded below: each hide needs its own show.
        state.showCounter = std::max(state.showCounter - 1, -32768);
        break;
    case 3:
        registers.bx = static_cast<std::uint16_t>(state.buttons);
        registers.cx = static_cast<std::uint16_t>(state.x);
        registers.dx = static_cast<std::uint16_t>(state.y);
        break;
    case 4:
        // The new position is clamped to the current ranges before the host pointer is moved
        // there.
        state.x = std::clamp(toSigned(registers.cx), state.minX, state.maxX);
        state.y = std::clamp(toSigned(registers.dx), state.minY, state.maxY);
        state.host.movePointer(state.x, state.y);
        break;
    case 7:
    case 8: {
        // The two limits may come in either order: cx 600 with dx 100 gives the range 100 to 600.
        // The position is clamped to the new range at once.
        const int low = std::min(toSigned(registers.cx), toSigned(registers.dx));
        const int high = std::max(toSigned(registers.cx), toSigned(registers.dx));
        int& rangeMin = registers.ax == 7 ? state.minX : state.minY;
        int& rangeMax = registers.ax == 7 ? state.maxX : state.maxY;
        int& position = registers.ax == 7 ? state.x : state.y;
        rangeMin = low;
        rangeMax = high;
        position = std::clamp(position, low, high);
        break;
    }
    case 9:
        // masks holds 32 words, 16 for the screen mask followed by 16 for the cursor mask. The hot
        // spot is read as signed.
        assert(masks != nullptr && "mouseInterrupt: function 9 needs the 32 mask words");
        state.cursor.hotSpotX = toSigned(registers.bx);
        state.cursor.hotSpotY = toSigned(registers.cx);
        std::copy(masks, masks + 16, state.cursor.screenMask);
        std::copy(masks + 16, masks + 32, state.cursor.cursorMask);
        break;
    // Any other function leaves the registers as they came in.
    default:
        break;
    }
}

}  // namespace pc
