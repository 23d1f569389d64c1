// The "PSBGI" driver: its pages, and the PostScript it sends to the port as
// Ghostscript renders it, pixel for pixel against the page raster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/graph_mode.h"
#include "platform/graphics/graphics.h"
#include "platform/printers/printer_driver.h"
#include "platform/printers/printer_drivers.h"
#include "tests/support/files.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/netpbm.h"
#include "tests/support/readers.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int PRINTER_BIT = graph_mode::PRINTER;
constexpr int LANDSCAPE_BIT = graph_mode::LANDSCAPE;
// The sheet at 300 dpi, and the picture's offset on it.
constexpr int SHEET_WIDTH_PX = 2550;
constexpr int SHEET_HEIGHT_PX = 3300;
constexpr int MARGIN_PX = POSTSCRIPT_MARGIN_PT * POSTSCRIPT_DPI / 72;

struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::optional<GrayImage> readPgm(const fs::path& path)
{
    auto image = readNetpbm(path, "P5");
    if (!image) {
        return std::nullopt;
    }
    return GrayImage{image->width, image->height, std::move(image->bytes)};
}

// A page with every colour number the program draws with (0 to 15 and 63)
// plus one above 63, in bands, single pixels and a diagonal line, and a frame
// of ink at the very edge so an offset or a lost row shows.
std::vector<std::uint8_t> testPage(int width, int height)
{
    std::vector<std::uint8_t> page(static_cast<std::size_t>(width) * height, 0);
    const std::uint8_t numbers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 63, 200};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t color = 0;
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                color = 15;
            } else if (y < height / 3) {
                color = numbers[(x / 37 + y / 41) % 18];
            } else if (y < 2 * height / 3) {
                color = numbers[(x * 7 + y * 3) % 18];
            } else if (x == y % width) {
                color = 1;
            }
            page[static_cast<std::size_t>(y) * width + x] = color;
        }
    }
    return page;
}

class PostScriptDriverTest : public ::testing::Test {
protected:
    // Opens the driver with the code, prints the page on LPT1: and returns
    // the page's size.
    static PageFormat print(int modeCode, const std::vector<std::uint8_t>* page = nullptr,
                            std::vector<std::uint8_t>* printed = nullptr)
    {
        auto driver = makePrinterDriver("PSBGI");
        PageFormat format;
        if (driver == nullptr || driver->open(modeCode, format) != grOk) {
            ADD_FAILURE() << "PSBGI did not open with code " << modeCode;
            return format;
        }
        std::vector<std::uint8_t> own = page ? *page : testPage(format.widthPx, format.heightPx);
        (void)driver->printPage(PageRaster{own.data(), format.widthPx, format.heightPx});
        if (printed != nullptr) {
            *printed = own;
        }
        return format;
    }

    // Renders LPT1.PRN at 300 dpi on a Letter sheet; gs's error output in errors.
    static std::optional<GrayImage> render(std::string& errors)
    {
        const std::string command =
            "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r300 -dDEVICEWIDTHPOINTS=612 "
            "-dDEVICEHEIGHTPOINTS=792 -dFIXEDMEDIA -sOutputFile=page.pgm LPT1.PRN > gs.out 2> gs.err";
        const int status = std::system(command.c_str());
        errors = readText("gs.out") + readText("gs.err");
        if (status != 0) {
            errors += "\n(exit status " + std::to_string(status) + ")";
        }
        return readPgm("page.pgm");
    }

    ScratchDirectory scratch_{"ps"};
};

TEST_F(PostScriptDriverTest, PagesFillTheLetterSheetAtThreeHundredDpiAndOtherModesAreRefused)
{
    struct Case {
        int modeCode;
        int width;
        int height;
        int maxColor;
    };
    const Case cases[] = {
        {PRINTER_BIT + 0, 2400, 3150, 1},
        {PRINTER_BIT + 1, 2400, 3150, 15},
        {PRINTER_BIT + LANDSCAPE_BIT + 0, 3150, 2400, 1},
        {PRINTER_BIT + LANDSCAPE_BIT + 1 + 40, 3150, 2400, 15},
    };
    auto driver = makePrinterDriver("psbgi");
    ASSERT_NE(driver, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeCode);
        PageFormat format;
        ASSERT_EQ(driver->open(c.modeCode, format), grOk);
        EXPECT_EQ(format.widthPx, c.width);
        EXPECT_EQ(format.heightPx, c.height);
        EXPECT_EQ(format.maxColor, c.maxColor);
        EXPECT_EQ(format.xasp, format.yasp);
        EXPECT_EQ(format.colorMask, 0xFF);  // 63 reaches the driver
    }
    for (const int mode : {2, 7}) {
        PageFormat format;
        EXPECT_EQ(driver->open(PRINTER_BIT + mode, format), grInvalidMode);
    }
}

// The grey the page should show for a colour number: 2 colours, paper white
// and everything else black; 16 greys, 0 white to 15 black by the low 4 bits.
int expectedGray(bool grayscale, std::uint8_t color)
{
    if (!grayscale) {
        return color == 0 ? 255 : 0;
    }
    return 17 * (15 - (color & 0x0F));
}

TEST_F(PostScriptDriverTest, GhostscriptRendersThePageCleanlyAndExactly)
{
    SKIP_OR_FAIL_WITHOUT(IndependentReader::Ghostscript);
    for (const bool grayscale : {false, true}) {
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(testing::Message() << (grayscale ? "16 greys" : "2 colours")
                                            << (landscape ? ", landscape" : ", portrait"));
            std::vector<std::uint8_t> page;
            const PageFormat format =
                print(PRINTER_BIT + (grayscale ? 1 : 0) + (landscape ? LANDSCAPE_BIT : 0), nullptr, &page);

            const std::string document = readText("LPT1.PRN");
            EXPECT_EQ(document.rfind("%!PS-Adobe-3.0\n", 0), 0u);
            for (const char* line : {"\n%%BoundingBox: 18 18 594 774\n", "\n%%Pages: 1\n", "\n%%LanguageLevel: 2\n",
                                     "\n%%EndComments\n", "\n%%Page: 1 1\n"}) {
                EXPECT_NE(document.find(line), std::string::npos) << line;
            }
            EXPECT_NE(document.find(landscape ? "\n%%Orientation: Landscape\n" : "\n%%Orientation: Portrait\n"),
                      std::string::npos);
            EXPECT_GE(document.size(), 6u);
            EXPECT_EQ(document.substr(document.size() - 6), "%%EOF\n");
            // No line of the image data may pass for a comment.
            std::istringstream lines(document);
            int commentLines = 0;
            for (std::string line; std::getline(lines, line);) {
                commentLines += line.rfind('%', 0) == 0 ? 1 : 0;
            }
            EXPECT_EQ(commentLines, 12);

            std::string errors;
            const std::optional<GrayImage> sheet = render(errors);
            EXPECT_EQ(errors, "");
            ASSERT_TRUE(sheet.has_value());
            ASSERT_EQ(sheet->width, SHEET_WIDTH_PX);
            ASSERT_EQ(sheet->height, SHEET_HEIGHT_PX);

            // Where raster pixel (x, y) lands on the sheet. Landscape turns the
            // picture a quarter to the left: its top runs down the left edge.
            const auto sheetPoint = [&](int x, int y) {
                return landscape ? std::pair{MARGIN_PX + y, SHEET_HEIGHT_PX - 1 - MARGIN_PX - x}
                                 : std::pair{MARGIN_PX + x, MARGIN_PX + y};
            };
            std::vector<bool> covered(sheet->pixels.size(), false);
            int mismatches = 0;
            for (int y = 0; y < format.heightPx; ++y) {
                for (int x = 0; x < format.widthPx; ++x) {
                    const auto [sx, sy] = sheetPoint(x, y);
                    covered[static_cast<std::size_t>(sy) * SHEET_WIDTH_PX + sx] = true;
                    const int expected = expectedGray(grayscale, page[static_cast<std::size_t>(y) * format.widthPx + x]);
                    if (sheet->at(sx, sy) != expected && mismatches++ == 0) {
                        ADD_FAILURE() << "first difference at raster (" << x << ", " << y << "): "
                                      << int{sheet->at(sx, sy)} << " instead of " << expected;
                    }
                }
            }
            EXPECT_EQ(mismatches, 0);
            int marked = 0;
            for (std::size_t i = 0; i < covered.size(); ++i) {
                marked += !covered[i] && sheet->pixels[i] != 255 ? 1 : 0;
            }
            EXPECT_EQ(marked, 0) << "ink outside the picture";
        }
    }
}

// A grey-scale page goes in the fewest bits a sample that hold the grey
// levels it uses, and still prints every level exactly: one level, two that
// are neither white nor black (63 is level 15), in stretches and side by
// side, three (200 is level 8), five, and all sixteen. The first colour fills the top of the page and nothing
// else, so a level seen only in one long stretch is not lost; below it
// neighbouring pixels differ, so a sample in the wrong place or the wrong
// grey for an index shows.
TEST_F(PostScriptDriverTest, GreyPagesGoInTheFewestBitsThatHoldTheirLevels)
{
    SKIP_OR_FAIL_WITHOUT(IndependentReader::Ghostscript);
    struct LevelCase {
        std::vector<std::uint8_t> colours;
        int bitsPerSample;
    };
    const LevelCase cases[] = {
        {{7}, 1},
        {{3, 63}, 1},
        {{5, 9, 5}, 1},  // below the top, two levels side by side
        {{0, 7, 200}, 2},
        {{1, 2, 3, 4, 5}, 4},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 4},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours.size() << " colours");
        const int width = POSTSCRIPT_SHORT_SIDE_PX;
        const int height = POSTSCRIPT_LONG_SIDE_PX;
        std::vector<std::uint8_t> page(static_cast<std::size_t>(width) * height);
        const std::size_t others = std::max<std::size_t>(c.colours.size() - 1, 1);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t index =
                    y < height / 8 ? 0
                                   : std::min(c.colours.size() - 1, 1 + static_cast<std::size_t>(x + y / 3) % others);
                page[static_cast<std::size_t>(y) * width + x] = c.colours[index];
            }
        }
        print(PRINTER_BIT + 1, &page);
        const std::string document = readText("LPT1.PRN");
        EXPECT_NE(document.find("/BitsPerComponent " + std::to_string(c.bitsPerSample) + " "), std::string::npos);

        std::string errors;
        const std::optional<GrayImage> sheet = render(errors);
        EXPECT_EQ(errors, "");
        ASSERT_TRUE(sheet.has_value());
        int mismatches = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int expected = expectedGray(true, page[static_cast<std::size_t>(y) * width + x]);
                const int got = sheet->at(MARGIN_PX + x, MARGIN_PX + y);
                if (got != expected && mismatches++ == 0) {
                    ADD_FAILURE() << "first difference at raster (" << x << ", " << y << "): " << got << " instead of "
                                  << expected;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(PostScriptDriverTest, EscEndsTheDocumentCleanlyWithThePageCutShort)
{
    SKIP_OR_FAIL_WITHOUT(IndependentReader::Ghostscript);
    // A file holds whole pages only: the page goes to a program that keeps it,
    // and from there where the reader expects it.
    std::ofstream("ports.cfg") << "LPT1: command dd of=LPT1.PRN status=none\n";
    ScriptedPc pc;
    pc.host.wait(20).typePcKeys("\x1b");
    std::vector<std::uint8_t> page;
    const PageFormat format = print(PRINTER_BIT + 1, nullptr, &page);
    const std::string document = readText("LPT1.PRN");
    EXPECT_EQ(document.substr(document.size() - 6), "%%EOF\n");

    std::string errors;
    const std::optional<GrayImage> sheet = render(errors);
    EXPECT_EQ(errors, "");
    ASSERT_TRUE(sheet.has_value());
    // The first rows are printed as drawn; the last row, a line of ink, is not.
    for (int x = 0; x < format.widthPx; ++x) {
        ASSERT_EQ(sheet->at(MARGIN_PX + x, MARGIN_PX + 1), expectedGray(true, page[format.widthPx + x])) << x;
        ASSERT_EQ(sheet->at(MARGIN_PX + x, MARGIN_PX + format.heightPx - 1), 255) << x;
    }
}

TEST_F(PostScriptDriverTest, GoesToThePortInTheModeCode)
{
    std::ofstream("ports.cfg") << "COM2: file plate.ps\n";
    print(PRINTER_BIT + 40 + 0, nullptr, nullptr);
    EXPECT_FALSE(fs::exists("LPT1.PRN"));
    EXPECT_EQ(readText("plate.ps").rfind("%!PS-Adobe-3.0", 0), 0u);
}

}  // namespace
