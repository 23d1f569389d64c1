// Speed of the three pictures a user waits for on the screen, each drawn by
// the program's own code on the scripted PC the screen tests use:
//
//   - the plate DrawPlate draws, with both frame bands, a ten-letter licence,
//     the state's name and motto, the month and the year (target 200 us);
//   - the main screen rebuilt whole, as PRINTER SETUP and a print leave it:
//     the blue background, that plate, the panel, labels, buttons and the
//     fields holding the texts (target 1 ms);
//   - the press room built, door picture loaded from its file (target 2 ms).
//
// The screens poll the mouse while they draw, and the scripted host presents
// the picture at every poll that finds it changed (the window's host at most
// once a display refresh): the counters say how many polls and presented
// frames an operation costs, and those copies of the frame are part of the
// time. Every benchmark checks once that the operation drew what it should,
// and skips with an error instead of reporting the time of a picture gone
// wrong.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "plate/screen_plate.h"
#include "plate/state_table.h"
#include "bench/bench_checks.h"
#include "platform/graphics/graphics.h"
#include "pressroom/press_room.h"
#include "settings/printer_config.h"
#include "shell/main_screen.h"
#include "tests/support/scoped_printer_config.h"
#include "tests/support/scripted_pc.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace {

using benchcheck::expect;
using benchcheck::pixelMismatch;

// The plate every benchmark draws: South Dakota has the longest motto, and
// both frame texts and the licence are as long as their fields take.
constexpr std::array<const char*, 6> PLATE_TEXTS = {"SD", "ABCDEFGHWM", "1996", "JUL", "Visit Sunny Missouri",
                                                    "WELCOME TO MY GARAGE"};

// A fresh PC in graphics mode over a blue screen, as the title screen leaves
// it, with the settings record at its defaults (name and motto printed) for
// the life of the benchmark.
class Screen {
public:
    Screen()
    {
        // A benchmark polls far more often than any script's input lasts.
        pc_.host.setIdlePollLimit(std::numeric_limits<std::uint64_t>::max());
        registerbgifont(&small_font);
        registerbgifont(&triplex_font);
        graphicsScreen.InitGraphics();
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, screenMaxX, screenMaxY);
    }

    int pixel(int x, int y) const { return pc_.machine.video().frame()[y * 640 + x]; }
    int count(int colour, int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                n += pixel(x, y) == colour ? 1 : 0;
            }
        }
        return n;
    }
    host::ScriptedHost& host() { return pc_.host; }

private:
    ScopedPrinterConfig settings_;
    ScriptedPc pc_;
};

// Polls and presented frames per iteration, from the host's totals before and
// after the timed loop.
class HostCounts {
public:
    explicit HostCounts(const host::ScriptedHost& host)
        : host_(host), polls_(host.polls()), frames_(host.framesPresented())
    {
    }
    void report(benchmark::State& state) const
    {
        const auto iterations = static_cast<double>(state.iterations());
        state.counters["polls"] = static_cast<double>(host_.polls() - polls_) / iterations;
        state.counters["frames"] = static_cast<double>(host_.framesPresented() - frames_) / iterations;
    }

private:
    const host::ScriptedHost& host_;
    std::uint64_t polls_;
    std::uint64_t frames_;
};

// The plate's parts in South Dakota's colours: the red body, both frame
// bands' outer corners, and yellow ink in the licence and in the name and
// motto rows.
bool checkPlate(benchmark::State& state, const Screen& screen)
{
    const std::int16_t index = FindState(PLATE_TEXTS[0]);
    const StateEntry& design = PlateDesign(index);
    if (!expect(state, index >= 0 && printerConfig.stateIndex == index, "the plate's state was not looked up")) {
        return false;
    }
    struct Spot {
        const char* what;
        int x, y, colour;
    };
    const Spot spots[] = {
        {"plate body", 30, 300, design.plateColor},
        {"top band's corner", 120, 140, WHITE},
        {"bottom band's corner", 519, 439, DARKGRAY},
    };
    for (const Spot& spot : spots) {
        const int got = screen.pixel(spot.x, spot.y);
        if (!expect(state, got == spot.colour, pixelMismatch(spot.what, spot.x, spot.y, got, spot.colour))) {
            return false;
        }
    }
    const int licenceInk = screen.count(design.textColor, 40, 226, 600, 330);
    const int nameInk = screen.count(design.textColor, 200, 186, 440, 204);
    const int mottoInk = screen.count(design.textColor, 120, 360, 520, 380);
    return expect(state, licenceInk > 10000 && nameInk > 200 && mottoInk > 200,
                  "text ink: licence " + std::to_string(licenceInk) + ", name " + std::to_string(nameInk) +
                      ", motto " + std::to_string(mottoInk) + " pixels");
}

// ---------------------------------------------------------------------------

void BM_ScreenPlate(benchmark::State& state)
{
    Screen screen;
    auto draw = [] {
        DrawPlate(PLATE_TEXTS[0], PLATE_TEXTS[1], PLATE_TEXTS[2], PLATE_TEXTS[3], PLATE_TEXTS[4], PLATE_TEXTS[5]);
    };
    draw();
    if (!checkPlate(state, screen)) {
        return;
    }
    const HostCounts counts(screen.host());
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(screen.pixel(320, 264));
    }
    counts.report(state);
}

void BM_MainScreenRebuild(benchmark::State& state)
{
    Screen screen;
    RebuildMainScreen(PLATE_TEXTS);
    if (!checkPlate(state, screen)) {
        return;
    }
    // The panel's corner, PRINT at rest, and the licence in black in its field.
    const int panel = screen.pixel(150, 10);
    const int print = screen.pixel(530, 23);
    const int fieldInk = screen.count(BLACK, 240, 48, 320, 60);
    if (!expect(state, panel == DARKGRAY && print == WHITE && fieldInk > 40,
                "panel corner " + std::to_string(panel) + ", PRINT's corner " + std::to_string(print) +
                    ", licence field ink " + std::to_string(fieldInk))) {
        return;
    }
    const HostCounts counts(screen.host());
    for (auto _ : state) {
        RebuildMainScreen(PLATE_TEXTS);
        benchmark::DoNotOptimize(screen.pixel(320, 264));
    }
    counts.report(state);
}

// The press room is entered with the window already closed, which it takes
// as Enter at its first look for input: each visit is the room built, then
// left at once (the choices stored, the cursor hidden).
void BM_PressRoomBuilt(benchmark::State& state)
{
    Screen screen;
    mouse.Enable();
    screen.host().closeWindow();
    RunPressRoom();
    // Cyan round the backdrop, and the palette's cells in their colours.
    if (!expect(state, screen.pixel(5, 5) == CYAN, pixelMismatch("screen", 5, 5, screen.pixel(5, 5), CYAN))) {
        return;
    }
    for (int column = 0; column < 16; ++column) {
        const int x = 322 + 15 * column;
        if (!expect(state, screen.pixel(x, 387) == column,
                    pixelMismatch("palette cell", x, 387, screen.pixel(x, 387), column))) {
            return;
        }
    }
    // The door picture differs from the light grey backdrop it is drawn on.
    const int doorArea = 60 * 60;
    const int doorGrey = screen.count(LIGHTGRAY, 500, 125, 559, 184);
    if (!expect(state, doorGrey < doorArea / 2,
                "the door's area is light grey in " + std::to_string(doorGrey) + " of " +
                    std::to_string(doorArea) + " pixels: no door picture (data/door.img beside the benchmark)")) {
        return;
    }
    const HostCounts counts(screen.host());
    for (auto _ : state) {
        RunPressRoom();
        benchmark::DoNotOptimize(screen.pixel(5, 5));
    }
    counts.report(state);
}

BENCHMARK(BM_ScreenPlate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainScreenRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressRoomBuilt)->Unit(benchmark::kMicrosecond);

}  // namespace
