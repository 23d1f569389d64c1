// Opening and closing devices: the driver table, initgraph's errors, printer
// pages, the video-mode guard, defaults and the no-device state.
#include "tests/support/graphics_test.h"
#include "tests/support/graphics_settings.h"

namespace gfxtest {
namespace {

using DeviceTest = GraphicsTest;

// Every drawing operation, each drawing something visible in the middle of the
// screen when a device is open.
struct NamedOperation {
    // Captureless lambdas can still use image because it is a static local, so the buffer stays
    // alive after putimage returns.
    const char* name;
    std::function<void()> run;
};

std::vector<NamedOperation> drawingOperations()
{
    static std::vector<std::uint8_t> image;
    return {
        {"cleardevice", [] { setbkcolor(RED); cleardevice(); }},
        {"clearviewport", [] { setbkcolor(RED); clearviewport(); }},
        {"putpixel", [] { putpixel(100, 100, RED); }},
        {"line", [] { line(10, 10, 200, 150); }},
        {"lineto", [] { moveto(10, 10); lineto(200, 150); }},
        {"linerel", [] { moveto(10, 10); linerel(100, 50); }},
        {"rectangle", [] { rectangle(50, 50, 150, 120); }},
        {"bar", [] { bar(50, 50, 150, 120); }},
        {"bar3d", [] { bar3d(50, 50, 150, 120, 10, 1); }},
        {"circle", [] { circle(200, 200, 40); }},
        {"arc", [] { arc(200, 200, 0, 180, 40); }},
        {"ellipse", [] { ellipse(200, 200, 0, 360, 60, 30); }},
        {"fillellipse", [] { fillellipse(200, 200, 60, 30); }},
        {"floodfill", [] { floodfill(300, 300, RED); }},
        {"outtextxy", [] { outtextxy(100, 100, "TAG"); }},
        {"outtext", [] { outtext("TAG"); }},
        {"putimage",
         [] {
             // A 16 x 8 block of colour 15 (every plane bit set).
             image.assign(70, 0xFF);
             // The first four bytes give the block as 15 and 7 in little-endian 16-bit pairs, one
             // less than its 16 x 8 size; the 0xFF bytes after them are the pixels.
             image[0] = 15;
             image[1] = 0;
             image[2] = 7;
             image[3] = 0;
             putimage(100, 100, image.data(), COPY_PUT);
         }},
    };
}

// ---------------------------------------------------------------------------
// Registration and the driver table

TEST_F(DeviceTest, RegistrationAnswersDriverAndFontNumbersAndRefusesUnknownOnes)
{
    // Registering answers the number the driver or font now stands for.
    EXPECT_EQ(registerbgidriver(&EGAVGA_driver), VGA);
    EXPECT_EQ(registerbgifont(&triplex_font), TRIPLEX_FONT);
    EXPECT_EQ(registerbgifont(&small_font), SMALL_FONT);

    EXPECT_EQ(registerbgidriver(nullptr), grInvalidDriver);
    EXPECT_EQ(graphresult(), grInvalidDriver);
    EXPECT_EQ(registerbgifont(nullptr), grInvalidFont);
    const BuiltinFont unnamed{"NONE", "font NONE\n", 10};
    // A font named NONE is refused like a null one, and the error also reaches graphresult.
    EXPECT_EQ(registerbgifont(&unnamed), grInvalidFont);
    EXPECT_EQ(graphresult(), grInvalidFont);
}

TEST_F(DeviceTest, UserDriverNumbersStartAtSixteenAndRepeatForTheSameName)
{
    // User driver numbers are handed out from 16 in the order names are first installed.
    EXPECT_EQ(installuserdriver("HPLJ2", nullptr), 16);
    EXPECT_EQ(installuserdriver("BITMAP", nullptr), 17);
    EXPECT_EQ(installuserdriver("HPLJ2", nullptr), 16);
    EXPECT_EQ(installuserdriver("bitmap", nullptr), 17) << "driver names compare without regard to case";
    EXPECT_EQ(graphresult(), grOk);
}

TEST_F(DeviceTest, TheDriverTableHoldsTenUserDrivers)
{
    for (int i = 0; i < USER_DRIVER_SLOTS; ++i) {
        const std::string name = "DRV" + std::to_string(i);
        EXPECT_EQ(installuserdriver(name.c_str(), nullptr), FIRST_USER_DRIVER + i) << name;
    }
    // The eleventh distinct name finds no free slot and gets grError; names already in the table
    // are still answered, and an empty name is refused.
    EXPECT_EQ(installuserdriver("ONEMORE", nullptr), grError);
    EXPECT_EQ(graphresult(), grError);
    EXPECT_EQ(installuserdriver("DRV3", nullptr), FIRST_USER_DRIVER + 3) << "a full table still knows its names";
    EXPECT_EQ(installuserdriver("", nullptr), grError);
}

// ---------------------------------------------------------------------------
// initgraph

TEST_F(DeviceTest, DetectOpensTheVgaScreen)
{
    registerAll();
    // DETECT picks the VGA driver and its high mode and reports both back through the pointers.
    int driver = DETECT;
    int mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    EXPECT_EQ(getmaxcolor(), 15);
    // The emulated adapter itself switches to the graphics mode.
    EXPECT_EQ(machine.video().mode(), VIDEO_MODE_VGA_HIGH);
}

// One failing initgraph: prepare sets up the conditions and answers the driver number, mode is
// passed in, expected is the error both driver and graphresult must show.
struct InitFailure {
    const char* name;
    std::function<int()> prepare;  // sets up and answers the driver number to open
    int mode;
    int expected;
};

TEST_F(DeviceTest, AFailedInitgraphReportsItsErrorAndLeavesNoDevice)
{
    const std::vector<InitFailure> cases = {
        {"screen before its driver is registered", [] { return static_cast<int>(VGA); }, VGAHI, grFileNotFound},
        {"screen in a mode it does not have",
         [] {
             registerbgidriver(&EGAVGA_driver);
             return static_cast<int>(VGA);
         },
         VGALO, grInvalidMode},
        {"a driver number that is not a driver", [] { return static_cast<int>(EGAMONO); }, 0, grInvalidDriver},
        {"a user number not handed out", [] { return FIRST_USER_DRIVER; }, 0, grInvalidDriver},
        {"a negative driver number", [] { return -7; }, 0, grInvalidDriver},
        {"a name with no printer driver", [] { return installuserdriver("NOSUCHPRN", nullptr); }, 0, grFileNotFound},
        {"a printer whose open fails",
         [] {
             printerRecord().openResult = grInvalidPrnInitialize;
             return installuserdriver(TEST_PRINTER, nullptr);
         },
         0, grInvalidPrnInitialize},
        {"a printer page of no pixels",
         [] {
             printerRecord().format = PageFormat{0, 100, 10000, 10000, 255, 0xFF};
             return installuserdriver(TEST_PRINTER, nullptr);
         },
         0, grInvalidMode},
        {"a printer page too wide",
         [] {
             printerRecord().format = PageFormat{40000, 10, 10000, 10000, 255, 0xFF};
             return installuserdriver(TEST_PRINTER, nullptr);
         },
         0, grInvalidMode},
    };
    for (const InitFailure& failure : cases) {
        SCOPED_TRACE(failure.name);
        // A fresh host, machine and graphics context per case, each made current for this pass
        // only, so no case depends on what an earlier one opened or registered.
        host::ScriptedHost freshHost;
        pc::Machine freshMachine(freshHost);
        pc::ScopedMachine freshMachineScope(freshMachine);
        gfx::GraphicsContext fresh;
        gfx::ScopedGraphicsContext freshScope(fresh);
        // The printer record is reset before prepare runs, since prepare may set openResult or
        // format on it.
        printerRecord() = PrinterRecord{};
        int driver = failure.prepare();
        int mode = failure.mode;
        initgraph(&driver, &mode, "");
        EXPECT_EQ(driver, failure.expected) << "the error goes into the driver variable";
        EXPECT_EQ(graphresult(), failure.expected);
        EXPECT_EQ(graphresult(), grOk) << "graphresult resets the result";
        // After the failure no device is open, so getmaxx answers 0 and a draw only records
        // grNoInitGraph.
        EXPECT_EQ(getmaxx(), 0);
        EXPECT_EQ(printerRecord().pagesPrinted, 0);
        line(0, 0, 10, 10);
        EXPECT_EQ(graphresult(), grNoInitGraph);
        EXPECT_EQ(freshMachine.video().mode(), VIDEO_MODE_TEXT) << "a failed initgraph leaves the adapter alone";
    }
}

TEST_F(DeviceTest, PrinterOpenGetsTheModeCodeAndDescribesThePage)
{
    registerAll();
    // A page 300 x 200 with aspect 12000 : 10000, highest colour 63 and mask 0xFF, as the checks
    // below read back.
    printerRecord().format = PageFormat{300, 200, 12000, 10000, 63, 0xFF};
    int driver = installuserdriver(TEST_PRINTER, nullptr);
    // The mode number reaches the printer unchanged as lastModeCode.
    int mode = 4;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, FIRST_USER_DRIVER);
    EXPECT_EQ(printerRecord().lastModeCode, 4);
    EXPECT_EQ(getmaxx(), 299);
    EXPECT_EQ(getmaxy(), 199);
    EXPECT_EQ(getmaxcolor(), 63);
    int xasp = 0;
    int yasp = 0;
    getaspectratio(&xasp, &yasp);
    EXPECT_EQ(xasp, 12000);
    EXPECT_EQ(yasp, 10000);
    EXPECT_EQ(getcolor(), 63) << "the drawing colour starts at the page's highest colour";
    fillsettingstype fill{};
    getfillsettings(&fill);
    EXPECT_EQ(fill.color, 63);
}

TEST_F(DeviceTest, ClosegraphPrintsThePageAsDrawn)
{
    registerAll();
    openPage(40, 30);
    putpixel(0, 0, 200);
    putpixel(39, 29, 7);
    setfillstyle(SOLID_FILL, 130);
    bar(10, 5, 19, 9);
    // Nothing is printed while the page is open; closegraph prints it.
    EXPECT_EQ(printerRecord().pagesPrinted, 0);
    closegraph();

    Picture expected(40, 30);
    expected.at(0, 0) = 200;
    expected.at(39, 29) = 7;
    expected.fillBox(10, 5, 19, 9, 130);
    ASSERT_EQ(printerRecord().pagesPrinted, 1);
    EXPECT_TRUE(samePicture(printerRecord().lastPage, expected));

    closegraph();
    // After the first closegraph no device is open, so there is no page left to print.
    EXPECT_EQ(printerRecord().pagesPrinted, 1) << "a second closegraph prints nothing";
}

TEST_F(DeviceTest, InitgraphWhileAPageIsOpenPrintsItFirst)
{
    registerAll();
    openPage(20, 10);
    putpixel(3, 4, 9);
    // Opening the screen while a page is open prints the page first; its pixel (3, 4) still holds
    // 9.
    openScreen();
    ASSERT_EQ(printerRecord().pagesPrinted, 1);
    EXPECT_EQ(printerRecord().lastPage.at(3, 4), 9);
    EXPECT_EQ(getmaxx(), 639);
}

TEST_F(DeviceTest, AColourNumberKeepsTheBitsTheDeviceStores)
{
    struct Case {
        const char* name;
        bool screen;
        std::function<void()> draw;
        int x, y;
        std::uint8_t expected;
    };
    // The screen keeps four bits of a colour: 63 gives 15, 0x1A gives 0x0A, 17 gives 1; a page
    // with mask 0xFF keeps eight, so 200 stays and 300 becomes 44.
    const std::vector<Case> cases = {
        {"screen: setcolor(63)", true, [] { setcolor(63); line(5, 5, 5, 5); }, 5, 5, 15},
        {"screen: putpixel 0x1A", true, [] { putpixel(5, 5, 0x1A); }, 5, 5, 0x0A},
        {"screen: fill colour 0x2C", true, [] { setfillstyle(SOLID_FILL, 0x2C); bar(5, 5, 6, 6); }, 6, 6, 0x0C},
        {"screen: background 17", true, [] { setbkcolor(17); cleardevice(); }, 5, 5, 1},
        {"page: setcolor(200)", false, [] { setcolor(200); line(5, 5, 5, 5); }, 5, 5, 200},
        {"page: putpixel 300", false, [] { putpixel(5, 5, 300); }, 5, 5, 300 & 0xFF},
        {"page: background 129", false, [] { setbkcolor(129); cleardevice(); }, 5, 5, 129},
    };
    registerAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.screen) {
            // Each case reopens a device so it starts from the initgraph defaults.
            openScreen();
        } else {
            openPage(16, 16);
        }
        c.draw();
        // Both the stored picture and getpixel must show the masked value.
        EXPECT_EQ(snapshot().at(c.x, c.y), c.expected);
        EXPECT_EQ(getpixel(c.x, c.y), c.expected);
    }
}

TEST_F(DeviceTest, APageWithAFourBitMaskKeepsTheLowBits)
{
    registerAll();
    openPage(8, 8, 10000, 10000, 15, 0x0F);
    // 0xF3 & 0x0F = 3.
    putpixel(1, 1, 0xF3);
    EXPECT_EQ(getpixel(1, 1), 3u);
}

// ---------------------------------------------------------------------------
// Defaults

TEST_F(DeviceTest, InitgraphStartsFromTheDefaultSettings)
{
    registerAll();
    openScreen();
    // Change everything, then open the screen again.
    setcolor(RED);
    setbkcolor(BLUE);
    setfillstyle(HATCH_FILL, GREEN);
    setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
    setwritemode(XOR_PUT);
    settextstyle(TRIPLEX_FONT, VERT_DIR, 3);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    setviewport(10, 10, 100, 100, 0);
    moveto(7, 8);
    openScreen();

    EXPECT_EQ(getcolor(), 15);
    EXPECT_EQ(getbkcolor(), 0);
    EXPECT_TRUE(FillIs(SOLID_FILL, 15));
    EXPECT_TRUE(LineIs(SOLID_LINE, NORM_WIDTH));
    EXPECT_TRUE(TextIs(DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT));
    EXPECT_TRUE(ViewportIs(0, 0, 639, 479, 1));
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);

    // Copy mode: a line drawn twice is still there.
    line(0, 0, 10, 0);
    // In XOR mode the second line would erase the first; copy mode leaves colour 15.
    line(0, 0, 10, 0);
    EXPECT_EQ(getpixel(5, 0), 15u);
}

// ---------------------------------------------------------------------------
// No device open

TEST_F(DeviceTest, DrawingBeforeInitgraphDoesNothing)
{
    registerAll();
    for (const NamedOperation& operation : drawingOperations()) {
        SCOPED_TRACE(operation.name);
        // graphresult is read after each operation because reading it clears the error.
        operation.run();
        EXPECT_EQ(graphresult(), grNoInitGraph);
    }
    setviewport(0, 0, 10, 10, 1);
    EXPECT_EQ(graphresult(), grNoInitGraph);
    std::vector<std::uint8_t> buffer(70, 0xEE);
    getimage(0, 0, 15, 7, buffer.data());
    EXPECT_EQ(graphresult(), grNoInitGraph);
    // getimage with no device leaves every one of the 70 bytes at 0xEE.
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xEE), 70);
    EXPECT_EQ(getpixel(0, 0), 0u);
    EXPECT_EQ(getmaxx(), 0);
    EXPECT_EQ(getmaxy(), 0);
    EXPECT_EQ(getmaxcolor(), 0);
    // Every pixel of the screen frame is still 0.
    EXPECT_EQ(screenFrame().count(0), 640 * 480);
}

TEST_F(DeviceTest, DrawingAfterClosegraphLeavesTheHeldPictureAlone)
{
    registerAll();
    // Held, closegraph leaves the green picture on the adapter, giving the later drawing something
    // to spoil.
    videomodeguard() = VIDEO_MODE_HELD;
    openScreen();
    setfillstyle(SOLID_FILL, GREEN);
    bar(0, 0, 639, 479);
    closegraph();
    const Picture held = screenFrame();
    for (const NamedOperation& operation : drawingOperations()) {
        SCOPED_TRACE(operation.name);
        operation.run();
        EXPECT_EQ(graphresult(), grNoInitGraph);
    }
    EXPECT_TRUE(samePicture(screenFrame(), held));
}

TEST_F(DeviceTest, EveryDrawingOperationDrawsWhileTheScreenIsOpen)
{
    // The counterpart of the two tests above: each operation is visible when a
    // device is open, so their "nothing drawn" is meaningful.
    registerAll();
    for (const NamedOperation& operation : drawingOperations()) {
        SCOPED_TRACE(operation.name);
        openScreen();
        // The yellow square lies under the floodfill seed at (300, 300); the fill colour is then
        // white so filled shapes show against both black and yellow.
        setfillstyle(SOLID_FILL, YELLOW);
        bar(290, 290, 310, 310);
        setfillstyle(SOLID_FILL, WHITE);
        const Picture before = snapshot();
        operation.run();
        EXPECT_EQ(graphresult(), grOk);
        // Each operation must change the picture from the snapshot taken just before it.
        EXPECT_FALSE(samePicture(snapshot(), before));
    }
}

// ---------------------------------------------------------------------------
// The video-mode guard

TEST_F(DeviceTest, WithoutTheGuardClosegraphRestoresTextModeAndClearsThePicture)
{
    registerAll();
    // Preconditions: the guard is not held by default and the adapter starts in text mode.
    ASSERT_NE(videomodeguard(), VIDEO_MODE_HELD);
    ASSERT_EQ(machine.video().mode(), VIDEO_MODE_TEXT);
    openScreen();
    EXPECT_EQ(machine.video().mode(), VIDEO_MODE_VGA_HIGH);
    bar(0, 0, 99, 99);
    ASSERT_EQ(screenFrame().at(50, 50), 15);
    closegraph();
    EXPECT_EQ(machine.video().mode(), VIDEO_MODE_TEXT);
    // Back in text mode every pixel of the frame is 0.
    EXPECT_EQ(screenFrame().count(0), 640 * 480);
}

TEST_F(DeviceTest, WithoutTheGuardAPageRestoresTheModeItFound)
{
    registerAll();
    openPage(10, 10);
    closegraph();
    EXPECT_EQ(machine.video().mode(), VIDEO_MODE_TEXT);
}

TEST_F(DeviceTest, TheHeldGuardKeepsTheScreenPictureAcrossClosegraphAndAPage)
{
    registerAll();
    videomodeguard() = VIDEO_MODE_HELD;
    // videomodeguard() gives access to the context's own field, so setting it through the function
    // changes context.videoModeGuard.
    EXPECT_EQ(context.videoModeGuard, VIDEO_MODE_HELD) << "the guard is the library's own byte";
    openScreen();
    setfillstyle(SOLID_FILL, LIGHTBLUE);
    bar(100, 100, 199, 149);
    const Picture drawn = screenFrame();

    closegraph();
    // Held, closegraph keeps the graphics mode and the picture as drawn.
    EXPECT_EQ(machine.video().mode(), VIDEO_MODE_VGA_HIGH);
    EXPECT_TRUE(samePicture(screenFrame(), drawn));

    openPage(50, 50);
    setfillstyle(SOLID_FILL, 77);
    bar(0, 0, 49, 49);
    closegraph();
    EXPECT_EQ(printerRecord().lastPage.at(25, 25), 77);
    EXPECT_EQ(machine.video().mode(), VIDEO_MODE_VGA_HIGH);
    EXPECT_TRUE(samePicture(screenFrame(), drawn)) << "drawing on the page does not touch the screen";
}

TEST_F(DeviceTest, OpeningTheScreenAlwaysSetsTheModeAndClearsThePicture)
{
    registerAll();
    // Even with the guard held, opening the screen sets the mode again and clears the picture.
    videomodeguard() = VIDEO_MODE_HELD;
    openScreen();
    bar(0, 0, 639, 479);
    closegraph();
    openScreen();
    EXPECT_EQ(machine.video().mode(), VIDEO_MODE_VGA_HIGH);
    EXPECT_EQ(screenFrame().count(0), 640 * 480);
}

// ---------------------------------------------------------------------------
// Results and settings that refuse bad values

TEST_F(DeviceTest, GraphresultReturnsTheLastErrorOnce)
{
    registerAll();
    openScreen();
    // USER_FILL + 1 is past the last fill style, so it records grError; the next read answers
    // grOk.
    setfillstyle(USER_FILL + 1, RED);
    EXPECT_EQ(graphresult(), grError);
    EXPECT_EQ(graphresult(), grOk);
}

TEST_F(DeviceTest, AnInvalidViewportIsRefusedAndTheOldOneStays)
{
    registerAll();
    openScreen();
    setviewport(20, 30, 200, 300, 0);
    moveto(5, 5);
    // A negative corner, a right edge past 639, a bottom past 479, left past right and top past
    // bottom are each refused.
    const int bad[][4] = {
        {-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 640, 10}, {0, 0, 10, 480}, {11, 0, 10, 10}, {0, 11, 10, 10},
    };
    for (const auto& v : bad) {
        SCOPED_TRACE(::testing::Message() << v[0] << "," << v[1] << "," << v[2] << "," << v[3]);
        setviewport(v[0], v[1], v[2], v[3], 1);
        EXPECT_EQ(graphresult(), grError);
        viewporttype view{};
        getviewsettings(&view);
        EXPECT_EQ(view.left, 20);
        EXPECT_EQ(view.top, 30);
        EXPECT_EQ(view.right, 200);
        EXPECT_EQ(view.bottom, 300);
        EXPECT_EQ(view.clip, 0);
        // A refused viewport also leaves the current position where it was.
        EXPECT_EQ(getx(), 5);
    }
    setviewport(0, 0, 639, 479, 1);
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(getx(), 0) << "a new viewport moves the current position to its origin";
    EXPECT_EQ(gety(), 0);
}

}  // namespace
}  // namespace gfxtest
