// The DOS and BIOS services: key codes and the key buffer, ticks, delay,
// speaker, video mode, drives, and how the user's closing of the window winds
// them down.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/pc/pc.h"
#include "tests/support/scripted_pc.h"

namespace {

using namespace std::literals;
using host::Key;

// Reads every key the script has typed, waiting long enough for all of it.
std::vector<int> readAllKeys(std::uint64_t afterMs = 2000)
{
    pc::delay(static_cast<int>(afterMs));
    std::vector<int> codes;
    while (pc::keyWaiting()) {
        codes.push_back(pc::readKey());
    }
    return codes;
}

// ---------------------------------------------------------------------------
// Keyboard

struct NamedKeyCase {
    Key key;
    std::vector<int> codes;
};

TEST(PcKeyboard, NamedKeysReadAsTheirPcCodes)
{
    const NamedKeyCase cases[] = {
        {Key::Enter, {13}},        {Key::Escape, {27}},       {Key::Backspace, {8}},    {Key::Tab, {9}},
        {Key::Home, {0, 0x47}},    {Key::End, {0, 0x4F}},     {Key::Left, {0, 0x4B}},   {Key::Right, {0, 0x4D}},
        {Key::Up, {0, 0x48}},      {Key::Down, {0, 0x50}},    {Key::PageUp, {0, 0x49}}, {Key::PageDown, {0, 0x51}},
        {Key::Insert, {0, 0x52}},  {Key::Delete, {0, 0x53}},  {Key::F1, {0, 0x3B}},     {Key::F2, {0, 0x3C}},
        {Key::F3, {0, 0x3D}},      {Key::F4, {0, 0x3E}},      {Key::F5, {0, 0x3F}},     {Key::F6, {0, 0x40}},
        {Key::F7, {0, 0x41}},      {Key::F8, {0, 0x42}},      {Key::F9, {0, 0x43}},     {Key::F10, {0, 0x44}},
    };
    for (const NamedKeyCase& test : cases) {
        ScriptedPc pc;
        pc.host.key(test.key);
        EXPECT_EQ(readAllKeys(), test.codes) << "key number " << static_cast<int>(test.key);
    }
}

TEST(PcKeyboard, KeysWithShiftCtrlAndAltReadAsThePcKeyboardGivesThem)
{
    constexpr host::Modifiers NONE{};
    constexpr host::Modifiers SHIFT{.shift = true};
    constexpr host::Modifiers CTRL{.ctrl = true};
    constexpr host::Modifiers ALT{.alt = true};
    struct Case {
        Key key;
        host::Modifiers modifiers;
        std::vector<int> codes;  // empty: the key gives nothing
    };
    const Case cases[] = {
        // Shift changes only Tab and the function keys.
        {Key::Tab, SHIFT, {0, 0x0F}},
        {Key::Enter, SHIFT, {13}},
        {Key::Backspace, SHIFT, {8}},
        {Key::Left, SHIFT, {0, 0x4B}},
        {Key::F1, SHIFT, {0, 0x54}},
        {Key::F10, SHIFT, {0, 0x5D}},
        // Ctrl: control codes for letters, Enter and Backspace; the cursor block's own codes.
        {Key::A, CTRL, {1}},
        {Key::H, CTRL, {8}},
        {Key::M, CTRL, {13}},
        {Key::Z, CTRL, {26}},
        {Key::Enter, CTRL, {10}},
        {Key::Backspace, CTRL, {127}},
        {Key::Escape, CTRL, {27}},
        {Key::Left, CTRL, {0, 0x73}},
        {Key::Right, CTRL, {0, 0x74}},
        {Key::End, CTRL, {0, 0x75}},
        {Key::PageDown, CTRL, {0, 0x76}},
        {Key::Home, CTRL, {0, 0x77}},
        {Key::PageUp, CTRL, {0, 0x84}},
        {Key::Up, CTRL, {0, 0x8D}},
        {Key::Down, CTRL, {0, 0x91}},
        {Key::Insert, CTRL, {0, 0x92}},
        {Key::Delete, CTRL, {0, 0x93}},
        {Key::Tab, CTRL, {0, 0x94}},
        {Key::F1, CTRL, {0, 0x5E}},
        {Key::Digit2, CTRL, {0, 0x03}},
        {Key::Digit6, CTRL, {0x1E}},
        {Key::Digit1, CTRL, {}},
        // Alt: extended keys, the letters by their place on the keyboard.
        {Key::Q, ALT, {0, 0x10}},
        {Key::P, ALT, {0, 0x19}},
        {Key::A, ALT, {0, 0x1E}},
        {Key::L, ALT, {0, 0x26}},
        {Key::Z, ALT, {0, 0x2C}},
        {Key::M, ALT, {0, 0x32}},
        {Key::Digit1, ALT, {0, 0x78}},
        {Key::Digit9, ALT, {0, 0x80}},
        {Key::Digit0, ALT, {0, 0x81}},
        {Key::F10, ALT, {0, 0x71}},
        {Key::Backspace, ALT, {0, 0x0E}},
        {Key::Home, ALT, {0, 0x97}},
        // Alt before Ctrl before Shift.
        {Key::A, {.ctrl = true, .alt = true}, {0, 0x1E}},
        {Key::A, {.shift = true, .ctrl = true}, {1}},
        {Key::Tab, {.shift = true, .alt = true}, {0, 0xA5}},
        // Letters and digits alone, should a host send them by name.
        {Key::A, NONE, {'a'}},
        {Key::A, SHIFT, {'A'}},
        {Key::Digit7, NONE, {'7'}},
    };
    for (const Case& test : cases) {
        ScriptedPc pc;
        pc.host.key(test.key, test.modifiers).text(U"x");
        std::vector<int> expected = test.codes;
        expected.push_back('x');
        EXPECT_EQ(readAllKeys(), expected)
            << "key number " << static_cast<int>(test.key) << " shift " << test.modifiers.shift << " ctrl "
            << test.modifiers.ctrl << " alt " << test.modifiers.alt;
    }
}

struct TypedCase {
    char32_t character;
    int code;  // -1: not typed at all
};

TEST(PcKeyboard, TypedCharactersReadAsCodePage437)
{
    const TypedCase cases[] = {
        {U'A', 'A'},      {U'z', 'z'},      {U' ', ' '},      {U'~', '~'},      {U'0', '0'},
        {U'Ç', 0x80},     {U'é', 0x82},     {U'Ä', 0x8E},     {U'ÿ', 0x98},     {U'£', 0x9C},
        {U'ƒ', 0x9F},     {U'ñ', 0xA4},     {U'¿', 0xA8},     {U'½', 0xAB},     {U'░', 0xB0},
        {U'│', 0xB3},     {U'─', 0xC4},     {U'╬', 0xCE},     {U'█', 0xDB},     {U'α', 0xE0},
        {U'ß', 0xE1},     {U'β', 0xE1},     {U'π', 0xE3},     {U'µ', 0xE6},     {U'∞', 0xEC},
        {U'±', 0xF1},     {U'°', 0xF8},     {U'·', 0xFA},     {U'²', 0xFD},     {U'■', 0xFE},
        {U'\u00A0', 0xFF},
        // No code page 437 form, or a control: nothing reaches the program.
        // The graphic forms of control codes must not read as Enter or Esc.
        {U'€', -1},       {U'Ā', -1},       {U'😀', -1},      {U'\r', -1},      {U'\x1B', -1},
        {U'\x7F', -1},    {U'♪', -1},       {U'←', -1},       {U'⌂', -1},
    };
    for (const TypedCase& test : cases) {
        ScriptedPc pc;
        pc.host.text(std::u32string(1, test.character) + U"x");
        const std::vector<int> expected = test.code < 0 ? std::vector<int>{'x'} : std::vector<int>{test.code, 'x'};
        EXPECT_EQ(readAllKeys(), expected) << "U+" << std::hex << static_cast<unsigned>(test.character);
    }
}

TEST(PcKeyboard, ExtendedKeyCountsAsWaitingUntilItsScanCodeIsRead)
{
    ScriptedPc pc;
    pc.host.key(Key::Down);
    pc::delay(100);
    ASSERT_TRUE(pc::keyWaiting());
    EXPECT_EQ(pc::readKey(), 0);
    EXPECT_TRUE(pc::keyWaiting());
    EXPECT_EQ(pc::readKey(), 0x50);
    EXPECT_FALSE(pc::keyWaiting());
}

TEST(PcKeyboard, BufferHoldsFifteenKeysAndDropsTheRest)
{
    // The program is busy while seventeen keys are typed: the fifteenth
    // slot takes the extended key whole, the last two are lost.
    ScriptedPc pc;
    pc.host.typePcKeys("abcdefghijklmn").key(Key::Up).typePcKeys("pq");
    const std::vector<int> expected = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
                                       'k', 'l', 'm', 'n', 0,   0x48};
    EXPECT_EQ(readAllKeys(), expected);

    // Once emptied, the buffer takes keys again.
    pc.host.at(pc.host.nowMs() + 5).typePcKeys("r");
    EXPECT_EQ(readAllKeys(), std::vector<int>{'r'});
}

TEST(PcKeyboard, ReadKeyWaitsForTheNextKey)
{
    ScriptedPc pc;
    pc.host.at(700).typePcKeys("k");
    EXPECT_EQ(pc::readKey(), 'k');
    EXPECT_GE(pc.host.nowMs(), 700u);
}

// ---------------------------------------------------------------------------
// Closing the window

TEST(PcQuit, KeysTypedBeforeTheCloseAreReadFirstThenEscapeForever)
{
    ScriptedPc pc;
    pc.host.typePcKeys("ab").closeWindow();
    EXPECT_FALSE(pc::quitRequested());
    EXPECT_EQ(pc::readKey(), 'a');
    EXPECT_EQ(pc::readKey(), 'b');
    EXPECT_EQ(pc::readKey(), 27);  // waits for the close
    EXPECT_TRUE(pc::quitRequested());
    EXPECT_EQ(pc::readKey(), 27);
    // Flushing the keyboard still ends.
    EXPECT_FALSE(pc::keyWaiting());
}

TEST(PcQuit, DelayEndsWhenTheWindowIsClosed)
{
    ScriptedPc pc;
    pc.host.at(500).closeWindow();
    pc::delay(60'000);
    EXPECT_GE(pc.host.nowMs(), 500u);
    EXPECT_LT(pc.host.nowMs(), 600u);

    const std::uint64_t closedAtMs = pc.host.nowMs();
    pc::delay(60'000);
    EXPECT_LT(pc.host.nowMs(), closedAtMs + 5);
}

TEST(PcQuit, EachMachineStartsUnclosedAndTheGuardRestoresThePrevious)
{
    ScriptedPc outer;
    outer.host.closeWindow();
    EXPECT_EQ(pc::readKey(), 27);
    {
        host::ScriptedHost innerHost;
        pc::Machine inner(innerHost);
        pc::ScopedMachine guard(inner);
        EXPECT_FALSE(pc::quitRequested());
        EXPECT_EQ(&pc::machine(), &inner);
    }
    EXPECT_EQ(&pc::machine(), &outer.machine);
    EXPECT_TRUE(pc::quitRequested());
}

TEST(PcMachine, DefaultMachineIsHeadlessAndNeverBlocksOnTime)
{
    // No machine installed: time runs, nothing is typed, there is no mouse.
    const std::uint32_t before = pc::biosTicks();
    pc::delay(1000);
    EXPECT_GE(pc::biosTicks() - before, 18u);
    EXPECT_FALSE(pc::keyWaiting());
    pc::MouseRegisters reset;
    pc::mouseInterrupt(reset);
    EXPECT_EQ(reset.ax, 0);
}

TEST(PcMachine, EachMachineKeepsOneSlotOfEachTypeFromFirstUseUntilItEnds)
{
    struct Count {
        int value = 0;
    };
    struct Other {
        int value = 0;
    };
    struct Watched {
        bool* destroyed = nullptr;
        ~Watched()
        {
            if (destroyed != nullptr) {
                *destroyed = true;
            }
        }
    };
    host::ScriptedHost firstHost;
    pc::Machine first(firstHost);
    bool destroyed = false;
    {
        host::ScriptedHost secondHost;
        pc::Machine second(secondHost);
        first.slot<Count>().value = 3;
        EXPECT_EQ(first.slot<Count>().value, 3) << "the same object on every use";
        EXPECT_EQ(first.slot<Other>().value, 0) << "a slot of its own for each type";
        EXPECT_EQ(second.slot<Count>().value, 0) << "a slot of its own for each machine";
        second.slot<Watched>().destroyed = &destroyed;
    }
    EXPECT_TRUE(destroyed) << "the slot ends with its machine";
    EXPECT_EQ(first.slot<Count>().value, 3);
}

// ---------------------------------------------------------------------------
// Time and sound

TEST(PcTime, TicksCountFromTheMachineAtAboutEighteenASecond)
{
    host::ScriptedHost host;
    host.sleepMs(5000);  // the host's clock was running before the machine
    pc::Machine machine(host);
    pc::ScopedMachine guard(machine);

    EXPECT_EQ(pc::biosTicks(), 0u);
    host.sleepMs(52);  // 54 ms with the polls: still inside the first tick
    EXPECT_EQ(pc::biosTicks(), 0u);
    EXPECT_EQ(pc::biosTicks(), 1u);  // 55 ms
    host.sleepMs(1000 - 56);
    EXPECT_EQ(pc::biosTicks(), 18u);  // one second
    host.sleepMs(3'600'000 - 1001);
    EXPECT_EQ(pc::biosTicks(), 65543u);  // one hour
}

TEST(PcTime, TicksWrapAtThirtyTwoBits)
{
    host::ScriptedHost host;
    pc::Machine machine(host);
    pc::ScopedMachine guard(machine);
    // 2^32 + 5 ticks last from 235902801952 ms to 235902802006 ms.
    std::uint64_t remainingMs = 235'902'801'980 - 1;
    while (remainingMs > 0) {
        const int step = static_cast<int>(std::min<std::uint64_t>(remainingMs, INT_MAX));
        host.sleepMs(step);
        remainingMs -= static_cast<std::uint64_t>(step);
    }
    EXPECT_EQ(pc::biosTicks(), 5u);
}

TEST(PcTime, DelayWaitsAtLeastItsTimeAndKeepsTakingInput)
{
    ScriptedPc pc;
    pc.host.at(120).typePcKeys("z");
    const std::uint64_t startMs = pc.host.nowMs();
    pc::delay(250);
    const std::uint64_t waitedMs = pc.host.nowMs() - startMs;
    EXPECT_GE(waitedMs, 250u);
    EXPECT_LT(waitedMs, 262u);
    EXPECT_GT(pc.host.polls(), 10u) << "the window must stay alive during a delay";
    EXPECT_TRUE(pc::keyWaiting());

    const std::uint64_t beforeZeroMs = pc.host.nowMs();
    pc::delay(0);
    pc::delay(-40);
    EXPECT_LE(pc.host.nowMs() - beforeZeroMs, 2u);
}

// A loop that asks the keyboard and watches the clock, as the caret's blink
// does, lets the host wait between ticks: it sees every tick and every key,
// at a small part of the polls a busy loop would make.
TEST(PcWaiting, AKeyboardLoopWaitsBetweenTicksYetSeesEveryTickAndKey)
{
    ScriptedPc pc;
    pc.host.at(1000).typePcKeys("ab");
    std::vector<std::uint32_t> ticksSeen;
    std::string keys;
    while (pc::biosTicks() < 100) {
        if (ticksSeen.empty() || ticksSeen.back() != pc::biosTicks()) {
            ticksSeen.push_back(pc::biosTicks());
        }
        if (pc::keyWaiting()) {
            keys += static_cast<char>(pc::readKey());
        }
    }
    EXPECT_EQ(keys, "ab");
    ASSERT_EQ(ticksSeen.size(), 100u);
    for (std::uint32_t tick = 0; tick < 100; ++tick) {
        EXPECT_EQ(ticksSeen[tick], tick);
    }
    // 100 ticks are about 5.5 s: a busy loop makes one poll a millisecond.
    EXPECT_LT(pc.host.polls(), 1000u);
    EXPECT_GT(pc.host.waitedMs(), 5000u);
}

// Waiting is only for a program with nothing to do: not while it works
// between polls (a printer driver's Esc check, a mouse read, the clock), not
// while a key or click it has not read yet waits, and not right after
// something happened.
TEST(PcWaiting, NothingWaitsWhileTheProgramWorksOrHasInputToRead)
{
    struct Case {
        const char* what;
        void (*prepare)(ScriptedPc&);
        bool (*ask)();
    };
    const Case cases[] = {
        {"the Esc check between rows", [](ScriptedPc&) {}, [] { return pc::keyWaitingBetweenWork(); }},
        {"the clock", [](ScriptedPc&) {}, [] { return pc::biosTicks() > 1000; }},
        {"a mouse read",
         [](ScriptedPc&) {},
         [] {
             pc::MouseRegisters registers{.ax = 3};
             pc::mouseInterrupt(registers);
             return false;
         }},
        {"a key typed ahead",
         [](ScriptedPc& machine) {
             machine.host.typePcKeys("x");
             pc::delay(50);
         },
         [] { return !pc::keyWaiting(); }},
        {"a click not read yet",
         [](ScriptedPc& machine) {
             machine.host.click(10, 10);
             pc::delay(200);
         },
         [] { return pc::keyWaiting(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPc machine;
        c.prepare(machine);
        const std::uint64_t startMs = machine.host.nowMs();
        for (int i = 0; i < 20; ++i) {
            EXPECT_FALSE(c.ask());
        }
        EXPECT_EQ(machine.host.waitedMs(), 0u);
        EXPECT_EQ(machine.host.nowMs() - startMs, 20u) << "one step of the clock a poll";
    }
}

// A host whose clock moves only when the test moves it, and which types Esc
// on the poll the test chooses; it counts its polls.
class HandClockHost final : public host::Host {
public:
    std::uint64_t clockMs = 0;
    int polls = 0;
    int escAtPoll = 0;  // 0: never

    void poll(host::InputSink& input, VideoAdapter&, const host::CursorOverlay&, int) override
    {
        if (++polls == escAtPoll) {
            input.keyPressed(Key::Escape, {});
        }
    }
    std::uint64_t nowMs() override { return clockMs; }
    void sleepMs(int durationMs) override { clockMs += static_cast<std::uint64_t>(durationMs); }
    void startTone(int, std::uint64_t) override {}
    void stopTone(std::uint64_t) override {}
    void bell() override {}
    bool hasPointer() const override { return false; }
    bool movePointer(int, int) override { return false; }
    bool currentDirectoryOnCdRom() override { return false; }
};

// A printer driver checks for Esc every few rows: the window is asked once a
// millisecond, not on every check, and an Esc it reports is seen at once and
// stays seen until read.
TEST(PcWaiting, TheCheckBetweenWorkAsksTheHostOnceAMillisecond)
{
    HandClockHost hand;
    pc::Machine machine(hand);
    pc::ScopedMachine current(machine);
    hand.escAtPoll = 3;

    for (int check = 0; check < 100; ++check) {
        EXPECT_FALSE(pc::keyWaitingBetweenWork());
    }
    EXPECT_EQ(hand.polls, 1);
    hand.clockMs += 1;
    EXPECT_FALSE(pc::keyWaitingBetweenWork());
    EXPECT_EQ(hand.polls, 2);
    hand.clockMs += 5;
    EXPECT_TRUE(pc::keyWaitingBetweenWork());
    EXPECT_TRUE(pc::keyWaitingBetweenWork()) << "the key waits without another poll";
    EXPECT_EQ(hand.polls, 3);
    EXPECT_EQ(pc::readKey(), 27);
}

TEST(PcSound, SpeakerTonesAndBellReachTheHost)
{
    using Tone = host::ScriptedHost::Tone;
    ScriptedPc pc;
    pc::sound(440);
    pc::delay(100);
    pc::sound(880);  // a new tone replaces the sounding one
    pc::delay(100);
    pc::nosound();
    pc::nosound();  // stopping twice records nothing more
    pc::consoleBell();
    pc::sound(1000);
    pc::sound(0);  // no frequency: silence

    const auto& tones = pc.host.tones();
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_EQ(tones[0].frequencyHz, 440);
    EXPECT_EQ(tones[1].frequencyHz, 880);
    EXPECT_EQ(tones[0].endMs, tones[1].startMs);
    EXPECT_EQ(*tones[0].endMs - tones[0].startMs, 100u);
    EXPECT_EQ(*tones[1].endMs - tones[1].startMs, 100u);
    EXPECT_EQ(tones[2], (Tone{1000, tones[2].startMs, tones[2].startMs}));
    ASSERT_EQ(pc.host.bells().size(), 1u);
    EXPECT_EQ(pc.host.bells()[0], *tones[1].endMs);
}

// Each delay is counted from where the last one ended, not from when it
// returned: time lost around the waits (here the poll each makes) does not add
// up, a run of delays lasts its sum, and the tones stamped between them are
// exactly as long as the delays.
TEST(PcSound, TonesBetweenDelaysLastExactlyTheDelaysHoweverLateEachReturns)
{
    ScriptedPc pc;
    pc.host.sleepMs(1000);  // the program's clock starts from real time
    const std::uint64_t startMs = pc.host.nowMs();
    for (int i = 0; i < 100; ++i) {
        pc::sound(500 + i);
        pc::delay(12);
        pc.host.sleepMs(i % 3);  // the program works a little between tones
    }
    pc::nosound();
    const auto& tones = pc.host.tones();
    ASSERT_EQ(tones.size(), 100u);
    EXPECT_EQ(tones[0].startMs, startMs);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i].startMs, startMs + 12 * i) << "tone " << i;
        EXPECT_EQ(tones[i].endMs, startMs + 12 * (i + 1)) << "tone " << i;
    }
    EXPECT_LE(pc.host.nowMs() - startMs, 1200u + 2) << "the delays caught up with the time lost";

    // Once silent, the program's clock is real time again: a later tone
    // starts when it is made.
    pc.host.sleepMs(500);
    pc::sound(700);
    EXPECT_EQ(pc.host.tones().back().startMs, pc.host.nowMs());
}

TEST(PcSound, ClosingTheWindowSilencesTheSpeakerForGood)
{
    ScriptedPc pc;
    pc.host.at(100).closeWindow();
    for (int i = 0; i < 144; ++i) {
        pc::sound(500 + i);
        pc::delay(12);
    }
    pc::nosound();
    const std::uint64_t closedMs = pc.host.nowMs();
    const auto& tones = pc.host.tones();
    ASSERT_FALSE(tones.empty());
    EXPECT_LT(tones.size(), 10u) << "the tones after the close were played";
    // The close arrives at the first poll after 100 ms, inside a delay that
    // polls every 10 ms; from then on each delay returns after one poll.
    EXPECT_LE(*tones.back().endMs, 111u) << "the speaker fell silent with the window";
    EXPECT_LE(closedMs, 111u + 144u) << "the delays returned at once";
}

// ---------------------------------------------------------------------------
// Video and DOS

TEST(PcVideo, ModeSetClearsThePictureAndShowsOrHidesTheWindow)
{
    ScriptedPc pc;
    EXPECT_EQ(pc::getVideoMode(), VIDEO_MODE_TEXT);
    pc::setVideoMode(VIDEO_MODE_VGA_HIGH);
    EXPECT_EQ(pc::getVideoMode(), VIDEO_MODE_VGA_HIGH);
    EXPECT_EQ(pc.machine.video().mode(), VIDEO_MODE_VGA_HIGH);
    pc.machine.video().frame()[1000] = 9;
    pc::keyWaiting();
    EXPECT_TRUE(pc.host.windowShown());
    EXPECT_EQ(pc.host.presentedPixel(1000 % 640, 1000 / 640), 9);

    pc::setVideoMode(VIDEO_MODE_TEXT);
    EXPECT_EQ(pc.machine.video().frame()[1000], 0);
    pc::keyWaiting();
    EXPECT_FALSE(pc.host.windowShown());
}

TEST(PcDos, VersionDriveAndCdRom)
{
    ScriptedPc pc;
    EXPECT_EQ(pc::dosMajorVersion(), 5);
    EXPECT_EQ(pc::currentDrive(), 2);

    struct Case {
        bool onCdRom;
        int drive;
        bool expected;
    };
    const Case cases[] = {{false, 2, false}, {true, 2, true}, {true, 3, false}, {true, 0, false}};
    for (const Case& test : cases) {
        pc.host.setOnCdRom(test.onCdRom);
        EXPECT_EQ(pc::isCdRomDrive(test.drive), test.expected)
            << "on CD-ROM " << test.onCdRom << ", drive " << test.drive;
    }
}

}  // namespace
