#include "print/print_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plate/screen_plate.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "platform/printers/printer_driver.h"
#include "tests/support/scripted_pc.h"
#include "settings/printer_config.h"
#include "tests/support/files.h"
#include "tests/support/readers.h"
#include "tests/support/scoped_printer_config.h"
#include "tests/support/scoped_printer_drivers.h"
#include "tests/support/scratch_directory.h"
#include "toolkit/screen.h"
#include "toolkit/sprite.h"
#include "windows/info_windows.h"

namespace {

namespace fs = std::filesystem;

TEST(GraphModeCodeTest, CarriesModeOrientationPrinterMarkerAndPort)
{
    struct Case {
        int printer, mode;
        bool landscape;
        int port;
        int code;
    } cases[] = {
        {0, 2, false, 0, 66},   // HP LJ2 "150 DPI", portrait, LPT1:
        {0, 2, true, 1, 114},   // the same in landscape on LPT2:
        {6, 2, true, 3, 122},   // Epson 24 Pin "360 DPI", landscape, COM2:
        {7, 3, true, 2, 8},     // the picture target on COM1: keeps only the port
        {4, 1, false, 0, 65},   // Postscript "16 Grayscale "
        {3, 1, true, 7, 81},    // a port outside 0..3 adds nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GraphModeCode(c.printer, c.mode, c.landscape, c.port), c.code)
            << "printer " << c.printer << " mode " << c.mode << " landscape " << c.landscape << " port " << c.port;
    }
}

// Each test runs in a folder of its own, where the job writes its files.
class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicsScreen.InitGraphics();
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        ASSERT_GE(registerbgifont(&small_font), 0);
    }

    void choose(int printer, int mode)
    {
        for (int p = 0; p < PRINTER_COUNT; ++p) {
            printerConfig.printerSelected[p] = p == printer ? 1 : 0;
        }
        if (printer < PRINTER_PCX) {
            for (int m = 0; m < 5; ++m) {
                printerConfig.modeSelected[printer][m] = m == mode ? 1 : 0;
            }
        }
    }

    std::vector<std::uint8_t> screen() const
    {
        const std::uint8_t* frame = pc_.machine.video().frame();
        return {frame, frame + 640 * 480};
    }

    ScopedPrinterConfig settings_;
    ScratchDirectory scratch_{"print"};
    ScriptedPc pc_;
};

// Reads a picture with Python's imaging library into colour numbers of the
// screen palette; empty when it cannot.
std::vector<std::uint8_t> readWithPil(const fs::path& picture)
{
    const fs::path out = picture.string() + ".raw";
    const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                "im = Image.open(sys.argv[1]).convert('RGB'); "
                                "pal = [0x000000,0x0000AA,0x00AA00,0x00AAAA,0xAA0000,0xAA00AA,0xAA5500,0xAAAAAA,"
                                "0x555555,0x5555FF,0x55FF55,0x55FFFF,0xFF5555,0xFF55FF,0xFFFF55,0xFFFFFF]; "
                                "idx = {((c >> 16) & 255, (c >> 8) & 255, c & 255): i for i, c in enumerate(pal)}; "
                                "open(sys.argv[2], 'wb').write(bytes(idx.get(p, 255) for p in im.getdata()))\" " +
                                picture.string() + " " + out.string() + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    return readBytes(out);
}

TEST_F(PrintJobTest, APictureHoldsTheScreensPlatePixelForPixel)
{
    choose(PRINTER_PCX, 0);
    ASSERT_TRUE(RunPrintJob("MO", "SHOW ME", "93", "SEP", "Tagsmith", "Show-Me State"));
    ASSERT_TRUE(fs::exists("myfile.pcx"));
    EXPECT_EQ(getmaxx(), 639) << "the screen is open again";

    // The same plate drawn on the screen.
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 639, 479);
    DrawPlate("MO", "SHOW ME", "93", "SEP", "Tagsmith", "Show-Me State");
    const auto expected = screen();

    SKIP_OR_FAIL_WITHOUT(IndependentReader::PythonImaging);
    const auto picture = readWithPil(scratch_.path() / "myfile.pcx");
    ASSERT_EQ(picture.size(), 640u * 480u);
    int differing = 0;
    for (int y = 139; y <= 441; ++y) {  // the plate area the renderer clears and draws
        for (int x = 0; x < 640; ++x) {
            differing += picture[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)] !=
                         expected[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)];
        }
    }
    EXPECT_EQ(differing, 0);
}

// The rows of the window's middle strip (x 175 to 465) between top and
// bottom that hold yellow ink.
std::vector<int> YellowRows(const std::vector<std::uint8_t>& frame, int top, int bottom)
{
    std::vector<int> rows;
    for (int y = top; y <= bottom; ++y) {
        const auto row = frame.begin() + y * 640;
        if (std::find(row + 175, row + 466, YELLOW) != row + 466) {
            rows.push_back(y);
        }
    }
    return rows;
}

// The printing window stands where the information windows stand, its lines
// on their rows; the press picture and its caption lie below the lines.
TEST_F(PrintJobTest, ThePrintingWindowStandsWhereTheInformationWindowsStand)
{
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 639, 479);
    ShowPrintingScreen();
    const auto printing = screen();

    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 639, 479);
    pc_.host.setKeepAllFrames(true);
    pc_.host.wait(100).typePcKeys(" ");
    ShowAboutBox();
    const auto& frames = pc_.host.allFrames();
    const auto about = std::find_if(frames.rbegin(), frames.rend(), [](const auto& frame) {
        return frame.size() == 640u * 480u && frame[110 * 640 + 300] == RED;
    });
    ASSERT_NE(about, frames.rend()) << "the about box was never shown";

    const auto at = [](int x, int y) { return static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x); };

    // The frame: the window covers (170, 100) to (470, 300), its border band
    // four pixels deep; blue all round it.
    int ringDiffers = 0;
    for (int y = 99; y <= 301; ++y) {
        for (int x = 169; x <= 471; ++x) {
            const bool ring = x <= 173 || x >= 467 || y <= 103 || y >= 297;
            ringDiffers += ring && printing[at(x, y)] != (*about)[at(x, y)] ? 1 : 0;
        }
    }
    EXPECT_EQ(ringDiffers, 0);
    EXPECT_EQ(printing[at(170, 100)], BLACK);
    EXPECT_EQ(printing[at(470, 300)], BLACK);
    EXPECT_EQ(printing[at(170, 99)], BLUE);
    EXPECT_EQ(printing[at(471, 300)], BLUE);

    // The lines: centred at y = 130 + 15 i, their coloured copy one pixel up,
    // so the capitals' tops lie five rows above the centre.
    struct Line {
        const char* window;
        const std::vector<std::uint8_t>& frame;
        int index;
    };
    for (const Line& line : {Line{"printing", printing, 0}, Line{"printing", printing, 1},
                             Line{"printing", printing, 4}, Line{"about", *about, 0}, Line{"about", *about, 1}}) {
        SCOPED_TRACE(std::string(line.window) + " line " + std::to_string(line.index));
        const int centre = 130 + 15 * line.index;
        const auto rows = YellowRows(line.frame, centre - 7, centre + 7);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), centre - 5);
        EXPECT_LE(rows.back(), centre + 2);
    }

    // The press picture, 96 x 52, at (272, 200): the same picture drawn at the
    // origin of a cleared screen.
    cleardevice();
    Sprite press;
    press.Init(0, 0);
    press.Load("press1.");
    ASSERT_TRUE(press.HasPicture());
    press.Draw();
    const auto alone = screen();
    int pressDiffers = 0;
    for (int y = 0; y < 52; ++y) {
        for (int x = 0; x < 96; ++x) {
            pressDiffers += printing[at(272 + x, 200 + y)] != alone[at(x, y)] ? 1 : 0;
        }
    }
    EXPECT_EQ(pressDiffers, 0);

    // The caption: one yellow copy of "Ruvu Press" centred at (319, 260), in
    // ten 8 x 8 cells from (279, 256) to (358, 263); the capital R fills
    // its cell's top row and left column.
    const auto captionRows = YellowRows(printing, 252, 295);
    ASSERT_FALSE(captionRows.empty());
    EXPECT_EQ(captionRows.front(), 256);
    EXPECT_LE(captionRows.back(), 263);
    int left = 640, right = -1;
    for (int y = 252; y <= 295; ++y) {
        for (int x = 175; x <= 465; ++x) {
            if (printing[at(x, y)] == YELLOW) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_EQ(left, 279);
    EXPECT_LE(right, 358);
}

TEST_F(PrintJobTest, AStateThatNamesNoStatePrintsNothing)
{
    choose(PRINTER_PCX, 0);
    const auto before = screen();
    pc_.host.wait(100).typePcKeys(" ");
    EXPECT_FALSE(RunPrintJob("ZZ", "ABC", "", "", "", ""));
    EXPECT_FALSE(fs::exists("myfile.pcx"));
    EXPECT_FALSE(fs::exists("bgicnf.$$$"));
    EXPECT_EQ(screen(), before) << "the window put back what it covered";
    EXPECT_EQ(printerConfig.driverNumber[PRINTER_PCX], 0) << "no driver was installed";
}

TEST_F(PrintJobTest, ASecondPrintWithTheSamePrinterInstallsNothing)
{
    choose(PRINTER_PCX, 0);
    ASSERT_TRUE(RunPrintJob("MO", "A", "", "", "", ""));
    const int number = printerConfig.driverNumber[PRINTER_PCX];
    EXPECT_GE(number, FIRST_USER_DRIVER);
    fs::remove("myfile.pcx");
    ASSERT_TRUE(RunPrintJob("MO", "B", "", "", "", ""));
    EXPECT_EQ(printerConfig.driverNumber[PRINTER_PCX], number);
    EXPECT_EQ(pc_.graphics.userDrivers.size(), 1u);
    EXPECT_TRUE(fs::exists("myfile.pcx"));
}

TEST_F(PrintJobTest, APressThatCannotBeReachedSaysSoAndPrintsNothing)
{
    // The 24-pin printer's driver is taken away for this page.
    const ScopedMissingPrinterDriver missing("EP24PIN");
    choose(6, 0);
    const auto before = screen();
    pc_.host.wait(100).typePcKeys(" ");
    EXPECT_TRUE(RunPrintJob("MO", "A", "", "", "", ""));
    EXPECT_EQ(screen(), before) << "the window put back what it covered";
    EXPECT_TRUE(pc_.host.scriptDone()) << "the window waited for the key";
    EXPECT_EQ(printerConfig.driverNumber[6], 0) << "the next PRINT tries again";
    for (const char* port : {"LPT1.PRN", "LPT2.PRN", "COM1.PRN", "COM2.PRN"}) {
        EXPECT_FALSE(fs::exists(port)) << port;
    }
}

TEST_F(PrintJobTest, APostScriptPageGoesToItsPort)
{
    choose(4, 0);
    printerConfig.port = 1;
    ASSERT_TRUE(RunPrintJob("WY", "COWBOY", "1990", "JUL", "", ""));
    std::ifstream file("LPT2.PRN", std::ios::binary);
    ASSERT_TRUE(file) << "no page on LPT2:";
    std::string first;
    std::getline(file, first);
    EXPECT_EQ(first.rfind("%!PS-Adobe-3.0", 0), 0u) << first;
}

TEST(NotPrintedReasonTest, SaysWhyInAWordOrTwo)
{
    using ports::PageOutcome;
    using ports::SinkError;
    struct Case {
        ports::PageResult result;
        const char* reason;
    } cases[] = {
        {{PageOutcome::Failed, SinkError::DiskFull, "LPT1.PRN"}, "Disk Full"},
        {{PageOutcome::Failed, SinkError::OpenFailed, "LPT1.PRN"}, "Cannot Write LPT1.PRN"},
        {{PageOutcome::Failed, SinkError::WriteFailed, "myfile.pcx"}, "Cannot Write myfile.pcx"},
        {{PageOutcome::Failed, SinkError::CommandFailed, "lp"}, "Print Command Failed"},
        {{PageOutcome::Failed, SinkError::NotResponding, "lp0"}, "Printer Not Responding"},
        // The window's line holds 37 characters: a long name is cut.
        {{PageOutcome::Failed, SinkError::OpenFailed, "a-very-long-name-for-a-plate.prn"},
         "Cannot Write a-very-long-name-for-..."},
        {{PageOutcome::Failed, SinkError::WriteFailed, ""}, "Printer Error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotPrintedReason(c.result), c.reason);
    }
}

// A page that does not reach the printer is never taken for printed: the
// printing window says so and waits for a key, whatever the port, and no
// exception leaves the job. The key comes long after the page is done, so
// only a window that waits for it takes it.
TEST_F(PrintJobTest, APageThatFailsIsToldAndWaitsForAKey)
{
    struct Case {
        const char* what;
        int printer;
        const char* portsConfig;
    };
    const Case cases[] = {
        {"a file in a folder that does not exist", 0, "LPT1: file no/such/folder/plate.prn\n"},
        {"a device that does not exist", 0, "LPT1: device ./no-such-device\n"},
        {"a command that fails", 0, "LPT1: command false\n"},
        {"a command that does not exist", 0, "LPT1: command tagsmith-no-such-program\n"},
        {"a picture whose settings name is a folder", PRINTER_PCX, ""},
    };
    fs::create_directories("bgicnf.$$$/inside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("ports.cfg") << c.portsConfig;
        choose(c.printer, 0);
        pc_.host.wait(5000).typePcKeys(" ");
        EXPECT_TRUE(RunPrintJob("MO", "A", "", "", "", ""));
        EXPECT_EQ(lastPageResult().outcome, ports::PageOutcome::Failed);
        EXPECT_TRUE(pc_.host.scriptDone()) << "the window waited for the key";
        EXPECT_EQ(getmaxx(), 639) << "the screen is open again";
    }
    for (const char* port : {"LPT1.PRN", "myfile.pcx"}) {
        EXPECT_FALSE(fs::exists(port)) << port;
    }
}

// Esc while a printer takes nothing ends the page at once, without a word,
// and the program goes on.
TEST_F(PrintJobTest, EscWhileThePrinterTakesNothingAbortsThePage)
{
    std::ofstream("ports.cfg") << "LPT1: command sleep 100\n";
    choose(0, 3);  // 300 dpi
    pc_.host.wait(50).typePcKeys("\x1b");
    EXPECT_TRUE(RunPrintJob("MO", "ABCDEFG", "99", "JAN", "TOP", "BOTTOM"));
    EXPECT_EQ(lastPageResult().outcome, ports::PageOutcome::Aborted);
    EXPECT_EQ(getmaxx(), 639);
}

}  // namespace
