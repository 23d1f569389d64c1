// The press room on the scripted PC: how it is left, what clicks on its
// options, ports, printers, modes and palette store, the door knob's sound,
// the choice a record without a usable printer gets, and a golden picture.
#include "pressroom/press_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"
#include "tests/support/scripted_pc.h"
#include "pressroom/press_choices.h"
#include "settings/printer_config.h"
#include "tests/support/golden.h"
#include "tests/support/picture.h"
#include "tests/support/scoped_print_palette.h"
#include "tests/support/scoped_printer_config.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace {

using namespace std::string_view_literals;

// Pixel coordinates on the 640 by 480 frame that the scripted host reports.
struct Point {
    int x, y;
};

// Points inside the screen's widgets.
constexpr Point LANDSCAPE = {77, 112};
constexpr Point SHADE_FRAMES = {207, 112};
constexpr Point LPT1 = {407, 212};
constexpr Point LPT2 = {407, 239};
constexpr Point RETURN_BUTTON = {530, 310};
constexpr Point KNOB = {560, 185};
constexpr Point NOWHERE = {600, 420};  // on the backdrop, off every widget

// Printer buttons sit 15 pixels apart from y 205, so printer 3 is at (80, 250).
constexpr Point Printer(int index)
{
    return {80, 205 + 15 * index};
}
// Mode buttons use the same row spacing in a column at x 225, so mode 2 is at (225, 235).
constexpr Point Mode(int index)
{
    return {225, 205 + 15 * index};
}
// The middle of a palette cell; rows: plate, plate text, frame, frame text.
constexpr Point Cell(int row, int column)
{
    // Cells are 15 pixels apart, and the column number is the colour that gets picked: Cell(2, 9)
    // is (457, 417), and it sets the frame colour to LIGHTBLUE.
    return {322 + 15 * column, 387 + 15 * row};
}

using ModeFlags = std::array<std::int16_t, MODE_SLOTS>;
using PrinterFlags = std::array<std::int16_t, PRINTER_COUNT>;

// Copies the printer's mode words into an array, so a whole set compares in one EXPECT_EQ and
// prints when it fails.
ModeFlags ModeFlagsOf(int printer)
{
    ModeFlags flags{};
    std::copy(std::begin(printerConfig.modeSelected[printer]), std::end(printerConfig.modeSelected[printer]),
              flags.begin());
    return flags;
}
PrinterFlags PrinterFlagsNow()
{
    PrinterFlags flags{};
    std::copy(std::begin(printerConfig.printerSelected), std::end(printerConfig.printerSelected), flags.begin());
    return flags;
}
// The printer flags that leaving should store when that printer is the chosen one.
PrinterFlags Only(int printer)
{
    PrinterFlags flags{};
    flags[static_cast<std::size_t>(printer)] = 1;
    return flags;
}

// One visit to the press room on a fresh PC, entered as the main screen
// enters it: graphics on, the pointer enabled.
class Room {
public:
    // Passing false gives a PC with no pointing device, as the Enter-only test needs.
    explicit Room(bool pointingDevice = true)
    {
        pc.host.setHasPointer(pointingDevice);
        graphicsScreen.InitGraphics();
        mouse.Enable();
    }

    host::ScriptedHost& script() { return pc.host; }
    // Each action waits 100 ms after the previous scripted event, so clicks and keys happen in the
    // order they are called once the room runs.
    Room& click(Point point)
    {
        pc.host.wait(100).click(point.x, point.y);
        return *this;
    }
    Room& keys(std::string_view codes)
    {
        pc.host.wait(100).typePcKeys(codes);
        return *this;
    }
    Room& enter() { return keys("\r"); }
    // Nothing scripted happens until RunPressRoom plays the script, and run returns only when the
    // room is left.
    void run(const char* doorPicture = DOOR_PICTURE_FILE) { RunPressRoom(doorPicture); }

    // The frame holds one byte per pixel, row by row, 640 to a row: pixel (5, 5) is byte 3205.
    std::uint8_t pixel(int x, int y) const { return pc.machine.video().frame()[y * 640 + x]; }
    std::uint8_t pixel(Point point) const { return pixel(point.x, point.y); }
    // Copies the frame so it can still be compared after another Room has drawn.
    std::vector<std::uint8_t> frame() const
    {
        return {pc.machine.video().frame(), pc.machine.video().frame() + 640 * 480};
    }
    // The bounds are inclusive: 220 to 370 by 200 to 300 covers 151 by 101 pixels.
    int count(int colour, int left, int top, int right, int bottom) const
    {
        const gfxtest::Picture screen = gfxtest::pictureOf(pc.machine.video().frame(), 640, 480);
        return gfxtest::countOf(screen, colour, {left, top, right, bottom});
    }
    // A radio button's dot: dark grey when selected, light grey when not.
    bool dotAt(Point point) const { return pixel(point.x, point.y) == DARKGRAY; }
    // The red tick inside a port's box.
    bool tickAt(Point point) const { return count(RED, point.x - 7, point.y - 12, point.x + 8, point.y + 13) > 0; }

    ScriptedPc pc;

private:
    ScopedPrinterConfig settings_;
    ScopedPrintPalette palette_;
};

TEST(PressRoomTest, EveryWayOutStoresThePrinterAndModeOnScreen)
{
    struct Case {
        const char* what;
        std::function<void(Room&)> leave;
        // The right button leaves only when it is released: held at 1000 ms for 500 ms, it ends
        // the visit no sooner than 1500.
        std::uint64_t notBeforeMs;  // the way out is complete only then
    };
    const Case cases[] = {
        {"Enter", [](Room& room) { room.script().at(1000).typePcKeys("\r"); }, 1000},
        {"a click on Return", [](Room& room) { room.script().at(1000).click(RETURN_BUTTON.x, RETURN_BUTTON.y); }, 1000},
        {"the right button, once released",
         [](Room& room) {
             room.script().at(1000).movePointerTo(LANDSCAPE.x, LANDSCAPE.y).holdButtons(2).wait(500).holdButtons(0);
         },
         1500},
        {"a closed window", [](Room& room) { room.script().at(1000).closeWindow(); }, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Room room;
        // Words past the printer's three modes, which leaving must not touch.
        printerConfig.modeSelected[PRINTER_EPSON_9_PIN][3] = 1;
        printerConfig.modeSelected[PRINTER_EPSON_9_PIN][4] = 1;
        room.click(Printer(PRINTER_EPSON_9_PIN)).click(Mode(2));
        c.leave(room);
        room.run();
        EXPECT_GE(room.pc.host.nowMs(), c.notBeforeMs);
        EXPECT_EQ(PrinterFlagsNow(), Only(PRINTER_EPSON_9_PIN));
        EXPECT_EQ(ModeFlagsOf(PRINTER_EPSON_9_PIN), (ModeFlags{0, 0, 1, 1, 1}));
        // This printer's print colours are {0, 7, 7, 7}, whatever the colour setting.
        EXPECT_EQ(printPalette, (std::array<std::int16_t, 4>{0, 7, 7, 7}));
        EXPECT_EQ(printerConfig.landscape, 1) << "the right button toggles nothing";
        EXPECT_EQ(mouse.visible, 0) << "the cursor is hidden on return";
        EXPECT_EQ(room.pixel(5, 5), CYAN) << "the press room stays on the screen";
    }
}

// The Enter typed before the room is built is discarded, and so are the x and the Enter queued
// with it at 200 and the extended key at 300. The landscape click at 400 then still lands, and the
// Enter at 800 leaves.
TEST(PressRoomTest, KeysOtherThanEnterGoWithEverythingTypedAhead)
{
    Room room;
    // Typed before the room opened: discarded when it has been built.
    room.script().typePcKeys("\r");
    pc::delay(50);
    // A key and an Enter waiting together: the key takes the Enter with it.
    room.script().at(200).typePcKeys("x").at(200).typePcKeys("\r");
    room.script().at(300).typePcKeys("\0H"sv);
    room.script().at(400).click(LANDSCAPE.x, LANDSCAPE.y);
    room.script().at(800).typePcKeys("\r");
    room.run();
    EXPECT_GE(room.pc.host.nowMs(), 800u);
    EXPECT_EQ(printerConfig.landscape, 0) << "the room was still open for the click";
}

TEST(PressRoomTest, OptionsPortAndColoursAreStoredAsClicked)
{
    Room room;
    // Clicking LPT2 must still store 1, even when the record starts on a port that has no button.
    printerConfig.port = 2;  // COM1: has no button
    room.click(LANDSCAPE).click(SHADE_FRAMES).click(LPT2).click(Cell(2, 9));
    // Releasing the right button on the backdrop leaves the room after the four clicks.
    room.script().wait(100).movePointerTo(NOWHERE.x, NOWHERE.y).holdButtons(2).wait(100).holdButtons(0);
    room.run();
    EXPECT_EQ(printerConfig.landscape, 0);
    EXPECT_EQ(printerConfig.shadeFrames, 1);
    EXPECT_EQ(printerConfig.port, 1);
    EXPECT_EQ(printerConfig.frameColor, LIGHTBLUE);
    // The levers' knobs: red at the bottom when off, green at the top when on.
    EXPECT_EQ(room.pixel(70 + 3, 100 + 22), RED);
    EXPECT_EQ(room.pixel(200 + 3, 100 + 3), GREEN);
    EXPECT_TRUE(room.tickAt(LPT2));
    EXPECT_FALSE(room.tickAt(LPT1));
}

TEST(PressRoomTest, AClickOnWhatIsSelectedChangesNothing)
{
    // The picture and the record as a visit with no click leaves them.
    Room untouched;
    // A visit left with Enter alone gives the reference frame and record for the cases below.
    untouched.enter().run();
    const auto expectedFrame = untouched.frame();
    const PrinterConfig expected = printerConfig;

    // The port, printer and mode that a fresh record starts on: clicking each must redraw nothing
    // and store nothing new.
    for (const Point point : {LPT1, Printer(PRINTER_HP_PJ), Mode(1)}) {
        SCOPED_TRACE(::testing::Message() << "click at (" << point.x << ", " << point.y << ")");
        Room room;
        room.click(point).enter().run();
        // memcmp compares every byte of the record, padding included.
        EXPECT_EQ(std::memcmp(&printerConfig, &expected, sizeof expected), 0);
        EXPECT_TRUE(room.frame() == expectedFrame);
        EXPECT_TRUE(room.tickAt(LPT1));
        EXPECT_TRUE(room.dotAt(Printer(PRINTER_HP_PJ)));
        EXPECT_TRUE(room.dotAt(Mode(1)));
    }
}

TEST(PressRoomTest, PcxEmptiesTheModeAreaAndStoresNoMode)
{
    Room room;
    // The PJ mode 3 click is lost, because leaving on PCX writes no mode words for any printer.
    room.click(Mode(3)).click(Printer(PRINTER_PCX)).enter().run();
    EXPECT_EQ(PrinterFlagsNow(), Only(PRINTER_PCX));
    const PrinterConfig defaults;
    EXPECT_EQ(std::memcmp(printerConfig.modeSelected, defaults.modeSelected, sizeof defaults.modeSelected), 0)
        << "every mode word as it was";
    EXPECT_EQ(printerConfig.colorPrinting, 0);
    // The whole inclusive 151 by 101 area is light grey, so no mode button is drawn.
    EXPECT_EQ(room.count(LIGHTGRAY, 220, 200, 370, 300), 151 * 101) << "the mode area is empty";
    EXPECT_TRUE(room.dotAt(Printer(PRINTER_PCX)));
    EXPECT_FALSE(room.dotAt(Printer(PRINTER_HP_PJ)));
}

TEST(PressRoomTest, APrinterShowsTheModeLastChosenForItDuringTheVisit)
{
    Room room;
    // PJ: "180 DPI 8 Color"; then HP LJ2 "75 DPI" (its record says 150 DPI);
    // back to PJ.
    room.click(Mode(3)).click(Printer(PRINTER_HP_LJ2)).click(Mode(0)).click(Printer(PRINTER_HP_PJ));
    room.enter().run();
    EXPECT_TRUE(room.dotAt(Mode(3)));
    EXPECT_FALSE(room.dotAt(Mode(1)));
    EXPECT_FALSE(room.dotAt(Mode(0)));
    EXPECT_EQ(PrinterFlagsNow(), Only(PRINTER_HP_PJ));
    EXPECT_EQ(ModeFlagsOf(PRINTER_HP_PJ), (ModeFlags{0, 0, 0, 1, 0}));
    EXPECT_EQ(ModeFlagsOf(PRINTER_HP_LJ2), (ModeFlags{0, 0, 1, 0, 0})) << "a printer not chosen keeps its record";
}

TEST(PressRoomTest, APaletteClickPicksTheColourUnderThePointer)
{
    // User colours start at 2, 3, 4, 5.
    struct Case {
        const char* what;
        Point point;
        std::array<int, 4> colours;
    } cases[] = {
        {"plate: column 9", Cell(0, 9), {9, 3, 4, 5}},
        {"plate text: column 0", Cell(1, 0), {2, 0, 4, 5}},
        {"frame: column 15, last pixel", {554, 424}, {2, 3, 15, 5}},
        {"frame text: first pixel of column 14", {526, 426}, {2, 3, 4, 14}},
        {"an outline picks black", {330, 402}, {2, 0, 4, 5}},
        {"the rows' shared outline", {400, 395}, {2, 3, 4, 5}},
        {"above row one", {400, 379}, {2, 3, 4, 5}},
        {"on row one's top outline", {400, 380}, {2, 3, 4, 5}},
        {"below row four", {400, 441}, {2, 3, 4, 5}},
        {"left of the pick span", {315, 387}, {2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Room room;
        room.click(c.point).enter().run();
        const std::array<int, 4> colours = {printerConfig.plateColor, printerConfig.plateTextColor,
                                            printerConfig.frameColor, printerConfig.frameTextColor};
        EXPECT_EQ(colours, c.colours);
        for (int row = 0; row < 4; ++row) {
            // The swatch's inside and its black outline.
            EXPECT_EQ(room.pixel(192, 387 + 15 * row), c.colours[static_cast<std::size_t>(row)]) << "row " << row;
            EXPECT_EQ(room.pixel(185, 387 + 15 * row), BLACK);
        }
    }
}

TEST(PressRoomTest, BothButtonsTogetherDoNothing)
{
    Room room;
    // Holding both buttons counts as neither: the landscape lever stays on, and nothing leaves
    // until the Enter at 700.
    room.script().at(200).movePointerTo(LANDSCAPE.x, LANDSCAPE.y).holdButtons(3).wait(300).holdButtons(0);
    room.script().at(700).typePcKeys("\r");
    room.run();
    EXPECT_GE(room.pc.host.nowMs(), 700u) << "the right button did not count";
    EXPECT_EQ(printerConfig.landscape, 1) << "the left button did not count";
}

TEST(PressRoomTest, WithoutAPointingDeviceEnterStillStoresAndRecomputes)
{
    Room room(false);
    printerConfig.stateIndex = 25;  // Missouri: red plate, yellow text
    std::fill(std::begin(printerConfig.printerSelected), std::end(printerConfig.printerSelected), 0);
    printerConfig.printerSelected[PRINTER_HP_DJ500C] = 1;
    // Two modes flagged: the first one shown is the one stored.
    const std::int16_t flags[MODE_SLOTS] = {1, 0, 1, 0, 0};
    std::copy(std::begin(flags), std::end(flags), std::begin(printerConfig.modeSelected[PRINTER_HP_DJ500C]));
    printerConfig.colorPrinting = 0;
    const PrinterConfig before = printerConfig;

    // With no pointer the landscape click has no effect. Enter still stores the first flagged
    // DJ500C mode and sets colour printing, and Missouri's red plate with yellow text gives print
    // colours {6, 4, 4, 6}.
    room.click(LANDSCAPE).enter().run();
    EXPECT_EQ(printerConfig.landscape, before.landscape);
    EXPECT_EQ(PrinterFlagsNow(), Only(PRINTER_HP_DJ500C));
    EXPECT_EQ(ModeFlagsOf(PRINTER_HP_DJ500C), (ModeFlags{1, 0, 0, 0, 0}));
    EXPECT_EQ(printerConfig.colorPrinting, 1);
    EXPECT_EQ(printPalette, (std::array<std::int16_t, 4>{6, 4, 4, 6}));
}

TEST(PressRoomTest, ARecordWithoutAUsableChoiceShowsAndStoresHpPj)
{
    struct Case {
        const char* what;
        PrinterFlags printers;
        // Every other printer's mode words are cleared first, so only this one has any flags.
        int modePrinter;  // the one printer given mode flags below
        ModeFlags modes;
        int storedPrinter, storedMode;
    } cases[] = {
        {"no printer flag", {}, 3, {0, 0, 0, 1, 0}, PRINTER_HP_PJ, 1},
        {"HP LJ2 with only the fifth mode word", Only(0), 0, {0, 0, 0, 0, 1}, PRINTER_HP_PJ, 1},
        {"Postscript with only a mode it lacks", Only(4), 4, {0, 0, 1, 0, 0}, PRINTER_HP_PJ, 1},
        {"PCX needs no mode", Only(7), 7, {}, PRINTER_PCX, -1},
        {"two printers: the first wins", {0, 1, 0, 0, 0, 1, 0, 0}, 1, {0, 0, 0, 1, 0}, PRINTER_HP_DJ500, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Room room;
        std::copy(c.printers.begin(), c.printers.end(), std::begin(printerConfig.printerSelected));
        for (auto& flags : printerConfig.modeSelected) {
            std::fill(std::begin(flags), std::end(flags), 0);
        }
        std::copy(c.modes.begin(), c.modes.end(), std::begin(printerConfig.modeSelected[c.modePrinter]));
        room.enter().run();
        EXPECT_EQ(PrinterFlagsNow(), Only(c.storedPrinter));
        EXPECT_TRUE(room.dotAt(Printer(c.storedPrinter)));
        if (c.storedMode >= 0) {
            EXPECT_EQ(ModeFlagsOf(c.storedPrinter)[static_cast<std::size_t>(c.storedMode)], 1);
            EXPECT_TRUE(room.dotAt(Mode(c.storedMode)));
        }
    }
}

TEST(PressRoomTest, TheDoorKnobSoundsWithOrWithoutTheDoorPicture)
{
    for (const char* door : {DOOR_PICTURE_FILE, "no-such-door.img"}) {
        SCOPED_TRACE(door);
        Room room;
        // Enter comes 2000 ms after the knob click, later than the 1728 ms sound, so no tone is
        // cut short.
        room.click(KNOB).script().wait(2000).typePcKeys("\r");
        room.run(door);
        const auto& tones = room.pc.host.tones();
        ASSERT_EQ(tones.size(), 144u);
        for (std::size_t i = 0; i < tones.size(); ++i) {
            // 72 rising tones run from 500 Hz in 7 Hz steps up to 997, then 72 falling ones from
            // 1000 down to 503: 144 tones of 12 ms make 1728 ms.
            const int expectedHz = i < 72 ? 500 + 7 * static_cast<int>(i) : 1000 - 7 * static_cast<int>(i - 72);
            EXPECT_EQ(tones[i].frequencyHz, expectedHz) << "tone " << i;
            ASSERT_TRUE(tones[i].endMs.has_value()) << "tone " << i << " was silenced";
            // 576 samples at 48 kHz, each tone following the last at once.
            EXPECT_EQ(*tones[i].endMs - tones[i].startMs, 12u) << "tone " << i;
            if (i > 0) {
                EXPECT_EQ(tones[i].startMs, *tones[i - 1].endMs) << "tone " << i;
            }
        }
        EXPECT_EQ(*tones[143].endMs - tones[0].startMs, 1728u);
        EXPECT_EQ(tones[71].frequencyHz, 997);
        EXPECT_EQ(tones[143].frequencyHz, 503);
        // The sign is there either way.
        EXPECT_GT(room.count(WHITE, 505, 135, 555, 165), 20) << "Press Setup Room";
        EXPECT_GT(room.count(LIGHTRED, 505, 195, 560, 215), 20) << "Do Not Enter!";
    }
}

TEST(PressRoomTest, HitAreasOfTheWidestOptionAndOfPcx)
{
    struct Case {
        Point point;
        bool toggles;  // Use User Defined Colors
        bool choosesPcx;
    } cases[] = {
        {{200, 127}, true, false},  {{409, 152}, true, false},  {{410, 140}, false, false}, {{300, 153}, false, false},
        {{199, 140}, false, false}, {{300, 126}, false, false}, {{75, 305}, false, true},   {{124, 315}, false, true},
        {{125, 310}, false, false}, {{100, 316}, false, false}, {{74, 310}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
        Room room;
        room.click(c.point).enter().run();
        EXPECT_EQ(printerConfig.useUserDefinedColors, c.toggles ? 1 : 0);
        EXPECT_EQ(printerConfig.printerSelected[PRINTER_PCX], c.choosesPcx ? 1 : 0);
    }
}

TEST(PressRoomTest, GoldenPressRoom)
{
    Room room;
    room.enter().run();
    // Compares the whole 640 by 480 frame after a visit left with Enter alone.
    EXPECT_TRUE(MatchesGolden("press_room", room.pc.machine.video().frame(), 640, 480));
}

}  // namespace
