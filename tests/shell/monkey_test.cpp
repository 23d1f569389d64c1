// The whole program on the scripted PC, fed with seeded random input: keys of
// every kind with and without Shift, Ctrl and Alt, pointer moves (half of them
// to the parts of the screens that lead somewhere), presses and releases of
// both buttons, and now and then a closed window, after which a new run starts
// in the same folder and reads the saved settings back. Printing goes to files
// in that folder only.
//
// Between two events the monkey checks what must always hold: the state index
// names a state or none, a saved "printer.cfg" is a whole record, the focus is
// on a field, no field holds more than it takes, a window gives the main
// screen back as it found it, and the screen after the press room or a print
// is the screen a fresh rebuild of the same texts draws.
//
// A failure names its seed and event. TAGSMITH_MONKEY_SEED=n runs that seed
// alone (TAGSMITH_MONKEY_EVENTS=n sets its length), to replay it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "plate/state_table.h"
#include "platform/base/video.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "platform/host/scripted_host.h"
#include "platform/pc/pc.h"
#include "settings/printer_config.h"
#include "shell/main_screen.h"
#include "shell/title_screen.h"
#include "tests/support/scoped_print_palette.h"
#include "tests/support/scoped_printer_config.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_pc.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"
#include "toolkit/text_field.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using Frame = std::vector<std::uint8_t>;

// ---------------------------------------------------------------------------
// Where a crash happened: the seed and event, written out by the handlers
// of a fatal signal and of a sanitizer's report, which can only write what is
// ready.

char crashTrail[128] = "monkey: no event yet\n";

void WriteCrashTrail()
{
    const ssize_t ignored = write(STDERR_FILENO, crashTrail, std::strlen(crashTrail));
    (void)ignored;
}

extern "C" void OnFatalSignal(int signalNumber)
{
    WriteCrashTrail();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void InstallCrashTrail()
{
    signal(SIGABRT, OnFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers report memory faults and undefined behaviour themselves,
    // then end the process through this.
    __sanitizer_set_death_callback(WriteCrashTrail);
#else
    for (const int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        signal(fatal, OnFatalSignal);
    }
#endif
}

// ---------------------------------------------------------------------------
// Places worth pointing at, as rectangles: on the main screen its fields and
// buttons, in the press room its switches, ports, lists, palette, knob and
// Return.

struct Spot {
    int left, top, right, bottom;
};

const std::vector<Spot> MAIN_SCREEN_SPOTS = {
    // The fields, in focus order.
    {242, 24, 254, 28}, {242, 52, 318, 56}, {422, 24, 450, 28}, {422, 52, 442, 56}, {267, 80, 423, 84},
    {267, 108, 423, 112},
    // PRINT, PRINTER SETUP, ABOUT, SHOW PLATE, QUIT.
    {552, 32, 568, 38}, {552, 65, 568, 71}, {62, 32, 78, 38}, {62, 97, 78, 103}, {552, 97, 568, 103},
};
constexpr std::size_t PRINT_SPOT = 6;
constexpr std::size_t SHOW_PLATE_SPOT = 9;

std::vector<Spot> PressRoomSpots()
{
    std::vector<Spot> spots = {
        // The options, the ports, Return, the knob, the palette.
        {72, 102, 90, 108}, {72, 129, 90, 135}, {72, 156, 90, 162}, {202, 102, 220, 108}, {202, 129, 220, 135},
        {402, 202, 420, 208}, {402, 229, 420, 235}, {505, 303, 540, 312}, {555, 179, 568, 191},
        {317, 381, 553, 439},
    };
    for (int row = 0; row < PRINTER_COUNT; ++row) {
        spots.push_back({80, 202 + 15 * row, 110, 206 + 15 * row});  // a printer
    }
    for (int row = 0; row < 4; ++row) {
        spots.push_back({225, 202 + 15 * row, 260, 206 + 15 * row});  // a mode
    }
    return spots;
}

// Printable characters, a few beyond ASCII that code page 437 has, and two it
// has not (which type nothing).
constexpr char32_t ODD_CHARACTERS[] = {U'é', U'ü', U'½', U'░', U'ß', U'€', U'\U0001F600'};

// ---------------------------------------------------------------------------
// The monkey

class Monkey;
Monkey* watching = nullptr;

class Monkey {
public:
    Monkey(std::uint64_t seed, std::size_t events) : seed_(seed), events_(events), random_(seed) {}

    // Runs the program again and again in one folder until every event has
    // been given; returns the first broken rule, or nothing.
    std::optional<std::string> Run()
    {
        ScratchDirectory folder("monkey");
        WritePortsConfig(folder.path());
        watching = this;
        mainScreenWatcher = &MonkeyWatch;
        while (given_ < events_ && !failure_) {
            RunOnce();
        }
        mainScreenWatcher = nullptr;
        watching = nullptr;
        return failure_;
    }

    // What the seed reached: runs, input steps, windows and rebuilds
    // checked, pages sent to a port or saved as a picture.
    struct Reached {
        std::size_t runs = 0;
        std::size_t inputSteps = 0;
        std::size_t windows = 0;
        std::size_t rebuilds = 0;
        std::size_t pages = 0;
        std::set<int> printers;  // those whose pages came out
    };
    const Reached& reached() const { return reached_; }

private:
    static void MonkeyWatch(const MainScreenView& view) { watching->Watch(view); }

    // Every port a file in the folder, so that nothing leaves it.
    static void WritePortsConfig(const std::filesystem::path& folder)
    {
        std::ofstream config(folder / "ports.cfg");
        for (const char* port : {"LPT1:", "LPT2:", "COM1:", "COM2:"}) {
            config << port << " file " << (folder / (std::string(port, 4) + ".out")).string() << "\n";
        }
    }

    // One run of the program, as a fresh process starts it.
    void RunOnce()
    {
        ++reached_.runs;
        ScopedPrinterConfig settings;
        ScopedPrintPalette palette;
        mouse = Mouse{};
        host::ScriptedHost host;
        // The monkey closes the window last of all: a run that polls on long
        // after that is stuck.
        host.setIdlePollLimit(200'000);
        // Now and then a run from a CD-ROM, which ends with the notes, or on
        // a machine without a pointing device.
        host.setOnCdRom(Below(4) == 0);
        const bool pointer = Below(16) != 0;
        host.setHasPointer(pointer);
        // Without one, nothing can choose QUIT: the window closes sooner.
        closeOdds_ = pointer ? 1000 : 200;
        gfx::GraphicsContext graphics;
        gfx::ScopedGraphicsContext useGraphics(graphics);
        if (registerbgidriver(&EGAVGA_driver) < 0 || registerbgifont(&small_font) < 0 ||
            registerbgifont(&triplex_font) < 0) {
            Fail("the display driver or a font cannot be registered");
            return;
        }
        host_ = &host;
        closed_ = false;
        pending_.clear();
        host.setScriptSource([this] { Step(); });
        // Ends with QUIT or the closed window; the next run starts in the same
        // folder.
        firstInputStep_ = true;
        ReadSettingsAtStart();
        RunInWindow(host);
        host_ = nullptr;
        CheckSavedSettings();
        CheckSavedAtTheEnd();
        if (pc::getVideoMode() != VIDEO_MODE_TEXT) {
            Fail("the run ended outside the text mode");
        }
    }

    // Called between events: the checks, then the next event.
    void Step()
    {
        if (closed_) {
            return;
        }
        CheckSettingsRecord();
        CheckSavedSettings();
        if (failure_ || given_ >= events_ || (pending_.empty() && Below(closeOdds_) == 0)) {
            host_->at(host_->nowMs() + 50).closeWindow();
            closed_ = true;
            return;
        }
        ++given_;
        std::snprintf(crashTrail, sizeof crashTrail,
                      "monkey: crashed at seed %llu, event %zu (replay: TAGSMITH_MONKEY_SEED=%llu)\n",
                      static_cast<unsigned long long>(seed_), given_, static_cast<unsigned long long>(seed_));
        host_->at(host_->nowMs() + Gap());
        if (pending_.empty()) {
            ChooseEvent();
        }
        pending_.front()(*host_);
        pending_.erase(pending_.begin());
    }

    std::uint64_t Gap()
    {
        return Below(20) == 0 ? 300 + Below(1500) : Below(60);
    }

    void ChooseEvent()
    {
        const int roll = static_cast<int>(Below(100));
        if (roll < 35) {
            pending_.push_back(AKey());
        } else if (roll < 37) {
            TypeAState();
        } else if (roll < 60) {
            pending_.push_back(APointerMove());
        } else if (roll < 75) {
            // The right button, which leaves the press room, less often.
            const auto buttons = static_cast<unsigned>(Below(6) == 0 ? 2 + Below(2) : Below(2));
            pending_.push_back([buttons](host::ScriptedHost& host) { host.holdButtons(buttons); });
        } else {
            // A click on a place that leads somewhere.
            const unsigned button = Below(8) == 0 ? 2 : 1;
            QueueClick(PointIn(ASpot()), button);
        }
    }

    // A click as three events: the move, the press and the release.
    void QueueClick(std::pair<int, int> point, unsigned button = 1)
    {
        pending_.push_back([point](host::ScriptedHost& host) { host.movePointerTo(point.first, point.second); });
        pending_.push_back([button](host::ScriptedHost& host) { host.holdButtons(button); });
        pending_.push_back([](host::ScriptedHost& host) { host.holdButtons(0); });
    }

    // Random letters seldom name a state, and a plate without one prints
    // nothing: now and then a click on State, a state's abbreviation typed
    // over what it holds, and half the time PRINT or SHOW PLATE after it.
    void TypeAState()
    {
        QueueClick(PointIn(MAIN_SCREEN_SPOTS[0]));
        pending_.push_back([](host::ScriptedHost& host) { host.key(host::Key::End); });
        for (int i = 0; i < 2; ++i) {
            pending_.push_back([](host::ScriptedHost& host) { host.key(host::Key::Backspace); });
        }
        const char* abbreviation = StateTable[Below(StateTable.size())].abbreviation;
        for (const char letter : {abbreviation[0], abbreviation[1]}) {
            const char32_t character = static_cast<char32_t>(letter);
            pending_.push_back(
                [character](host::ScriptedHost& host) { host.text(std::u32string_view(&character, 1)); });
        }
        if (Below(2) == 0) {
            QueueClick(PointIn(MAIN_SCREEN_SPOTS[Below(2) == 0 ? PRINT_SPOT : SHOW_PLATE_SPOT]));
        }
    }

    std::function<void(host::ScriptedHost&)> AKey()
    {
        const int kind = static_cast<int>(Below(10));
        if (kind < 5) {
            const char32_t character =
                Below(10) == 0 ? ODD_CHARACTERS[Below(std::size(ODD_CHARACTERS))] : static_cast<char32_t>(32 + Below(95));
            return [character](host::ScriptedHost& host) { host.text(std::u32string_view(&character, 1)); };
        }
        const auto key = static_cast<host::Key>(Below(static_cast<std::uint64_t>(host::Key::Digit9) + 1));
        host::Modifiers modifiers;
        if (kind >= 8) {
            modifiers = {Below(2) == 0, Below(2) == 0, Below(2) == 0};
        }
        return [key, modifiers](host::ScriptedHost& host) { host.key(key, modifiers); };
    }

    std::function<void(host::ScriptedHost&)> APointerMove()
    {
        int x = 0;
        int y = 0;
        if (Below(2) == 0) {
            std::tie(x, y) = PointIn(ASpot());
        } else {
            // Anywhere, and a little beyond the window.
            x = static_cast<int>(Below(680)) - 20;
            y = static_cast<int>(Below(520)) - 20;
        }
        return [x, y](host::ScriptedHost& host) { host.movePointerTo(x, y); };
    }

    // A place on the screen shown: the press room's cyan, or the main screen.
    const Spot& ASpot()
    {
        const bool pressRoom = pc::machine().video().frame()[5 * VideoAdapter::WIDTH_PX + 5] == CYAN;
        const std::vector<Spot>& spots = pressRoom ? pressRoomSpots_ : MAIN_SCREEN_SPOTS;
        return spots[Below(spots.size())];
    }

    std::pair<int, int> PointIn(const Spot& spot)
    {
        return {spot.left + static_cast<int>(Below(static_cast<std::uint64_t>(spot.right - spot.left + 1))),
                spot.top + static_cast<int>(Below(static_cast<std::uint64_t>(spot.bottom - spot.top + 1)))};
    }

    std::uint64_t Below(std::uint64_t count) { return random_() % count; }

    // --- The checks

    void CheckSettingsRecord()
    {
        const int index = printerConfig.stateIndex;
        if (index != -1 && (index < 0 || index >= STATE_COUNT)) {
            Fail("the state index is " + std::to_string(index));
        }
    }

    void CheckSavedSettings()
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(PRINTER_CONFIG_FILE, error);
        if (!error && size != PRINTER_CONFIG_BYTES) {
            Fail("printer.cfg holds " + std::to_string(size) + " bytes");
        }
    }

    // A run that has shown the press room ends with its settings saved.
    void CheckSavedAtTheEnd()
    {
        if (printerConfig.setupDone == 0) {
            return;
        }
        PrinterConfig expected = printerConfig;
        std::fill(std::begin(expected.driverNumber), std::end(expected.driverNumber), 0);
        PrinterConfig saved;
        if (!LoadPrinterConfig(saved)) {
            Fail("the settings were not saved at the end of the run");
        } else if (std::memcmp(&saved, &expected, sizeof saved) != 0) {
            Fail("the settings saved at the end of the run are not the run's");
        }
    }

    // The main screen starts with the settings the last run saved; the title
    // screen has only put a missing state back to Missouri.
    void CheckReadBack()
    {
        PrinterConfig expected;
        if (!LoadPrinterConfig(expected)) {
            return;
        }
        if (expected.ValidStateIndex() < 0) {
            expected.stateIndex = DEFAULT_STATE_INDEX;
        }
        if (std::memcmp(&printerConfig, &expected, sizeof expected) != 0) {
            Fail("the run did not start with the settings the last one saved");
        }
    }

    void Watch(const MainScreenView& view)
    {
        switch (view.moment) {
        case MainScreenMoment::InputStep:
            ++reached_.inputSteps;
            CheckFields(view);
            if (firstInputStep_) {
                firstInputStep_ = false;
                CheckReadBack();
            }
            break;
        case MainScreenMoment::Covering: covered_ = CurrentFrame(); break;
        case MainScreenMoment::Uncovered:
            if (!covered_) {
                Fail("the screen was given back without being covered");
            } else {
                ++reached_.windows;
                CompareFrames(*covered_, "the screen a window covered");
            }
            covered_.reset();
            break;
        case MainScreenMoment::Rebuilt:
            ++reached_.rebuilds;
            CountPages();
            CompareFrames(FreshRebuild(view.texts), "a fresh rebuild of the same texts");
            covered_.reset();
            break;
        }
    }

    void CheckFields(const MainScreenView& view)
    {
        if (view.focus < 0 || view.focus >= static_cast<int>(view.texts.size())) {
            Fail("the focus is on field " + std::to_string(view.focus));
        }
        for (std::size_t i = 0; i < view.texts.size(); ++i) {
            const std::size_t length = strnlen(view.texts[i], sizeof(TextField::text));
            if (length > static_cast<std::size_t>(PLATE_FIELD_RULES[i].chars)) {
                Fail("field " + std::to_string(i) + " holds " + std::to_string(length) + " characters");
            }
        }
        CheckSettingsRecord();
        if (host_->hasPointer() && mouse.visible == 0) {
            Fail("the main screen waits for input with the mouse cursor hidden");
        }
    }

    // A page printed since the last look has left a file changed.
    void CountPages()
    {
        for (const char* name : {"LPT1.out", "LPT2.out", "COM1.out", "COM2.out", "myfile.pcx"}) {
            std::error_code error;
            const auto written = std::filesystem::last_write_time(name, error);
            if (!error && outputs_[name] != written) {
                outputs_[name] = written;
                ++reached_.pages;
                reached_.printers.insert(printerConfig.ChosenPrinter());
            }
        }
    }

    static Frame CurrentFrame()
    {
        const std::uint8_t* frame = pc::machine().video().frame();
        return Frame(frame, frame + VideoAdapter::WIDTH_PX * VideoAdapter::HEIGHT_PX);
    }

    void CompareFrames(const Frame& expected, const char* what)
    {
        const Frame actual = CurrentFrame();
        for (std::size_t i = 0; i < actual.size(); ++i) {
            if (actual[i] != expected[i]) {
                Fail("the main screen differs from " + std::string(what) + ", first at (" +
                     std::to_string(i % VideoAdapter::WIDTH_PX) + ", " + std::to_string(i / VideoAdapter::WIDTH_PX) +
                     "): " + std::to_string(actual[i]) + " for " + std::to_string(expected[i]));
                return;
            }
        }
    }

    // The main screen rebuilt from these texts on a PC of its own, the
    // program's shared objects put back afterwards.
    static Frame FreshRebuild(const std::array<const char*, 6>& texts)
    {
        const Mouse savedMouse = mouse;
        const PrinterConfig savedConfig = printerConfig;
        Frame frame;
        {
            ScriptedPc fresh;
            EXPECT_GE(registerbgifont(&small_font), 0);
            EXPECT_GE(registerbgifont(&triplex_font), 0);
            // Answers the window of a State text that names no state.
            fresh.host.wait(1000).typePcKeys(" ");
            graphicsScreen.InitGraphics();
            RebuildMainScreen(texts);
            const std::uint8_t* pixels = fresh.machine.video().frame();
            frame.assign(pixels, pixels + VideoAdapter::WIDTH_PX * VideoAdapter::HEIGHT_PX);
        }
        mouse = savedMouse;
        printerConfig = savedConfig;
        return frame;
    }

    void Fail(const std::string& what)
    {
        if (!failure_) {
            failure_ = "seed " + std::to_string(seed_) + ", event " + std::to_string(given_) + " (run " +
                       std::to_string(reached_.runs) + "): " + what + " (replay: TAGSMITH_MONKEY_SEED=" +
                       std::to_string(seed_) + ")";
        }
    }

    const std::uint64_t seed_;
    const std::size_t events_;
    std::mt19937_64 random_;
    const std::vector<Spot> pressRoomSpots_ = PressRoomSpots();

    host::ScriptedHost* host_ = nullptr;
    std::vector<std::function<void(host::ScriptedHost&)>> pending_;
    bool closed_ = false;
    bool firstInputStep_ = false;
    std::uint64_t closeOdds_ = 1000;  // one event in this many closes the window
    std::size_t given_ = 0;
    Reached reached_;
    std::optional<Frame> covered_;
    std::map<std::string, std::filesystem::file_time_type> outputs_;
    std::optional<std::string> failure_;
};

std::optional<std::uint64_t> EnvironmentNumber(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::strtoull(value, nullptr, 10);
}

void RunSeeds(std::uint64_t firstSeed, std::uint64_t seedCount, std::size_t eventsPerSeed)
{
    InstallCrashTrail();
    if (const auto seed = EnvironmentNumber("TAGSMITH_MONKEY_SEED")) {
        firstSeed = *seed;
        seedCount = 1;
        eventsPerSeed = EnvironmentNumber("TAGSMITH_MONKEY_EVENTS").value_or(eventsPerSeed);
    }
    for (std::uint64_t seed = firstSeed; seed < firstSeed + seedCount; ++seed) {
        Monkey monkey(seed, eventsPerSeed);
        if (const auto failure = monkey.Run()) {
            ADD_FAILURE() << *failure;
        }
        const Monkey::Reached& reached = monkey.reached();
        std::string printers;
        for (const int printer : reached.printers) {
            printers += " " + std::to_string(printer);
        }
        std::printf("monkey: seed %llu, %zu events: %zu runs, %zu input steps, %zu windows and %zu rebuilds "
                    "checked, %zu pages from printers%s\n",
                    static_cast<unsigned long long>(seed), eventsPerSeed, reached.runs, reached.inputSteps,
                    reached.windows, reached.rebuilds, reached.pages, printers.c_str());
    }
}

TEST(MonkeyTest, SeededRandomInputThroughEveryScreen)
{
    RunSeeds(1, 4, 2500);
}

// 100 000 events; run by the monkey-long test preset.
TEST(MonkeyLong, AHundredThousandEvents)
{
    RunSeeds(1000, 10, 10'000);
}

}  // namespace
