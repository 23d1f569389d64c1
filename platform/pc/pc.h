// The DOS and BIOS services the program uses, on top of the current host
// (platform/host.h). Everything the application knows of the machine beyond
// the graphics library goes through these functions; they are plain free
// functions, as the program's old services were.
#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>

class VideoAdapter;

namespace host {
class Host;
}

namespace pc {

// ---------------------------------------------------------------------------
// The machine: the PC's own state (key buffer, mouse driver, the user's quit)
// over a host. The functions below work on the current machine. A machine on
// a do-nothing headless host (virtual clock, no input, no pointer) is current
// from the start; main() makes one over the SDL host current, and each test
// makes a fresh one over a scripted host (platform/scripted_host.h).
class Machine {
public:
    // The host must outlive the machine. Reads the host's clock: the tick
    // count starts at 0 here.
    explicit Machine(host::Host& host);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    host::Host& host() const;
    // The machine's VGA adapter: the BIOS video mode and the picture memory
    // the graphics library draws into and the host presents.
    VideoAdapter& video() const;

    // State that the layers above keep for as long as the program runs, such
    // as the text fields' blink timer: one value-initialised T a machine, made
    // on first use and destroyed with the machine, so that a fresh machine
    // (each test's) starts it afresh.
    template <class T>
    T& slot()
    {
        std::shared_ptr<void>& held = slotFor(typeid(T));
        if (!held) {
            held = std::make_shared<T>();
        }
        return *static_cast<T*>(held.get());
    }

    struct State;  // defined in pc.cpp
    State& state() { return *state_; }

private:
    // The holder of slot<T>, empty until first used.
    std::shared_ptr<void>& slotFor(const std::type_info& type);

    std::unique_ptr<State> state_;
};

// The current machine.
Machine& machine();

// Makes a machine current for the lifetime of the guard (main, tests, tools).
class ScopedMachine {
public:
    explicit ScopedMachine(Machine& machine);
    ~ScopedMachine();
    ScopedMachine(const ScopedMachine&) = delete;
    ScopedMachine& operator=(const ScopedMachine&) = delete;

private:
    Machine* previous_;
};

// True once the user has closed the window. From then on readKey answers Esc
// (27) at once whenever no key is waiting, and delay returns at once, so that
// every screen winds down the way Esc leaves it. keyWaiting stays truthful,
// so that flushing the keyboard still ends.
bool quitRequested();

// ---------------------------------------------------------------------------
// Keyboard (BIOS): the PC's key convention. Printable characters come as their
// code page 437 code; Enter 13, Esc 27, Backspace 8, Tab 9; an extended key
// comes as 0 followed by its scan code (Home 47h, End 4Fh, Left 4Bh, Right 4Dh,
// Up 48h, Down 50h, Page Up 49h, Page Down 51h, Insert 52h, Delete 53h, F1 to
// F10 3Bh to 44h). With Shift, Ctrl and Alt the keys give what the PC's
// enhanced keyboard gives: Shift+Tab 0 0Fh; Alt+letter 0 and the letter's
// scan code, Alt+1 to Alt+0 0 78h to 81h; Ctrl+letter the control codes 1 to
// 26, Ctrl+Enter 10, Ctrl+Backspace 127; Ctrl+Left 0 73h, Ctrl+Right 74h,
// Ctrl+End 75h, Ctrl+Page Down 76h, Ctrl+Home 77h, Ctrl+Page Up 84h, Ctrl+Up
// 8Dh, Ctrl+Down 91h; Shift, Ctrl and Alt with F1 to F10 54h, 5Eh and 68h
// on. Both poll the host.

// True when a character is waiting (the first of an extended key's two counts).
// A program that keeps asking while nothing happens is waiting for input, and
// the host may then wait for it rather than spin.
bool keyWaiting();
// keyWaiting for a program that polls between pieces of work, as a printer
// driver does between rows: the host never waits for input, and is polled at
// most once a millisecond of its clock (keys already read from it count at
// once).
bool keyWaitingBetweenWork();
// The next character, waiting for one if none is there.
int readKey();

// ---------------------------------------------------------------------------
// Time and sound

// The BIOS tick count: 1193182 / 65536 ticks a second (about 18.2) since the
// machine was made, from the host's monotonic clock; wraps at 32 bits. Polls
// the host, so that a loop that only watches the ticks keeps the window alive
// and lets the scripted host's clock run.
std::uint32_t biosTicks();
// Waits durationMs milliseconds, polling the host meanwhile; returns early
// once quit was requested. Waits are counted on the program's own clock,
// which each delay moves on by exactly its length: a run of delays lasts as
// long as their sum, whatever time is lost around each.
void delay(int durationMs);
// The PC speaker: a square-wave tone until nosound(). A frequency of 0 or less
// stops the tone. Each change is stamped with the program's clock, so the host
// plays a tone exactly as long as the delays made while it sounded.
void sound(int frequencyHz);
void nosound();
// The bell character written to the console: a short beep.
void consoleBell();

// ---------------------------------------------------------------------------
// Video (BIOS interrupt 10h, functions 0Fh and 00h)

std::uint8_t getVideoMode();
void setVideoMode(std::uint8_t mode);

// ---------------------------------------------------------------------------
// DOS

int dosMajorVersion();
// The current drive, 0 = A:.
int currentDrive();
// The CD-ROM extension's drive check (interrupt 2Fh, AX = 150Bh): true when
// the drive is a CD-ROM drive. Here: the current directory lies on an ISO 9660
// or UDF file system.
bool isCdRomDrive(int drive);

// ---------------------------------------------------------------------------
// The mouse driver (interrupt 33h). On entry ax selects the function; the
// registers come back as the driver leaves them. Functions: 0 reset (ax = FFFFh
// with a pointing device, 0 without), 1 show cursor, 2 hide cursor, 3 read
// (bx buttons: bit 0 left, bit 1 right; cx x; dx y), 4 set position (cx, dx),
// 7 horizontal range (cx min, dx max), 8 vertical range (cx min, dx max),
// 9 graphics cursor (bx hot-spot x, cx hot-spot y, masks: 16 words of screen
// mask then 16 words of cursor mask). Other functions change nothing.
//
// A button press reads as held (function 3) until it has been read once, even
// when it was released before that read. Set position and reset move the real
// pointer only when the host may (platform/host.h); otherwise the cursor
// alone moves, and follows the real pointer again when it next moves.
struct MouseRegisters {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
};
void mouseInterrupt(MouseRegisters& registers, const std::uint16_t* masks = nullptr);

}  // namespace pc
