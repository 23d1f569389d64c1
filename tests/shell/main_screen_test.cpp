// The main screen on the scripted PC: the focus moving between the six fields
// by key, by a resting pointer and by a click; the buttons; the way out; and a
// whole session against a golden picture. What the fields hold is read back
// from the plate that SHOW PLATE (or Enter in the last field) draws.
#include "shell/main_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "plate/state_table.h"
#include "platform/graphics/graphics.h"
#include "platform/printers/printer_driver.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_pc.h"
#include "settings/printer_config.h"
#include "tests/support/golden.h"
#include "tests/support/picture.h"
#include "tests/support/scoped_printer_config.h"
#include "tests/support/scoped_printer_drivers.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace {

using namespace std::string_view_literals;

// A state index no script below types, so a plate drawn shows as a change.
constexpr std::int16_t NO_PLATE_YET = 3;

// Points on the main screen's parts.
struct Point {
    int x, y;
};
constexpr Point QUIT_BUTTON = {560, 100};
constexpr Point SHOW_PLATE_BUTTON = {70, 100};
constexpr Point ABOUT_BUTTON = {70, 35};
constexpr Point PRINT_BUTTON = {560, 35};
constexpr Point PRINTER_SETUP_BUTTON = {560, 68};
constexpr Point YEAR_FIELD = {430, 26};
constexpr Point MONTH_FIELD = {430, 54};
constexpr Point OFF_EVERYTHING = {300, 100};  // inside the panel, on no field

constexpr auto UP = "\0H"sv;
constexpr auto DOWN = "\0P"sv;

int stateIndexOf(const char* abbreviation)
{
    for (std::size_t i = 0; i < StateTable.size(); ++i) {
        if (std::strcmp(StateTable[i].abbreviation, abbreviation) == 0) {
            return static_cast<int>(i);
        }
    }
    return -2;
}

// One run of the main screen on a fresh PC, over a blue screen, as the title
// screen leaves it.
class Session {
public:
    // The press room saves the settings file when it is left: in a folder of
    // the session's own.
    ScratchDirectory folder{"main-screen"};

    explicit Session(bool pointingDevice = true)
    {
        pc.host.setHasPointer(pointingDevice);
        EXPECT_GE(registerbgifont(&small_font), 0);
        EXPECT_GE(registerbgifont(&triplex_font), 0);
        printerConfig.stateIndex = NO_PLATE_YET;
        graphicsScreen.InitGraphics();
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, screenMaxX, screenMaxY);
    }

    host::ScriptedHost& script() { return pc.host; }
    Session& keys(std::string_view codes)
    {
        pc.host.wait(100).typePcKeys(codes);
        return *this;
    }
    Session& click(Point point)
    {
        pc.host.wait(100).click(point.x, point.y);
        return *this;
    }
    Session& quit() { return click(QUIT_BUTTON); }

    // Runs the screen to its end, then lets the last picture be presented.
    void run()
    {
        RunMainScreen();
        pc::keyWaiting();
    }

    std::uint8_t pixel(int x, int y) const { return pc.machine.video().frame()[y * 640 + x]; }
    int count(int colour, int left, int top, int right, int bottom) const
    {
        const gfxtest::Picture screen = gfxtest::pictureOf(pc.machine.video().frame(), 640, 480);
        return gfxtest::countOf(screen, colour, {left, top, right, bottom});
    }
    // The frame bands' outer corners (white top-left, dark grey bottom-right).
    bool topBand() const { return pixel(120, 140) == WHITE; }
    bool bottomBand() const { return pixel(519, 439) == DARKGRAY; }
    // Missouri's texts are yellow on red: the month at the top left, the year
    // at the top right, the licence across the middle.
    int monthInk() const { return count(YELLOW, 45, 185, 130, 203); }
    int yearInk() const { return count(YELLOW, 530, 185, 594, 203); }
    int licenceInk() const { return count(YELLOW, 100, 230, 540, 340); }

    ScriptedPc pc;

private:
    ScopedPrinterConfig settings_;
};

TEST(MainScreenTest, KeysMoveTheFocusAroundTheFields)
{
    struct Case {
        const char* what;
        std::string keys;
        int stateIndex;  // after the plate is drawn
        bool top, bottom;
    };
    const std::string up(UP), down(DOWN);
    const Case cases[] = {
        {"Up in State goes to Bot. Frame, Enter there draws the plate", up + "abc\r", -1, false, true},
        {"Down in Bot. Frame goes to State", up + down + "mo" + up + "\r", stateIndexOf("MO"), false, false},
        {"Enter and Down go on, Up goes back", "mo\r" + down + "\r\r" + up + down + "top\rbot\r", stateIndexOf("MO"),
         true, true},
        {"Esc changes nothing", "\x1bmo" + up + "\r", stateIndexOf("MO"), false, false},
        {"a field keeps its text across moves",
         "ks" + up + "x" + down +
             "\x08\x08"
             "ca" +
             up + "\r",
         stateIndexOf("CA"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session session;
        session.keys(c.keys).quit().run();
        EXPECT_EQ(printerConfig.stateIndex, c.stateIndex);
        EXPECT_EQ(session.topBand(), c.top);
        EXPECT_EQ(session.bottomBand(), c.bottom);
    }
}

TEST(MainScreenTest, ARestingPointerOverAFieldTakesTheFocusFromTheKeys)
{
    Session session;
    // Enter in State would go to License; the pointer over Month wins, and is
    // then put back out of the way, so the keys after it go where they say.
    session.script().wait(100).movePointerTo(MONTH_FIELD.x, MONTH_FIELD.y);
    session.keys("mo\rsep").keys(std::string(UP) + std::string(UP) + std::string(UP) + std::string(UP) + "\r");
    session.quit().run();
    EXPECT_EQ(printerConfig.stateIndex, stateIndexOf("MO"));
    EXPECT_GT(session.monthInk(), 20) << "SEP went into Month";
    EXPECT_EQ(session.licenceInk(), 0) << "nothing went into License";
}

TEST(MainScreenTest, AClickOnAFieldFocusesItAndPutsThePointerBack)
{
    Session session;
    session.keys("mo").click(YEAR_FIELD);
    // Had the pointer stayed on Year, it would hold the focus there and Enter in
    // Bot. Frame would never come.
    session.keys("93" + std::string(UP) + std::string(UP) + std::string(UP) + "\r");
    session.quit().run();
    EXPECT_EQ(printerConfig.stateIndex, stateIndexOf("MO"));
    EXPECT_GT(session.yearInk(), 20) << "93 went into Year";
    EXPECT_EQ(session.licenceInk(), 0);
    const auto& warps = session.pc.host.pointerWarps();
    EXPECT_NE(std::find(warps.begin(), warps.end(), host::ScriptedHost::Point{450, 90}), warps.end());
}

TEST(MainScreenTest, AboutShowsItsBoxAndKeepsTheFocus)
{
    Session session;
    session.pc.host.setKeepAllFrames(true);
    session.keys(UP).click(ABOUT_BUTTON).keys(" ").keys("abc\r").quit().run();
    const auto& frames = session.pc.host.allFrames();
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const auto& frame) {
        return frame.size() == 640u * 480u && frame[110 * 640 + 200] == RED;
    })) << "the about box's title bar";
    EXPECT_EQ(printerConfig.stateIndex, -1) << "Enter came in Bot. Frame";
    EXPECT_TRUE(session.bottomBand());
    EXPECT_NE(session.pixel(200, 110), RED) << "the box is gone";
}

TEST(MainScreenTest, ShowPlateDrawsTheFieldsAndGivesTheFocusToState)
{
    Session session;
    session.keys("mo\r").click(SHOW_PLATE_BUTTON).keys("\x08\x08ks").click(SHOW_PLATE_BUTTON).quit().run();
    EXPECT_EQ(printerConfig.stateIndex, stateIndexOf("KS"));
}

TEST(MainScreenTest, PrintAndPrinterSetupGiveTheFocusToState)
{
    for (const Point button : {PRINT_BUTTON, PRINTER_SETUP_BUTTON}) {
        SCOPED_TRACE(button.y == PRINT_BUTTON.y ? "PRINT" : "PRINTER SETUP");
        // Without its driver the default printer (HP PJ) cannot be reached,
        // so the run prints nothing.
        const ScopedMissingPrinterDriver missing("HPPJ");
        Session session;
        // Enter leaves the press room that both open in a run without a setup;
        // PRINT then finds no driver for the default printer and says so until
        // a key is pressed.
        session.keys(UP).click(button).keys("\r");
        if (button.y == PRINT_BUTTON.y) {
            session.keys(" ");
        }
        session.keys("mo" + std::string(UP) + "\r").quit().run();
        EXPECT_EQ(printerConfig.stateIndex, stateIndexOf("MO"));
    }
}

// A frame of the press room: its cyan screen.
bool PressRoomShown(const host::ScriptedHost& host)
{
    const auto& frames = host.allFrames();
    return std::any_of(frames.begin(), frames.end(),
                       [](const auto& frame) { return frame.size() == 640u * 480u && frame[5 * 640 + 5] == CYAN; });
}

TEST(MainScreenTest, PrinterSetupOpensThePressRoomAndRebuildsTheScreen)
{
    Session session;
    session.pc.host.setKeepAllFrames(true);
    // In the press room: PCX, then Enter.
    session.keys("mo").click(PRINTER_SETUP_BUTTON).click({80, 310}).keys("\r").quit().run();
    EXPECT_TRUE(PressRoomShown(session.pc.host));
    EXPECT_EQ(printerConfig.setupDone, 1);
    EXPECT_EQ(printerConfig.printerSelected[PRINTER_PCX], 1) << "the press room's choice was stored";
    // Rebuilt: blue where the press room was cyan, the plate from the fields,
    // the panel over it.
    EXPECT_EQ(printerConfig.stateIndex, stateIndexOf("MO"));
    EXPECT_EQ(session.pixel(5, 5), BLUE);
    EXPECT_EQ(session.pixel(300, 215), RED) << "Missouri's plate body";
    EXPECT_EQ(session.pixel(150, 10), DARKGRAY) << "the panel";
    EXPECT_EQ(session.pixel(530, 23), WHITE) << "PRINT at rest";

    // Saved when the press room was left: the screen itself never saves at
    // its end (the program does, after it).
    PrinterConfig saved;
    ASSERT_TRUE(LoadPrinterConfig(saved)) << "no settings file after the press room";
    EXPECT_EQ(saved.setupDone, 1);
    EXPECT_EQ(saved.printerSelected[PRINTER_PCX], 1);
}

// The rebuild on its own must draw what a session leaves after PRINTER SETUP
// with the same texts typed: the benchmarks time it in place of a session.
TEST(MainScreenTest, TheRebuildOnItsOwnDrawsWhatPrinterSetupLeaves)
{
    gfxtest::Picture afterSetup;
    {
        Session session;
        session.keys("sd\rrushmore42\r1996\rjul\rVisit Sunny Missouri\rWelcome")
            .click(PRINTER_SETUP_BUTTON)
            .keys("\r")
            .quit()
            .run();
        ASSERT_EQ(printerConfig.stateIndex, stateIndexOf("SD"));
        afterSetup = gfxtest::pictureOf(session.pc.machine.video().frame(), 640, 480);
    }
    Session session;
    RebuildMainScreen({"SD", "RUSHMORE42", "1996", "JUL", "Visit Sunny Missouri", "Welcome"});
    EXPECT_EQ(printerConfig.stateIndex, stateIndexOf("SD"));
    EXPECT_TRUE(gfxtest::samePicture(gfxtest::pictureOf(session.pc.machine.video().frame(), 640, 480), afterSetup));
}

TEST(MainScreenTest, OnlyThePrintOfARunWithoutASetupOpensThePressRoom)
{
    for (const int setupDone : {0, 1}) {
        SCOPED_TRACE(setupDone == 0 ? "no setup yet" : "set up before");
        Session session;
        session.pc.host.setKeepAllFrames(true);
        printerConfig.setupDone = static_cast<std::int16_t>(setupDone);
        // Enter leaves the press room; the default printer's driver is taken
        // away here, so the printing window says so until a key (the space, or the Enter
        // when there was no press room) is pressed.
        const ScopedMissingPrinterDriver missing("HPPJ");  // no page is printed into the build folder
        session.keys("mo").click(PRINT_BUTTON).keys("\r").keys(" ");
        // The rebuilt screen puts the pointer back at (450, 90): QUIT is clicked
        // once that is done.
        session.pc.host.wait(1000);
        session.quit().run();
        EXPECT_EQ(PressRoomShown(session.pc.host), setupDone == 0);
        EXPECT_EQ(printerConfig.setupDone, 1);
        const auto& frames = session.pc.host.allFrames();
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const auto& frame) {
            return frame.size() == 640u * 480u && frame[110 * 640 + 300] == RED;
        })) << "the printing window's title bar";
        EXPECT_EQ(printerConfig.stateIndex, stateIndexOf("MO")) << "the screen is rebuilt with the plate";
        EXPECT_EQ(session.pixel(5, 5), BLUE);
        EXPECT_EQ(session.pixel(150, 10), DARKGRAY);
    }
}

TEST(MainScreenTest, APrintRefusedForItsStateAfterThePressRoomRebuildsTheScreen)
{
    Session session;
    session.pc.host.setKeepAllFrames(true);
    // The first PRINT of the run opens the press room (Enter leaves it); the
    // State text names no state, so the job shows its window (a space
    // dismisses it) and prints nothing.
    session.keys("zz").click(PRINT_BUTTON).keys("\r").keys(" ");
    // The rebuilt screen puts the pointer back at (450, 90): QUIT is clicked
    // once that is done.
    session.pc.host.wait(1000);
    session.quit().run();

    const auto& frames = session.pc.host.allFrames();
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const auto& frame) {
        return frame.size() == 640u * 480u && frame[5 * 640 + 5] == CYAN && frame[110 * 640 + 300] == RED;
    })) << "the invalid-state window over the press room";
    EXPECT_EQ(printerConfig.setupDone, 1);
    EXPECT_EQ(printerConfig.stateIndex, NO_PLATE_YET) << "no plate was drawn";
    // The main screen, not the press room: blue where the press room was cyan,
    // the panel and PRINT at rest; the plate area blue, as no state is named.
    EXPECT_EQ(session.pixel(5, 5), BLUE);
    EXPECT_EQ(session.pixel(150, 10), DARKGRAY) << "the panel";
    EXPECT_EQ(session.pixel(530, 23), WHITE) << "PRINT at rest";
    EXPECT_GT(session.count(WHITE, 170, 21, 217, 28), 20) << "State:";
    EXPECT_EQ(session.count(BLUE, 15, 175, 624, 441), 610 * 267) << "the plate area";
}

TEST(MainScreenTest, AButtonIsChosenOnlyByAReleaseOverIt)
{
    struct Case {
        const char* what;
        bool comesBack;
    } cases[] = {{"dragged off and released elsewhere", false}, {"dragged off and back", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session session;
        host::ScriptedHost& script = session.keys("mo").script();
        script.wait(100).movePointerTo(SHOW_PLATE_BUTTON.x, SHOW_PLATE_BUTTON.y).holdButtons(1);
        script.wait(100).movePointerTo(OFF_EVERYTHING.x, OFF_EVERYTHING.y);
        if (c.comesBack) {
            script.wait(100).movePointerTo(SHOW_PLATE_BUTTON.x, SHOW_PLATE_BUTTON.y);
        }
        script.wait(100).holdButtons(0);
        session.quit().run();
        EXPECT_EQ(printerConfig.stateIndex, c.comesBack ? stateIndexOf("MO") : NO_PLATE_YET);
    }
}

TEST(MainScreenTest, QuitLeavesThePictureAndKeepsThePointerInTheTopStrip)
{
    Session session;
    session.quit().run();
    EXPECT_EQ(printerConfig.stateIndex, NO_PLATE_YET) << "QUIT draws no plate";
    EXPECT_EQ(printerConfig.setupDone, 0);
    EXPECT_EQ(videomodeguard(), VIDEO_MODE_HELD) << "the screen stays while printing changes drivers";

    // The sunken panel, and the labels in white at their points.
    EXPECT_EQ(session.pixel(150, 10), DARKGRAY);
    EXPECT_EQ(session.pixel(489, 125), WHITE);
    EXPECT_GT(session.count(WHITE, 170, 21, 217, 28), 20) << "State:";
    EXPECT_GT(session.count(WHITE, 170, 100, 257, 107), 30) << "Bot. Frame:";

    // The buttons at rest, sized by their captions in the small font at size
    // 5: the dark bottom-right corner is the last pixel of each.
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    struct Button {
        const char* caption;
        int x, y;
    } buttons[] = {{" PRINT ", 530, 23},
                   {" PRINTER SETUP ", 500, 55},
                   {" ABOUT ", 40, 22},
                   {" SHOW PLATE ", 21, 88},
                   {" QUIT ", 535, 87}};
    const int height = textheight("H") + 12;
    for (const Button& button : buttons) {
        const int width = textwidth(button.caption) + 10;
        SCOPED_TRACE(button.caption);
        EXPECT_EQ(session.pixel(button.x, button.y), WHITE);
        EXPECT_EQ(session.pixel(button.x + width - 1, button.y + height - 1), DARKGRAY);
        EXPECT_NE(session.pixel(button.x + width, button.y + height - 1), DARKGRAY);
        EXPECT_NE(session.pixel(button.x + width - 1, button.y + height), DARKGRAY);
    }

    // The script's clock is past the QUIT click here: pc::delay lets the
    // moves arrive.
    session.script().wait(100).movePointerTo(300, 400);
    pc::delay(200);
    EXPECT_EQ(mouse.GetX(), 300);
    EXPECT_EQ(mouse.GetY(), 120) << "the pointer stays in the top strip";
    session.script().wait(100).movePointerTo(639, 0);
    pc::delay(200);
    EXPECT_EQ(mouse.GetX(), 639);
    EXPECT_EQ(mouse.GetY(), 0);
}

TEST(MainScreenTest, ClosingTheWindowEndsTheScreen)
{
    struct Case {
        const char* what;
        bool holdingPrint;
    } cases[] = {{"while PRINT is held", true}, {"while a field is edited", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session session;
        session.keys("mo");
        if (c.holdingPrint) {
            session.script().wait(100).movePointerTo(PRINT_BUTTON.x, PRINT_BUTTON.y).holdButtons(1);
        }
        session.script().wait(100).closeWindow();
        session.run();
        EXPECT_TRUE(pc::quitRequested());
        EXPECT_EQ(printerConfig.stateIndex, NO_PLATE_YET);
        EXPECT_EQ(session.pixel(530, 23), WHITE) << "PRINT is at rest";
    }
}

// Without a pointing device the keys still go from field to field and Enter
// in the last one shows the plate: the focus never goes where the pointer
// that is not there would be.
TEST(MainScreenTest, WithoutAPointingDeviceTheKeysFillTheFieldsAndShowThePlate)
{
    Session session(false);
    session.keys("mo\rABC 123\r93\rSEP\r\r\r");
    session.script().wait(300).closeWindow();
    session.run();
    EXPECT_TRUE(pc::quitRequested());
    EXPECT_EQ(printerConfig.stateIndex, stateIndexOf("MO")) << "no plate was shown";
    EXPECT_GT(session.licenceInk(), 0);
    EXPECT_GT(session.monthInk(), 0);
    EXPECT_GT(session.yearInk(), 0);
}

TEST(MainScreenTest, GoldenSession)
{
    Session session;
    session.keys("mo\rshow me\r93\rsep\rTagsmith\rShow-Me State\r").quit().run();
    EXPECT_EQ(printerConfig.stateIndex, stateIndexOf("MO"));
    EXPECT_TRUE(MatchesGolden("main_screen_session", session.pc.machine.video().frame(), 640, 480));
}

}  // namespace
