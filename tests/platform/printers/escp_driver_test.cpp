// The "EP9PIN" and "EP24PIN" drivers: a small ESC/P reader moves a model
// print head by the bytes sent to the port and rebuilds the dots it would
// print, which must be the page raster (turned onto the sheet in landscape).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/graph_mode.h"
#include "platform/graphics/graphics.h"
#include "platform/printers/printer_driver.h"
#include "platform/printers/printer_drivers.h"
#include "tests/support/escp_reader.h"
#include "tests/support/files.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int PRINTER_BIT = graph_mode::PRINTER;
constexpr int LANDSCAPE_BIT = graph_mode::LANDSCAPE;
// The colour drawn at (x, y) of a width x height page: a frame at the very
// edge, a diagonal, a staircase of single dots (one row down per step, so
// every pin and pass gets one), a solid block with a hole, and a checkerboard;
// ink in several colour numbers. The rest is blank, in stretches long enough
// to need more than one feed command.
int pictureColor(int x, int y, int width, int height)
{
    if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
        return 7;
    }
    if (x == y) {
        return 15;
    }
    if (y >= height / 4 && y < height / 4 + 60 && x == width / 4 + 2 * (y - height / 4)) {
        return 63;
    }
    if (x >= width / 2 && x < width / 2 + 40 && y >= height / 2 && y < height / 2 + 30) {
        return x == width / 2 + 20 && y == height / 2 + 15 ? 0 : 1;
    }
    if (x >= width / 3 && x < width / 3 + 24 && y >= 2 * height / 3 && y < 2 * height / 3 + 24) {
        return (x + y) % 2 == 0 ? 200 : 0;
    }
    return 0;
}

struct Mode {
    const char* driver;
    int mode;
    int escJUnitsPerInch;
    int xDpi;
    int yDpi;
    // The portrait page, 8 x 10.5 in, and getaspectratio's xasp (yasp 10000).
    int widthPx;
    int heightPx;
    int portraitXasp;
    int landscapeXasp;
    const char* header;
};

const Mode MODES[] = {
    {"EP9PIN", 0, 216, 60, 72, 480, 756, 12000, 8333, "\x1b@"},
    {"EP9PIN", 1, 216, 120, 144, 960, 1512, 12000, 8333, "\x1b@"},
    {"EP9PIN", 2, 216, 240, 216, 1920, 2268, 9000, 11111, "\x1b@"},
    {"EP24PIN", 0, 180, 180, 180, 1440, 1890, 10000, 10000, "\x1b@\x1b+\x01"},
    {"EP24PIN", 1, 180, 360, 180, 2880, 1890, 5000, 20000, "\x1b@\x1b+\x01"},
    {"EP24PIN", 2, 180, 360, 360, 2880, 3780, 10000, 10000, "\x1b@\x1b+\x01"},
};

class EscpDriverTest : public ::testing::Test {
protected:
    static Printout readPrintout(const Mode& mode, const std::vector<std::uint8_t>& bytes)
    {
        return readEscp(bytes, mode.escJUnitsPerInch, mode.xDpi, mode.yDpi, mode.widthPx, mode.heightPx);
    }

    ScratchDirectory scratch_{"escp"};
};

// The whole road, for every mode both ways round: the page drawn with the
// graphics calls comes out of the printer dot for dot.
TEST_F(EscpDriverTest, PrintsThePageDotForDotInEveryMode)
{
    ScriptedPc pc;
    for (const Mode& mode : MODES) {
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(testing::Message() << mode.driver << " mode " << mode.mode
                                            << (landscape ? ", landscape" : ", portrait"));
            int driver = installuserdriver(mode.driver, nullptr);
            int code = PRINTER_BIT + mode.mode + (landscape ? LANDSCAPE_BIT : 0);
            initgraph(&driver, &code, "");
            ASSERT_EQ(graphresult(), grOk);
            const int width = getmaxx() + 1;
            const int height = getmaxy() + 1;
            EXPECT_EQ(width, landscape ? mode.heightPx : mode.widthPx);
            EXPECT_EQ(height, landscape ? mode.widthPx : mode.heightPx);
            EXPECT_EQ(getmaxcolor(), 7);
            int xasp = 0;
            int yasp = 0;
            getaspectratio(&xasp, &yasp);
            EXPECT_EQ(xasp, landscape ? mode.landscapeXasp : mode.portraitXasp);
            EXPECT_EQ(yasp, 10000);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (const int color = pictureColor(x, y, width, height); color != 0) {
                        putpixel(x, y, color);
                    }
                }
            }
            closegraph();

            const std::vector<std::uint8_t> bytes = readBytes("LPT1.PRN");
            const std::string header = mode.header;
            ASSERT_GT(bytes.size(), header.size());
            EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
            const Printout printout = readPrintout(mode, bytes);
            EXPECT_TRUE(printout.ejected);
            EXPECT_EQ(printout.unknownCommands, "");
            EXPECT_EQ(printout.dotsOutside, 0);
            EXPECT_EQ(printout.adjacentDots, 0);
            // Landscape: the page's top runs up the sheet's left edge.
            int mismatches = 0;
            for (int row = 0; row < mode.heightPx; ++row) {
                for (int column = 0; column < mode.widthPx; ++column) {
                    const int x = landscape ? mode.heightPx - 1 - row : column;
                    const int y = landscape ? column : row;
                    const bool expected = pictureColor(x, y, width, height) != 0;
                    if (printout.dot(column, row) != expected && mismatches++ == 0) {
                        ADD_FAILURE() << "first difference at sheet (" << column << ", " << row << "): "
                                      << (expected ? "dot missing" : "stray dot");
                    }
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

TEST_F(EscpDriverTest, RefusesModesAboveTwo)
{
    for (const char* name : {"EP9PIN", "EP24PIN"}) {
        auto driver = makePrinterDriver(name);
        ASSERT_NE(driver, nullptr) << name;
        for (const int mode : {3, 7}) {
            PageFormat format;
            EXPECT_EQ(driver->open(PRINTER_BIT + mode, format), grInvalidMode) << name << " mode " << mode;
        }
    }
}

// Blank bands send nothing but a feed, trailing blank columns nothing at all:
// a blank page is the reset and the form feed, and one dot near the bottom
// left is one head pass of one column, after feeds past the blank bands.
TEST_F(EscpDriverTest, SendsNothingForBlankBandsAndColumns)
{
    for (const Mode& mode : MODES) {
        SCOPED_TRACE(testing::Message() << mode.driver << " mode " << mode.mode);
        auto driver = makePrinterDriver(mode.driver);
        PageFormat format;
        ASSERT_EQ(driver->open(PRINTER_BIT + mode.mode, format), grOk);
        std::vector<std::uint8_t> page(static_cast<std::size_t>(format.widthPx) * format.heightPx, 0);
        (void)driver->printPage(PageRaster{page.data(), format.widthPx, format.heightPx});
        const std::vector<std::uint8_t> blank = readBytes("LPT1.PRN");
        EXPECT_EQ(std::string(blank.begin(), blank.end()), std::string(mode.header) + "\x0c");

        const int row = format.heightPx - 2;
        page[static_cast<std::size_t>(row) * format.widthPx] = 7;
        (void)driver->printPage(PageRaster{page.data(), format.widthPx, format.heightPx});
        const Printout printout = readPrintout(mode, readBytes("LPT1.PRN"));
        EXPECT_EQ(printout.graphicsCommands, 1);
        EXPECT_EQ(printout.widestCommand, 1);
        EXPECT_TRUE(printout.dot(0, row));
        EXPECT_TRUE(printout.ejected);
    }
}

// Blank stretches within a line are crossed by moving the head (ESC $, in
// 1/60 in), not by sending blank columns: ink only at the far end of the
// line, at both ends, in the middle, and a pair of dots in neighbouring
// columns (one in each column phase where the mode has two). Every dot
// lands where it should, and the columns sent stay a handful however wide
// the line is.
TEST_F(EscpDriverTest, BlankStretchesOfALineAreCrossedNotSent)
{
    struct Line {
        const char* what;
        std::vector<double> inked;  // columns, as fractions of the line's width
    };
    const Line lines[] = {
        {"ink at the far end only", {1.0}},
        {"ink at both ends", {0.0, 1.0}},
        {"ink in the middle", {0.5}},
        {"neighbouring dots mid-line", {0.37, 0.37}},
        {"three stretches", {0.0, 0.25, 0.75, 1.0}},
    };
    for (const Mode& mode : MODES) {
        for (const Line& line : lines) {
            SCOPED_TRACE(testing::Message() << mode.driver << " mode " << mode.mode << ": " << line.what);
            auto driver = makePrinterDriver(mode.driver);
            PageFormat format;
            ASSERT_EQ(driver->open(PRINTER_BIT + mode.mode, format), grOk);
            const int width = format.widthPx;
            std::vector<std::uint8_t> page(static_cast<std::size_t>(width) * format.heightPx, 0);
            int inkedColumns = 0;
            for (std::size_t i = 0; i < line.inked.size(); ++i) {
                // Repeated fractions mean the next column; dots on two rows of
                // the first band, so that two pins or passes carry them.
                const bool repeat = i > 0 && line.inked[i] == line.inked[i - 1];
                const int column =
                    std::min(width - 1, static_cast<int>(line.inked[i] * (width - 1)) + (repeat ? 1 : 0));
                for (const int row : {1, 6}) {
                    page[static_cast<std::size_t>(row) * width + column] = 7;
                }
                ++inkedColumns;
            }
            (void)driver->printPage(PageRaster{page.data(), width, format.heightPx});

            const Printout printout = readPrintout(mode, readBytes("LPT1.PRN"));
            EXPECT_EQ(printout.unknownCommands, "");
            EXPECT_EQ(printout.dotsOutside, 0);
            EXPECT_EQ(printout.adjacentDots, 0);
            int mismatches = 0;
            for (int row = 0; row < format.heightPx; ++row) {
                for (int column = 0; column < width; ++column) {
                    const bool expected = page[static_cast<std::size_t>(row) * width + column] != 0;
                    if (printout.dot(column, row) != expected && mismatches++ == 0) {
                        ADD_FAILURE() << "first difference at (" << column << ", " << row << ")";
                    }
                }
            }
            EXPECT_EQ(mismatches, 0);
            // Each inked column costs at most a 1/60-in cell of blank columns
            // before it and one step column, in each of the (at most two)
            // head passes that carry rows 1 and 6.
            EXPECT_LE(printout.columnsSent, inkedColumns * (mode.xDpi / 60 + 1) * 2);
        }
    }
}

TEST_F(EscpDriverTest, EscCutsThePageShortAndStillEjectsIt)
{
    // A file holds whole pages only: the page goes to a program that keeps it.
    std::ofstream("ports.cfg") << "LPT1: command dd of=got.prn status=none\n";
    const Mode& mode = MODES[0];
    auto driver = makePrinterDriver(mode.driver);
    PageFormat format;
    ASSERT_EQ(driver->open(PRINTER_BIT + mode.mode, format), grOk);
    std::vector<std::uint8_t> page(static_cast<std::size_t>(format.widthPx) * format.heightPx, 7);
    {
        ScriptedPc pc;
        pc.host.wait(5).typePcKeys("\x1b");
        EXPECT_EQ(driver->printPage(PageRaster{page.data(), format.widthPx, format.heightPx}).outcome,
                  ports::PageOutcome::Aborted);
    }
    const Printout printout = readPrintout(mode, readBytes("got.prn"));
    EXPECT_TRUE(printout.ejected);
    EXPECT_TRUE(printout.dot(0, 0));
    EXPECT_FALSE(printout.dot(0, format.heightPx - 1));
}

// Esc before the first band sends nothing: no blank sheet is ejected.
TEST_F(EscpDriverTest, EscBeforeTheFirstBandSendsNothing)
{
    std::ofstream("ports.cfg") << "LPT1: command dd of=got.prn status=none\n";
    auto driver = makePrinterDriver(MODES[0].driver);
    PageFormat format;
    ASSERT_EQ(driver->open(PRINTER_BIT + MODES[0].mode, format), grOk);
    std::vector<std::uint8_t> page(static_cast<std::size_t>(format.widthPx) * format.heightPx, 7);
    ScriptedPc pc;
    pc.host.typePcKeys("\x1b");
    EXPECT_EQ(driver->printPage(PageRaster{page.data(), format.widthPx, format.heightPx}).outcome,
              ports::PageOutcome::Aborted);
    EXPECT_EQ(readBytes("got.prn").size(), 0u);
}

TEST_F(EscpDriverTest, GoesToThePortInTheModeCode)
{
    std::ofstream("ports.cfg") << "COM1: file plate.prn\n";
    auto driver = makePrinterDriver("EP24PIN");
    PageFormat format;
    ASSERT_EQ(driver->open(PRINTER_BIT + 8 + 1, format), grOk);
    std::vector<std::uint8_t> page(static_cast<std::size_t>(format.widthPx) * format.heightPx, 0);
    (void)driver->printPage(PageRaster{page.data(), format.widthPx, format.heightPx});
    EXPECT_FALSE(fs::exists("LPT1.PRN"));
    EXPECT_EQ(readBytes("plate.prn").size(), 6u);
}

}  // namespace
