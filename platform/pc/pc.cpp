// The DOS and BIOS services over the current host: keyboard buffer and key
// mapping, ticks, delay, speaker, video mode, drives, and the mouse driver.
#include "platform/pc/pc.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>
#include <map>
#include <optional>
#include <typeindex>
#include <utility>

#include "platform/base/codepage437.h"
#include "platform/base/video.h"
#include "platform/host/host.h"

namespace pc {

namespace {

constexpr std::uint8_t ESC = 27;

// The BIOS key buffer's room: sixteen words, one always free.
constexpr std::size_t KEY_BUFFER_SIZE = 15;

// How long a press keeps showing after the first read that showed it, when
// it was released sooner: about as long as a quick click by hand.
constexpr std::uint64_t MIN_PRESS_MS = 100;

// The longest single sleep inside delay, so that input keeps flowing while it
// waits.
constexpr int DELAY_SLICE_MS = 10;

// Polls in a row that found no input, nothing newly drawn and the cursor
// unchanged, after which the program is taken to be waiting for something to
// happen: the next such poll lets the host wait for input.
constexpr int QUIET_POLLS_BEFORE_WAITING = 2;

// While a tone sounds, the program's clock may lag real time this much (the
// program worked between its waits) before it is set to real time again.
constexpr std::uint64_t PROGRAM_CLOCK_MAX_LAG_MS = 100;

// The BIOS clock: 1193182 / 65536 ticks a second.
constexpr std::uint64_t TICK_NUMERATOR = 1193182;
constexpr std::uint64_t TICK_DENOMINATOR = 65536ull * 1000ull;  // per millisecond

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

    bool operator==(const BufferedKey&) const = default;
};

// Stands for "the BIOS stores nothing for this key".
constexpr BufferedKey NO_KEY{0, 0};

// The cursor block and the keys around the letters: what the BIOS stores for
// each alone, with Shift, with Ctrl and with Alt. Where Ctrl or Alt has a
// code only on the enhanced (101-key) keyboard, that code is given.
struct KeyRow {
    BufferedKey plain;
    BufferedKey shifted;
    BufferedKey withCtrl;
    BufferedKey withAlt;
};

// In the order of host::Key from Enter to Delete.
constexpr KeyRow NAMED_KEYS[] = {
    {{13, 0x1C}, {13, 0x1C}, {10, 0x1C}, {0, 0x1C}},     // Enter
    {{ESC, 0x01}, {ESC, 0x01}, {ESC, 0x01}, {0, 0x01}},  // Esc
    {{8, 0x0E}, {8, 0x0E}, {127, 0x0E}, {0, 0x0E}},      // Backspace
    {{9, 0x0F}, {0, 0x0F}, {0, 0x94}, {0, 0xA5}},        // Tab
    {{0, 0x47}, {0, 0x47}, {0, 0x77}, {0, 0x97}},        // Home
    {{0, 0x4F}, {0, 0x4F}, {0, 0x75}, {0, 0x9F}},        // End
    {{0, 0x4B}, {0, 0x4B}, {0, 0x73}, {0, 0x9B}},        // Left
    {{0, 0x4D}, {0, 0x4D}, {0, 0x74}, {0, 0x9D}},        // Right
    {{0, 0x48}, {0, 0x48}, {0, 0x8D}, {0, 0x98}},        // Up
    {{0, 0x50}, {0, 0x50}, {0, 0x91}, {0, 0xA0}},        // Down
    {{0, 0x49}, {0, 0x49}, {0, 0x84}, {0, 0x99}},        // Page Up
    {{0, 0x51}, {0, 0x51}, {0, 0x76}, {0, 0xA1}},        // Page Down
    {{0, 0x52}, {0, 0x52}, {0, 0x92}, {0, 0xA2}},        // Insert
    {{0, 0x53}, {0, 0x53}, {0, 0x93}, {0, 0xA3}},        // Delete
};
static_assert(std::size(NAMED_KEYS) == static_cast<std::size_t>(host::Key::Delete) + 1);

// The scan codes of the letters A to Z: where each sits on the US keyboard.
constexpr std::uint8_t LETTER_SCAN_CODES[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// What the BIOS stores for a key with the shift keys held, or NO_KEY. Alt
// wins over Ctrl and Ctrl over Shift, as the BIOS checks them.
BufferedKey biosKey(host::Key key, host::Modifiers modifiers)
{
    using host::Key;
    const int number = static_cast<int>(key);
    if (key <= Key::Delete) {
        const KeyRow& row = NAMED_KEYS[number];
        return modifiers.alt ? row.withAlt : modifiers.ctrl ? row.withCtrl : modifiers.shift ? row.shifted : row.plain;
    }
    if (key >= Key::F1 && key <= Key::F10) {
        const int offset = number - static_cast<int>(Key::F1);
        const int first = modifiers.alt ? 0x68 : modifiers.ctrl ? 0x5E : modifiers.shift ? 0x54 : 0x3B;
        return {0, static_cast<std::uint8_t>(first + offset)};
    }
    if (key >= Key::A && key <= Key::Z) {
        const int letter = number - static_cast<int>(Key::A);
        const std::uint8_t scanCode = LETTER_SCAN_CODES[letter];
        if (modifiers.alt) {
            return {0, scanCode};
        }
        if (modifiers.ctrl) {
            return {static_cast<std::uint8_t>(letter + 1), scanCode};  // the control codes 1 to 26
        }
        return {static_cast<std::uint8_t>((modifiers.shift ? 'A' : 'a') + letter), scanCode};
    }
    // The digits along the top row: 1 to 9, then 0.
    const int digit = number - static_cast<int>(Key::Digit0);
    const int place = digit == 0 ? 9 : digit - 1;
    if (modifiers.alt) {
        return {0, static_cast<std::uint8_t>(0x78 + place)};
    }
    if (modifiers.ctrl) {
        // Only Ctrl+2 (NUL, read as an extended key) and Ctrl+6 (RS) have codes.
        return digit == 2 ? BufferedKey{0, 0x03} : digit == 6 ? BufferedKey{0x1E, 0x07} : NO_KEY;
    }
    return {static_cast<std::uint8_t>('0' + digit), static_cast<std::uint8_t>(0x02 + place)};
}

int toSigned(std::uint16_t value)
{
    return static_cast<std::int16_t>(value);
}

// Stands in until a real host is installed: a clock that moves one
// millisecond a poll and the whole length of a sleep, no input, no pointer.
class HeadlessHost final : public host::Host {
public:
    void poll(host::InputSink&, VideoAdapter&, const host::CursorOverlay&, int waitMs) override
    {
        clockMs_ += 1 + static_cast<std::uint64_t>(std::max(waitMs, 0));
    }
    std::uint64_t nowMs() override { return clockMs_; }
    void sleepMs(int durationMs) override { clockMs_ += static_cast<std::uint64_t>(std::max(durationMs, 0)); }
    void startTone(int, std::uint64_t) override {}
    void stopTone(std::uint64_t) override {}
    void bell() override {}
    bool hasPointer() const override { return false; }
    bool movePointer(int, int) override { return false; }
    bool currentDirectoryOnCdRom() override { return false; }

private:
    std::uint64_t clockMs_ = 0;
};

Machine* current = nullptr;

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
    explicit State(host::Host& machineHost)
        : host(machineHost), startMs(machineHost.nowMs()), programMs(startMs)
    {
        resetDriver();
    }

    host::Host& host;
    std::uint64_t startMs;
    // The program's clock, on the host's scale. A delay moves it on by
    // exactly its length and then waits for real time to reach it, so the
    // time lost around each wait does not add up over a run of delays, and
    // the speaker's changes are stamped with it, so that the host plays each
    // tone exactly as long as the delays between them. While the speaker is
    // silent, or once it lags too far, it is real time.
    std::uint64_t programMs;
    bool speakerOn = false;
    bool quit = false;
    VideoAdapter video;  // the VGA adapter: its mode and picture memory

    // Keyboard.
    std::array<BufferedKey, KEY_BUFFER_SIZE> keys{};
    std::size_t firstKey = 0;
    std::size_t keyCount = 0;
    std::optional<std::uint8_t> pendingScanCode;  // the second half of an extended key

    // Mouse driver.
    int showCounter = -1;  // the cursor shows at 0
    int x = 0;
    int y = 0;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    unsigned buttons = 0;        // held now
    unsigned unreadPresses = 0;  // pressed since the last read, perhaps released again
    // When a read first showed each button's latest press (bit 0, bit 1).
    std::optional<std::uint64_t> pressFirstReadMs[2];
    // The real pointer, unclamped, once the host has placed it or reported it.
    std::optional<std::pair<int, int>> pointer;
    host::CursorOverlay cursor;  // hot spot and masks; the rest set before each poll

    // What the last poll saw, to tell a spinning program from a working one.
    int quietPolls = 0;
    bool inputArrived = false;
    bool frameHeldAfterLastPoll = false;  // drawn, but not yet presented
    // The host's clock at the last poll between pieces of work.
    std::optional<std::uint64_t> lastPollBetweenWorkMs;
    host::CursorOverlay cursorAtLastPoll;

    std::map<std::type_index, std::shared_ptr<void>> slots;  // Machine::slot

    // How a poll may pass the time when the program has nothing to do.
    enum class Wait {
        Never,         // the program may be working between polls (printing, delay, clock and mouse reads)
        WhenSpinning,  // the program asks the keyboard, perhaps until something happens
    };

    // Polls the host. A program that has polled QUIET_POLLS_BEFORE_WAITING
    // times in a row with nothing happening, and has read every key and
    // click, is spinning in a waiting loop; then the host waits for the next
    // input, but never past the moment the
    // program could see the time change (the next BIOS tick, or the end of a
    // held press), so that waiting costs no CPU and changes nothing the
    // program sees.
    void poll(Wait wait)
    {
        cursor.visible = host.hasPointer() && showCounter == 0;
        cursor.pointerInRange = pointerInRange();
        cursor.x = x;
        cursor.y = y;
        const bool drewSinceLastPoll = video.dirty && !frameHeldAfterLastPoll;
        quietPolls = drewSinceLastPoll || !(cursor == cursorAtLastPoll) ? 0 : quietPolls + 1;
        const bool inputUnread = keyCount > 0 || pendingScanCode.has_value() || unreadPresses != 0;
        const int waitMs = wait == Wait::WhenSpinning && quietPolls > QUIET_POLLS_BEFORE_WAITING && !inputUnread
                               ? msUntilTimeMayShow()
                               : 0;
        inputArrived = false;
        host.poll(*this, video, cursor, waitMs);
        if (inputArrived) {
            quietPolls = 0;
        }
        frameHeldAfterLastPoll = video.dirty;
        cursorAtLastPoll = cursor;
    }

    std::uint64_t programNow()
    {
        const std::uint64_t nowMs = host.nowMs();
        if (!speakerOn || nowMs > programMs + PROGRAM_CLOCK_MAX_LAG_MS) {
            programMs = std::max(programMs, nowMs);
        }
        return programMs;
    }

    // Milliseconds until the program could see time pass: the next BIOS
    // tick, or sooner the end of a press the driver still shows.
    int msUntilTimeMayShow() const
    {
        const std::uint64_t nowMs = host.nowMs();
        const std::uint64_t elapsedMs = nowMs - startMs;
        const std::uint64_t nextTick = elapsedMs * TICK_NUMERATOR / TICK_DENOMINATOR + 1;
        const std::uint64_t nextTickMs = (nextTick * TICK_DENOMINATOR + TICK_NUMERATOR - 1) / TICK_NUMERATOR;
        std::uint64_t waitMs = nextTickMs - elapsedMs;
        for (const std::optional<std::uint64_t>& firstReadMs : pressFirstReadMs) {
            if (firstReadMs && nowMs - *firstReadMs < MIN_PRESS_MS) {
                waitMs = std::min(waitMs, *firstReadMs + MIN_PRESS_MS - nowMs);
            }
        }
        return static_cast<int>(std::max<std::uint64_t>(waitMs, 1));
    }

    // Until the host has said where the real pointer is, the cursor stands
    // for it.
    bool pointerInRange() const
    {
        if (!pointer) {
            return true;
        }
        const auto [pointerX, pointerY] = *pointer;
        return pointerX >= std::max(minX, 0) && pointerX <= std::min(maxX, VideoAdapter::WIDTH_PX - 1) &&
               pointerY >= std::max(minY, 0) && pointerY <= std::min(maxY, VideoAdapter::HEIGHT_PX - 1);
    }

    // Set position: the cursor goes there at once, the real pointer only when
    // the host may move it.
    void placePointer()
    {
        if (host.movePointer(x, y)) {
            pointer = {x, y};
        }
    }

    // Function 3's buttons. A press shows until a read has shown it, however
    // soon it was released, so that no click is lost between two reads; and
    // then for MIN_PRESS_MS more, because the program reads the button
    // several times for one click (the text field ends its edit on the press,
    // then the screen looks for the button under it).
    unsigned readButtons()
    {
        const std::uint64_t nowMs = host.nowMs();
        unsigned shown = buttons;
        for (unsigned button = 0; button < 2; ++button) {
            const unsigned bit = 1u << button;
            std::optional<std::uint64_t>& firstReadMs = pressFirstReadMs[button];
            if ((unreadPresses & bit) != 0) {
                firstReadMs = nowMs;
            }
            if (firstReadMs && nowMs - *firstReadMs < MIN_PRESS_MS) {
                shown |= bit;
            }
        }
        unreadPresses = 0;
        return shown;
    }

    void pushKey(BufferedKey key)
    {
        if (keyCount == keys.size()) {
            return;
        }
        keys[(firstKey + keyCount) % keys.size()] = key;
        ++keyCount;
    }

    BufferedKey popKey()
    {
        assert(keyCount > 0 && "popKey: the key buffer is empty");
        const BufferedKey key = keys[firstKey];
        firstKey = (firstKey + 1) % keys.size();
        --keyCount;
        return key;
    }

    void resetDriver()
    {
        showCounter = -1;
        minX = 0;
        maxX = VideoAdapter::WIDTH_PX - 1;
        minY = 0;
        maxY = VideoAdapter::HEIGHT_PX - 1;
        x = VideoAdapter::WIDTH_PX / 2;
        y = VideoAdapter::HEIGHT_PX / 2;
        unreadPresses = 0;
        pressFirstReadMs[0].reset();
        pressFirstReadMs[1].reset();
        loadDefaultArrow(cursor);
    }

    // --- host::InputSink

    void keyPressed(host::Key key, host::Modifiers modifiers) override
    {
        inputArrived = true;
        const BufferedKey stored = biosKey(key, modifiers);
        if (!(stored == NO_KEY)) {
            pushKey(stored);
        }
    }

    void textTyped(char32_t character) override
    {
        inputArrived = true;
        if (const auto code = cp437FromUnicode(character)) {
            pushKey({*code, 0});
        }
    }

    void pointerMoved(int pointerX, int pointerY) override
    {
        inputArrived = true;
        if (!host.hasPointer()) {
            return;
        }
        pointer = {pointerX, pointerY};
        x = std::clamp(pointerX, minX, maxX);
        y = std::clamp(pointerY, minY, maxY);
    }

    void buttonsChanged(unsigned held) override
    {
        inputArrived = true;
        if (!host.hasPointer()) {
            return;
        }
        unreadPresses |= held & ~buttons & 3u;
        buttons = held & 3u;
    }

    void quitRequested() override
    {
        inputArrived = true;
        quit = true;
    }
};

Machine::Machine(host::Host& host) : state_(std::make_unique<State>(host)) {}
Machine::~Machine() = default;

host::Host& Machine::host() const
{
    return state_->host;
}

VideoAdapter& Machine::video() const
{
    return state_->video;
}

std::shared_ptr<void>& Machine::slotFor(const std::type_info& type)
{
    return state_->slots[std::type_index(type)];
}

Machine& machine()
{
    return current != nullptr ? *current : defaultMachine();
}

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
    Machine::State& state = machine().state();
    state.poll(Machine::State::Wait::WhenSpinning);
    return state.pendingScanCode.has_value() || state.keyCount > 0;
}

bool keyWaitingBetweenWork()
{
    // A driver asks every few rows, far more often than a key can come, and
    // asking a window costs more than the rows: the host is polled at most
    // once a millisecond of its clock. The scripted host's clock moves on
    // every poll, so there every check still polls.
    Machine::State& state = machine().state();
    const std::uint64_t nowMs = state.host.nowMs();
    if (state.lastPollBetweenWorkMs != nowMs) {
        state.lastPollBetweenWorkMs = nowMs;
        state.poll(Machine::State::Wait::Never);
    }
    return state.pendingScanCode.has_value() || state.keyCount > 0;
}

int readKey()
{
    Machine::State& state = machine().state();
    for (;;) {
        state.poll(Machine::State::Wait::WhenSpinning);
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
    state.poll(Machine::State::Wait::Never);
    const std::uint64_t elapsedMs = state.host.nowMs() - state.startMs;
    return static_cast<std::uint32_t>(elapsedMs * 1193182u / (65536u * 1000u));
}

void delay(int durationMs)
{
    Machine::State& state = machine().state();
    const std::uint64_t endMs = state.programNow() + static_cast<std::uint64_t>(std::max(durationMs, 0));
    state.programMs = endMs;
    for (;;) {
        state.poll(Machine::State::Wait::Never);
        if (state.quit) {
            return;
        }
        const std::uint64_t nowMs = state.host.nowMs();
        if (nowMs >= endMs) {
            return;
        }
        state.host.sleepMs(static_cast<int>(std::min<std::uint64_t>(endMs - nowMs, DELAY_SLICE_MS)));
    }
}

void sound(int frequencyHz)
{
    if (frequencyHz <= 0) {
        nosound();
        return;
    }
    Machine::State& state = machine().state();
    const std::uint64_t atMs = state.programNow();
    state.host.startTone(frequencyHz, atMs);
    state.speakerOn = true;
}

void nosound()
{
    Machine::State& state = machine().state();
    const std::uint64_t atMs = state.programNow();
    state.host.stopTone(atMs);
    state.speakerOn = false;
}

void consoleBell()
{
    machine().host().bell();
}

// ---------------------------------------------------------------------------
// Video

std::uint8_t getVideoMode()
{
    return machine().video().mode();
}

void setVideoMode(std::uint8_t mode)
{
    machine().video().setMode(mode);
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
    return drive == currentDrive() && machine().host().currentDirectoryOnCdRom();
}

// ---------------------------------------------------------------------------
// The mouse driver

void mouseInterrupt(MouseRegisters& registers, const std::uint16_t* masks)
{
    Machine::State& state = machine().state();
    // A program reads the mouse many times over while it works out one
    // click (which field, which button is under it), so a mouse call never
    // waits: waiting is for the keyboard.
    state.poll(Machine::State::Wait::Never);
    if (!state.host.hasPointer()) {
        // No driver: the registers come back as they went in, so a reset
        // (ax = 0) answers 0, "absent".
        return;
    }
    switch (registers.ax) {
    case 0:
        state.resetDriver();
        state.placePointer();
        registers.ax = 0xFFFF;
        registers.bx = 2;
        break;
    case 1:
        state.showCounter = std::min(state.showCounter + 1, 0);
        break;
    case 2:
        // Deliberately unbounded below: each hide needs its own show.
        state.showCounter = std::max(state.showCounter - 1, -32768);
        break;
    case 3:
        registers.bx = static_cast<std::uint16_t>(state.readButtons());

        registers.cx = static_cast<std::uint16_t>(state.x);
        registers.dx = static_cast<std::uint16_t>(state.y);
        break;
    case 4:
        state.x = std::clamp(toSigned(registers.cx), state.minX, state.maxX);
        state.y = std::clamp(toSigned(registers.dx), state.minY, state.maxY);
        state.placePointer();
        break;
    case 7:
    case 8: {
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
        assert(masks != nullptr && "mouseInterrupt: function 9 needs the 32 mask words");
        state.cursor.hotSpotX = toSigned(registers.bx);
        state.cursor.hotSpotY = toSigned(registers.cx);
        std::copy(masks, masks + 16, state.cursor.screenMask);
        std::copy(masks + 16, masks + 32, state.cursor.cursorMask);
        break;
    default:
        break;
    }
}

}  // namespace pc
