// The PCL drivers "HPLJ2", "DJ500B", "DJ500C" and "HPPJ": a page drawn with
// the graphics calls is read back from the printer bytes by a small PCL reader
// and compared, pixel for pixel, with the page raster.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/graph_mode.h"
#include "platform/graphics/graphics.h"
#include "platform/ports/ports.h"
#include "platform/printers/printer_driver.h"
#include "platform/printers/printer_drivers.h"
#include "tests/support/files.h"
#include "tests/support/pcl_reader.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int PRINTER_BIT = graph_mode::PRINTER;
constexpr int LANDSCAPE_BIT = graph_mode::LANDSCAPE;

using ColorToBits = int (*)(int);
int inkUnlessZero(int color) { return color != 0 ? 1 : 0; }
int lowThreeBits(int color) { return color & 7; }
int lowFourBits(int color) { return color & 15; }
int inkUnlessFifteen(int color) { return (color & 15) != 15 ? 1 : 0; }
int inkUnlessSeven(int color) { return (color & 7) != 7 ? 1 : 0; }

struct Case {
    const char* driver;
    int mode;
    bool landscape;
    int dpi;
    int widthPx;  // portrait
    int heightPx;
    int planes;
    std::vector<int> methods;  // the compression methods the printer may be sent
    int pageColor;  // the page is filled with it before drawing
    ColorToBits bits;
    const char* header;  // exact bytes up to the first row; nullptr: not checked
};

const char* const LJ2_300_HEADER = "\x1B" "E\x1B&l0O\x1B&l0L\x1B&l0E\x1B*p0x0Y\x1B*t300R\x1B*r1A";
const char* const DJ500C_75_HEADER =
    "\x1B" "E\x1B&l0O\x1B&l2A\x1B&l0L\x1B&l0E\x1B*p0x0Y\x1B*t75R\x1B*r-3U\x1B*r600S\x1B*b9M\x1B*r1A";
const char* const PJ_180_8_HEADER = "\x1B" "E\x1B&l0L\x1B*t180R\x1B*r3U\x1B*r1440S\x1B*b1M\x1B*r1A";

const Case CASES[] = {
    {"HPLJ2", 0, false, 75, 612, 800, 1, {}, 0, inkUnlessZero, nullptr},
    {"HPLJ2", 3, true, 300, 2450, 3200, 1, {}, 0, inkUnlessZero, LJ2_300_HEADER},
    {"DJ500B", 1, false, 100, 800, 1033, 1, {2, 3}, 0, inkUnlessZero, nullptr},
    {"DJ500B", 2, true, 150, 1200, 1550, 1, {2, 3}, 0, inkUnlessZero, nullptr},
    {"DJ500C", 0, false, 75, 600, 775, 3, {9}, 0, lowThreeBits, DJ500C_75_HEADER},
    {"DJ500C", 1, true, 100, 800, 1033, 3, {9}, 0, lowThreeBits, nullptr},
    {"HPPJ", 0, false, 90, 720, 945, 1, {1}, 15, inkUnlessFifteen, nullptr},
    {"HPPJ", 1, true, 90, 720, 945, 4, {1}, 15, lowFourBits, nullptr},
    {"HPPJ", 2, true, 180, 1440, 1890, 1, {1}, 7, inkUnlessSeven, nullptr},
    {"HPPJ", 3, false, 180, 1440, 1890, 3, {1}, 7, lowThreeBits, PJ_180_8_HEADER},
};

class PclDriverTest : public ::testing::Test {
protected:
    // Draws the test picture on the printer page and returns the page raster
    // (read back with getpixel) before closegraph prints it. Every colour the
    // mode has, in bars near the top-left only, distinct colours in the
    // corners, and a colour number above the mask, so that a wrong turn, a
    // lost row or a wrong plane shows.
    // escAfterMs: Esc is typed that long into the printing, when not negative.
    static std::vector<std::uint8_t> drawAndPrint(const Case& c, ScriptedPc& pc, int& width, int& height,
                                                  int escAfterMs = -1)
    {
        int driver = installuserdriver(c.driver, nullptr);
        int mode = c.mode + PRINTER_BIT + (c.landscape ? LANDSCAPE_BIT : 0);
        initgraph(&driver, &mode, "");
        if (graphresult() != grOk) {
            ADD_FAILURE() << c.driver << " did not open mode " << c.mode;
            return {};
        }
        width = getmaxx() + 1;
        height = getmaxy() + 1;
        const int maxColor = getmaxcolor();
        setfillstyle(SOLID_FILL, c.pageColor);
        bar(0, 0, width - 1, height - 1);
        for (int color = 0; color <= maxColor; ++color) {
            setfillstyle(SOLID_FILL, color);
            bar(9 + color * 5, 3, 12 + color * 5, 17 + color);
        }
        setcolor(maxColor);
        line(0, height / 2, width / 3, height - 1);
        putpixel(0, 0, 1);
        putpixel(width - 1, 0, 2 % (maxColor + 1));
        putpixel(0, height - 1, 3 % (maxColor + 1));
        putpixel(width - 1, height - 1, 4 % (maxColor + 1));
        putpixel(5, 40, 200);
        std::vector<std::uint8_t> raster(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                raster[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    static_cast<std::uint8_t>(getpixel(x, y));
            }
        }
        if (escAfterMs >= 0) {
            pc.host.wait(static_cast<std::uint64_t>(escAfterMs)).typePcKeys("\x1b");
        }
        closegraph();
        return raster;
    }

private:
    ScratchDirectory scratch_{"pcl"};
};

TEST_F(PclDriverTest, PrintedRasterMatchesThePageInEveryPlane)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.driver) + " mode " + std::to_string(c.mode) + (c.landscape ? " landscape" : ""));
        ScriptedPc pc;
        int width = 0;
        int height = 0;
        const std::vector<std::uint8_t> raster = drawAndPrint(c, pc, width, height);
        ASSERT_FALSE(raster.empty());
        ASSERT_EQ(width, c.landscape ? c.heightPx : c.widthPx);
        ASSERT_EQ(height, c.landscape ? c.widthPx : c.heightPx);

        const std::string bytes = readText("LPT1.PRN");
        const PclPage page = readPcl(bytes);
        ASSERT_EQ(page.error, "");
        EXPECT_EQ(page.dpi, c.dpi);
        EXPECT_EQ(std::abs(page.planes), c.planes);  // -3: CMY planes
        if (c.planes > 1) {
            EXPECT_EQ(page.widthPx, c.widthPx);
        }
        EXPECT_EQ(page.methodsUsed.empty(), c.methods.empty());
        for (const int method : page.methodsUsed) {
            EXPECT_NE(std::find(c.methods.begin(), c.methods.end(), method), c.methods.end()) << "method " << method;
        }
        if (c.header != nullptr) {
            EXPECT_EQ(bytes.substr(0, page.firstRowAt), c.header);
        }
        // End of raster, form feed, reset.
        ASSERT_NE(page.rasterEndAt, std::string::npos);
        EXPECT_EQ(bytes.substr(page.rasterEndAt), "\x1B*rB\f\x1B" "E");

        // Blank rows at the foot are not sent.
        ASSERT_LE(page.rows.size(), static_cast<std::size_t>(c.heightPx));
        for (std::size_t y = 0; y < page.rows.size(); ++y) {
            const auto& row = page.rows[y];
            ASSERT_EQ(row.size(), static_cast<std::size_t>(c.planes)) << "row " << y;
            for (const std::string& plane : row) {
                ASSERT_LE(plane.size(), static_cast<std::size_t>((c.widthPx + 7) / 8)) << "row " << y;
            }
        }
        int mismatches = 0;
        for (int y = 0; y < c.heightPx && mismatches < 5; ++y) {
            for (int x = 0; x < c.widthPx && mismatches < 5; ++x) {
                // Portrait (x, y) shows landscape (width - 1 - y, x).
                const int pageX = c.landscape ? width - 1 - y : x;
                const int pageY = c.landscape ? x : y;
                const int color = raster[static_cast<std::size_t>(pageY) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(pageX)];
                if (printedBits(page, x, y) != c.bits(color)) {
                    ++mismatches;
                    ADD_FAILURE() << "portrait pixel (" << x << ", " << y << ") page colour " << color << " printed "
                                  << printedBits(page, x, y);
                }
            }
        }
    }
}

// Blank stretches of the sheet: 3 rows at the top, 7 and 6 between inked
// rows, and the foot. However a printer takes them, the sheet reads back as
// the page: the LaserJet II sends every blank row, the DeskJets move down
// over 7 or more (shorter stretches go as rows, which in delta rows must
// clear the ink above them), the PaintJet moves down over every blank row
// (in its colour palettes white is all ones), and only the LaserJet II sends
// the blank foot.
TEST_F(PclDriverTest, BlankRowsGoAsEachPrinterTakesThemAndReadBackAsPaper)
{
    struct BlankCase {
        const char* driver;
        int mode;
        std::uint8_t paper;
        std::uint8_t ink;
        ColorToBits bits;
        int rowsMovedOver;
        bool footSent;
    };
    const BlankCase cases[] = {
        {"HPLJ2", 0, 0, 1, inkUnlessZero, 0, true},
        {"DJ500B", 0, 0, 1, inkUnlessZero, 7, false},
        {"DJ500C", 0, 0, 5, lowThreeBits, 7, false},
        {"HPPJ", 0, 15, 3, inkUnlessFifteen, 3 + 7 + 6, false},
        {"HPPJ", 1, 15, 3, lowFourBits, 3 + 7 + 6, false},
        {"HPPJ", 3, 7, 1, lowThreeBits, 3 + 7 + 6, false},
    };
    constexpr int LAST_INKED_ROW = 19;
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " mode " + std::to_string(c.mode));
        auto driver = makePrinterDriver(c.driver);
        PageFormat format;
        ASSERT_EQ(driver->open(PRINTER_BIT + c.mode, format), grOk);
        const int width = format.widthPx;
        std::vector<std::uint8_t> page(static_cast<std::size_t>(width) * format.heightPx, c.paper);
        const auto ink = [&](int x, int y) { page[static_cast<std::size_t>(y) * width + x] = c.ink; };
        for (int x = 0; x < width; ++x) {
            ink(x, 3);
            if (x < width / 2) {
                ink(x, 11);
            }
            if (x % 16 < 5) {
                ink(x, 18);
            }
        }
        ink(width - 1, LAST_INKED_ROW);
        ASSERT_EQ(driver->printPage(PageRaster{page.data(), width, format.heightPx}).outcome,
                  ports::PageOutcome::Printed);

        const PclPage printed = readPcl(readText("LPT1.PRN"));
        ASSERT_EQ(printed.error, "");
        EXPECT_EQ(printed.rows.size(), static_cast<std::size_t>(c.footSent ? format.heightPx : LAST_INKED_ROW + 1));
        EXPECT_EQ(printed.rowsMovedOver, c.rowsMovedOver);
        int mismatches = 0;
        for (int y = 0; y < format.heightPx; ++y) {
            for (int x = 0; x < width; ++x) {
                const int want = c.bits(page[static_cast<std::size_t>(y) * width + x]);
                if (printedBits(printed, x, y) != want && mismatches++ == 0) {
                    ADD_FAILURE() << "first difference at (" << x << ", " << y << "): " << printedBits(printed, x, y)
                                  << " instead of " << want;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// The PaintJet's colour modes end the raster (ESC*r#S) at the byte that holds
// the page's rightmost colour on the sheet; the sheet right of it reads as
// paper. A blank page keeps the whole width.
TEST_F(PclDriverTest, PaintJetRasterEndsAtTheRightmostColour)
{
    struct WidthCase {
        int mode;
        bool landscape;
        int paper;
        int markX, markY;  // on the page; -1: none
        int rasterWidth;
    };
    const WidthCase cases[] = {
        {3, false, 7, 100, 50, 104},
        {3, false, 7, 1439, 50, 1440},
        {1, true, 15, 30, 200, 208},  // sheet column x is page row x
        {3, false, 7, -1, -1, 1440},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.landscape ? " landscape" : "") + " mark at " +
                     std::to_string(c.markX));
        auto driver = makePrinterDriver("HPPJ");
        PageFormat format;
        ASSERT_EQ(driver->open(PRINTER_BIT + c.mode + (c.landscape ? LANDSCAPE_BIT : 0), format), grOk);
        const int width = format.widthPx;
        std::vector<std::uint8_t> page(static_cast<std::size_t>(width) * format.heightPx,
                                       static_cast<std::uint8_t>(c.paper));
        if (c.markX >= 0) {
            page[static_cast<std::size_t>(c.markY) * width + c.markX] = 1;
        }
        ASSERT_EQ(driver->printPage(PageRaster{page.data(), width, format.heightPx}).outcome,
                  ports::PageOutcome::Printed);

        const PclPage printed = readPcl(readText("LPT1.PRN"));
        ASSERT_EQ(printed.error, "");
        EXPECT_EQ(printed.widthPx, c.rasterWidth);
        if (c.markX >= 0) {
            const int sheetX = c.landscape ? c.markY : c.markX;
            const int sheetY = c.landscape ? width - 1 - c.markX : c.markY;
            EXPECT_EQ(printedBits(printed, sheetX, sheetY), 1);
            EXPECT_EQ(printedBits(printed, sheetX + 1, sheetY), c.paper);
        }
    }
}

// The 16-colour PaintJet mode programs the whole colour map before the raster,
// within the printer's ranges: 0 black, 15 white.
TEST_F(PclDriverTest, PaintJetSixteenColoursLoadsTheWholePalette)
{
    ScriptedPc pc;
    int width = 0;
    int height = 0;
    ASSERT_FALSE(drawAndPrint(CASES[7], pc, width, height).empty());
    const PclPage page = readPcl(readText("LPT1.PRN"));
    ASSERT_EQ(page.error, "");
    EXPECT_EQ(page.palette[0], (std::array<int, 3>{4, 4, 6}));
    EXPECT_EQ(page.palette[15], (std::array<int, 3>{90, 88, 85}));
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(page.palette[i][0], 4);
        EXPECT_LE(page.palette[i][0], 90);
        EXPECT_GE(page.palette[i][1], 4);
        EXPECT_LE(page.palette[i][1], 88);
        EXPECT_GE(page.palette[i][2], 6);
        EXPECT_LE(page.palette[i][2], 85);
    }
    // Red (1) and blue (4) come out different from each other and from black.
    EXPECT_NE(page.palette[1], page.palette[4]);
    EXPECT_NE(page.palette[1], page.palette[0]);
}

TEST_F(PclDriverTest, ModesAboveThreeAreRefused)
{
    for (const char* name : {"HPLJ2", "DJ500B", "DJ500C", "HPPJ"}) {
        for (const int mode : {4, 7}) {
            SCOPED_TRACE(std::string(name) + " mode " + std::to_string(mode));
            auto driver = makePrinterDriver(name);
            ASSERT_NE(driver, nullptr);
            PageFormat format;
            EXPECT_EQ(driver->open(mode, format), grInvalidMode);
        }
    }
}

// Esc stops the raster early, and the page still ends properly. A file holds
// whole pages only, so the page goes to a program that keeps what it reads.
TEST_F(PclDriverTest, EscEndsThePageEarly)
{
    std::ofstream("ports.cfg") << "LPT1: command dd of=got.prn status=none\n";
    ScriptedPc pc;
    int width = 0;
    int height = 0;
    const Case& c = CASES[2];
    ASSERT_FALSE(drawAndPrint(c, pc, width, height, 5).empty());
    EXPECT_EQ(lastPageResult().outcome, ports::PageOutcome::Aborted);
    const std::string bytes = readText("got.prn");
    const PclPage page = readPcl(bytes);
    ASSERT_EQ(page.error, "");
    EXPECT_GT(page.rows.size(), 0u);
    EXPECT_LT(page.rows.size(), static_cast<std::size_t>(c.heightPx));
    ASSERT_NE(page.rasterEndAt, std::string::npos);
    EXPECT_EQ(bytes.substr(page.rasterEndAt), "\x1B*rB\f\x1B" "E");
}

// Esc before the first row sends nothing at all, so no blank sheet comes out;
// the previous page file stays as it was.
TEST_F(PclDriverTest, EscBeforeTheFirstRowSendsNothing)
{
    std::ofstream("LPT1.PRN") << "the previous page";
    std::ofstream("ports.cfg") << "LPT2: command dd of=got.prn status=none\n";
    for (const int port : {0, 32}) {
        SCOPED_TRACE(port);
        Case c = CASES[0];
        ScriptedPc pc;
        int driver = installuserdriver(c.driver, nullptr);
        int mode = c.mode + PRINTER_BIT + port;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
        bar(10, 10, 100, 100);
        pc.host.typePcKeys("\x1b");
        closegraph();
        EXPECT_EQ(lastPageResult().outcome, ports::PageOutcome::Aborted);
    }
    EXPECT_EQ(readText("LPT1.PRN"), "the previous page");
    EXPECT_EQ(readText("got.prn"), "");
}

// Every page starts as unprinted paper, whatever number paper has in the
// printer's colours: what the program does not draw carries no ink.
TEST_F(PclDriverTest, APageStartsAsPaper)
{
    struct PaperCase {
        const char* driver;
        int mode;
        int paperBits;  // what a reader finds where nothing was drawn
    };
    const PaperCase cases[] = {
        {"HPLJ2", 0, 0}, {"DJ500B", 0, 0}, {"DJ500C", 0, 0},
        {"HPPJ", 0, 0},  {"HPPJ", 1, 15},  {"HPPJ", 2, 0}, {"HPPJ", 3, 7},
    };
    for (const PaperCase& c : cases) {
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(std::string(c.driver) + " mode " + std::to_string(c.mode) + (landscape ? " landscape" : ""));
            ScriptedPc pc;
            int driver = installuserdriver(c.driver, nullptr);
            int mode = c.mode + PRINTER_BIT + (landscape ? LANDSCAPE_BIT : 0);
            initgraph(&driver, &mode, "");
            ASSERT_EQ(graphresult(), grOk);
            const int width = getmaxx() + 1;
            setfillstyle(SOLID_FILL, 1);
            bar(0, 0, 7, 7);  // one small mark in the page's top-left corner
            closegraph();
            ASSERT_EQ(lastPageResult().outcome, ports::PageOutcome::Printed);
            const PclPage page = readPcl(readText("LPT1.PRN"));
            ASSERT_EQ(page.error, "");
            int inked = 0;
            for (std::size_t y = 0; y < page.rows.size(); ++y) {
                std::size_t rowBytes = 0;
                for (const std::string& plane : page.rows[y]) {
                    rowBytes = std::max(rowBytes, plane.size());
                }
                for (int x = 0; x < std::max(static_cast<int>(rowBytes) * 8, 1); ++x) {
                    // The mark, turned onto the portrait sheet in landscape.
                    const int pageX = landscape ? width - 1 - static_cast<int>(y) : x;
                    const int pageY = landscape ? x : static_cast<int>(y);
                    if (pageX < 8 && pageY < 8) {
                        continue;
                    }
                    inked += pixelBits(page.rows[y], x) != c.paperBits ? 1 : 0;
                }
            }
            EXPECT_EQ(inked, 0);
        }
    }
}

}  // namespace
