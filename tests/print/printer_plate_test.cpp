#include "print/printer_plate.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "plate/fit_text.h"
#include "platform/graphics/graphics.h"
#include "pressroom/press_choices.h"
#include "settings/printer_config.h"
#include "tests/support/graphics_test.h"
#include "tests/support/scoped_print_palette.h"
#include "tests/support/scoped_printer_config.h"

namespace {

using gfxtest::Box;
using gfxtest::Picture;

// A page whose getmaxx() is 1000 and getmaxy() 700, so sx = 10 and sy = 7.
constexpr int PAGE_MAX_X = 1000;
constexpr int PAGE_MAX_Y = 700;

// Page colours chosen so that a swapped palette entry shows: the page is
// drawn with entry 0 and ink from entry 2; entries 1 and 3 must never appear.
constexpr std::array<std::int16_t, 4> PALETTE = {3, 11, 5, 13};
constexpr int PAGE = 3;
constexpr int INK = 5;
constexpr int UNTOUCHED = 0;  // a fresh page, never cleared by the renderer

// The plate as drawn on this page, and the bands.
constexpr Box PLATE = {40, 119, 960, 581};
constexpr Box TOP_BAND = {250, 35, 750, 140};
constexpr Box BOTTOM_BAND = {250, 560, 750, 665};

constexpr const char* LONG_FRAME = "WWWWWWWWWWWWWWWWWWWW";

class PrinterPlateTest : public gfxtest::GraphicsTest {
protected:
    void SetUp() override
    {
        registerAll();
        openPage(PAGE_MAX_X + 1, PAGE_MAX_Y + 1);
    }

    // The page after the renderer drew on a fresh one.
    Picture draw(const char* state, const char* license, const char* year, const char* month, const char* topFrame,
                 const char* bottomFrame)
    {
        graphdefaults();
        setbkcolor(UNTOUCHED);
        cleardevice();
        DrawPrinterPlate(state, license, year, month, topFrame, bottomFrame);
        return snapshot();
    }

    // Text drawn once in colour INK on a cleared page, fitted to height and
    // maxWidth and justified at (x, y): the reference the page is held to.
    Picture textOnce(int font, int charSize, const char* text, std::int16_t height, std::int16_t maxWidth, int x,
                     int y, int horizontal = CENTER_TEXT)
    {
        graphdefaults();
        cleardevice();
        setcolor(INK);
        settextjustify(horizontal, CENTER_TEXT);
        settextstyle(font, HORIZ_DIR, charSize);
        FitText(height, maxWidth, text);
        outtextxy(x, y, text);
        return snapshot();
    }

    ScopedPrinterConfig settings_;
    ScopedPrintPalette palette_{PALETTE};
};

// A box as its four edges, for comparing.
std::array<int, 4> corners(const Box& box)
{
    return {box.left, box.top, box.right, box.bottom};
}

constexpr Box WHOLE_PAGE = {0, 0, PAGE_MAX_X, PAGE_MAX_Y};

// Checks that every pixel of region is `ink` where reference holds INK and
// `fill(x, y)` elsewhere; names the first few that are not.
template <typename Fill>
::testing::AssertionResult regionMatches(const Picture& page, const Picture& reference, const Box& region, int ink,
                                         Fill fill)
{
    int wrong = 0;
    std::string report;
    for (int y = region.top; y <= region.bottom; ++y) {
        for (int x = region.left; x <= region.right; ++x) {
            const int expected = reference.at(x, y) == INK ? ink : fill(x, y);
            if (page.at(x, y) != expected) {
                if (wrong < 6) {
                    report += " (" + std::to_string(x) + "," + std::to_string(y) + ")=" +
                              std::to_string(page.at(x, y)) + " expected " + std::to_string(expected) + ";";
                }
                ++wrong;
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << wrong << " pixels differ:" << report;
}

::testing::AssertionResult regionMatches(const Picture& page, const Picture& reference, const Box& region, int ink,
                                         int fill)
{
    return regionMatches(page, reference, region, ink, [fill](int, int) { return fill; });
}

// The union of picture's INK pixels shifted by each offset: what drawing the
// same text at each offset gives.
Picture shiftedUnion(const Picture& picture, std::initializer_list<std::array<int, 2>> offsets)
{
    Picture result(picture.width, picture.height);
    for (const auto& [dx, dy] : offsets) {
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.at(x, y) == INK) {
                    result.set(x + dx, y + dy, INK);
                }
            }
        }
    }
    return result;
}

// WIDE_DOT_FILL: a dot every eight pixels on rows 0 and 4 of each eight, and
// half a step along on rows 2 and 6.
bool wideDot(int x, int y)
{
    return (y % 4 == 0 && x % 8 == 0) || (y % 4 == 2 && x % 8 == 4);
}

// ---- The plate body ----

TEST_F(PrinterPlateTest, PlateHasAHeavyOutlineAroundAnEmptyBodyAndNothingElse)
{
    const Picture page = draw("", "", "", "", "", "");
    EXPECT_EQ(getbkcolor(), PAGE);
    // Five thick rectangles on the diagonal, then the bar over the inner half:
    // three ink pixels stay outside each edge.
    for (int d = 1; d <= 3; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(page.at(PLATE.left - d, 350), INK);
        EXPECT_EQ(page.at(PLATE.right + d, 350), INK);
        EXPECT_EQ(page.at(500, PLATE.top - d), INK);
        EXPECT_EQ(page.at(500, PLATE.bottom + d), INK);
        if (d < 3) {  // the thick line's ends are not squared off
            EXPECT_EQ(page.at(PLATE.left - d, PLATE.top - d), INK);
            EXPECT_EQ(page.at(PLATE.right + d, PLATE.bottom + d), INK);
        }
    }
    // Monochrome: an empty fill, so the body is the page colour right up to
    // its edge, and no text, band or placed text is drawn on an empty plate.
    EXPECT_EQ(corners(boxOf(page, PAGE, WHOLE_PAGE)), corners(PLATE));
    const Box outline = {PLATE.left - 3, PLATE.top - 3, PLATE.right + 3, PLATE.bottom + 3};
    EXPECT_EQ(corners(gfxtest::boundingBox(page, UNTOUCHED)), corners(outline));
    EXPECT_EQ(page.count(INK) + page.count(PAGE) + page.count(UNTOUCHED), page.width * page.height);
    EXPECT_EQ(page.count(PAGE), PLATE.width() * PLATE.height());
}

TEST_F(PrinterPlateTest, LicenceIsNineCopiesAroundItsCentreFittedToTheBody)
{
    // A short licence at the full height, and a long one that the width
    // limit of 800 narrows.
    for (const char* license : {"ABC123", "WWWWWWWWWW"}) {
        SCOPED_TRACE(license);
        const Picture page = draw("", license, "", "", "", "");
        const Picture once = textOnce(BOLD_FONT, 9, license, 350, 800, 520, 315);
        const Picture expected =
            shiftedUnion(once, {{0, 0}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {-2, -2}, {2, 2}, {-2, 2}, {2, -2}});
        EXPECT_TRUE(regionMatches(page, expected, PLATE, INK, PAGE));

        const Box ink = boxOf(page, INK, PLATE);
        ASSERT_FALSE(ink.empty());
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 520, 8);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 315, 2);
        EXPECT_LE(ink.width(), 800 + 4 + 6);
    }
    // The long licence really is held to the width: far wider at its height.
    settextstyle(BOLD_FONT, HORIZ_DIR, 0);
    FitText(350, 32000, "WWWWWWWWWW");
    EXPECT_GT(textwidth("WWWWWWWWWW"), 900);
}

// ---- Frame bands ----

TEST_F(PrinterPlateTest, FrameBandsCarryTheirTextsCentredAndFitted)
{
    const Picture page = draw("", "", "", "", LONG_FRAME, LONG_FRAME);
    // The top text may be 480 wide, the bottom one only 450.
    const Picture top = textOnce(TRIPLEX_FONT, 4, LONG_FRAME, 70, 480, 500, 77);
    const Picture bottom = textOnce(TRIPLEX_FONT, 4, LONG_FRAME, 70, 450, 500, 609);
    EXPECT_TRUE(regionMatches(page, top, TOP_BAND, INK, PAGE));
    EXPECT_TRUE(regionMatches(page, bottom, BOTTOM_BAND, INK, PAGE));
    EXPECT_GT(boxOf(top, INK, WHOLE_PAGE).width(), boxOf(bottom, INK, WHOLE_PAGE).width() + 20);
    // The thick outline keeps one pixel outside the band's bar.
    EXPECT_EQ(page.at(TOP_BAND.left - 1, 80), INK);
    EXPECT_EQ(page.at(TOP_BAND.right + 1, 80), INK);
    EXPECT_EQ(page.at(400, TOP_BAND.top - 1), INK);
    EXPECT_EQ(page.at(400, TOP_BAND.top - 2), UNTOUCHED);
    EXPECT_EQ(page.at(400, BOTTOM_BAND.bottom + 1), INK);
    EXPECT_EQ(page.at(BOTTOM_BAND.left - 2, 640), UNTOUCHED);
}

TEST_F(PrinterPlateTest, AnEmptyFrameTextLeavesOutItsWholeBand)
{
    const Picture plateOnly = draw("", "", "", "", "", "");
    const Picture topOnly = draw("", "", "", "", "TOP", "");
    const Picture bottomOnly = draw("", "", "", "", "", "BOTTOM");
    const Box belowPlate = {0, PLATE.bottom + 4, PAGE_MAX_X, PAGE_MAX_Y};
    const Box abovePlate = {0, 0, PAGE_MAX_X, PLATE.top - 4};
    EXPECT_TRUE(regionMatches(topOnly, plateOnly, belowPlate, INK, UNTOUCHED));
    EXPECT_TRUE(regionMatches(bottomOnly, plateOnly, abovePlate, INK, UNTOUCHED));
    EXPECT_FALSE(boxOf(topOnly, INK, abovePlate).empty());
    EXPECT_FALSE(boxOf(bottomOnly, INK, belowPlate).empty());
}

// ---- Colours ----

TEST_F(PrinterPlateTest, ColoursFollowThePrintModeAndTheUserColours)
{
    struct Case {
        const char* what;
        std::int16_t colorPrinting, useUserDefinedColors;
        int plateFill, plateInk, bandFill, frameInk, background;
    };
    // printerColors are 20..23 and printPalette (3, 11, 5, 13): 11 and 13
    // must never be used. The user colours lie on the paper of the record's
    // printer, the PaintJet's 15 at 90 dpi.
    const Case cases[] = {
        {"monochrome", 0, 0, PAGE, INK, PAGE, INK, PAGE},
        {"monochrome ignores the user colours", 0, 1, PAGE, INK, PAGE, INK, PAGE},
        {"colour with the state's colours", 1, 0, PAGE, INK, PAGE, INK, PAGE},
        {"colour with the user colours", 1, 1, 20, 21, 22, 23, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printerConfig.colorPrinting = c.colorPrinting;
        printerConfig.useUserDefinedColors = c.useUserDefinedColors;
        for (int entry = 0; entry < 4; ++entry) {
            printerConfig.printerColors[entry] = static_cast<std::int16_t>(20 + entry);
        }
        const Picture page = draw("AL", "ABC123", "99", "JAN", "HI", "HI");
        EXPECT_EQ(getbkcolor(), c.background);

        EXPECT_EQ(page.at(PLATE.left - 2, 350), c.plateInk) << "plate outline";
        EXPECT_EQ(page.at(PLATE.left + 10, 350), c.plateFill) << "plate body";
        const Box body = {PLATE.left, PLATE.top + 80, PLATE.right, PLATE.bottom - 80};
        EXPECT_EQ(boxOf(page, c.plateFill, body).width() > 0, true);
        const Box licence = boxOf(page, c.plateInk, body);
        EXPECT_NEAR((licence.left + licence.right) / 2.0, 520, 8) << "licence";
        const Box topRow = {PLATE.left, 135, PLATE.right, 187};
        EXPECT_NEAR(boxOf(page, c.plateInk, topRow).left, 80, 8) << "month, top left";

        EXPECT_EQ(page.at(400, TOP_BAND.top - 1), c.frameInk) << "band outline";
        EXPECT_EQ(page.at(TOP_BAND.left + 10, 80), c.bandFill) << "band body";
        const Box bandText = boxOf(page, c.frameInk, TOP_BAND);
        EXPECT_NEAR((bandText.left + bandText.right) / 2.0, 500, 4) << "band text";
        for (int colour : {11, 13}) {
            EXPECT_EQ(page.count(static_cast<std::uint8_t>(colour)), 0) << colour;
        }
    }
}

TEST_F(PrinterPlateTest, ShadedBandsUseWideDotsOverThePageColour)
{
    // The record's printer is the PaintJet at 90 dpi in 16 colours, whose
    // paper is 15: the user colours are printed on paper.
    constexpr int PAINTJET_PAPER = 15;
    struct Case {
        const char* what;
        std::int16_t colorPrinting, useUserDefinedColors;
        int dot, frameInk, gap;
    };
    const Case cases[] = {
        {"monochrome", 0, 0, 63, INK, PAGE},
        {"colour with the state's colours", 1, 0, PAGE, INK, PAGE},
        {"colour with the user colours", 1, 1, 22, 23, PAINTJET_PAPER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printerConfig.shadeFrames = 1;
        printerConfig.colorPrinting = c.colorPrinting;
        printerConfig.useUserDefinedColors = c.useUserDefinedColors;
        for (int entry = 0; entry < 4; ++entry) {
            printerConfig.printerColors[entry] = static_cast<std::int16_t>(20 + entry);
        }
        const Picture page = draw("", "", "", "", LONG_FRAME, LONG_FRAME);
        const int dot = c.dot;
        const int gap = c.gap;
        const auto shade = [dot, gap](int x, int y) { return wideDot(x, y) ? dot : gap; };
        const Picture top = textOnce(TRIPLEX_FONT, 4, LONG_FRAME, 70, 480, 500, 77);
        const Picture bottom = textOnce(TRIPLEX_FONT, 4, LONG_FRAME, 70, 450, 500, 609);
        EXPECT_TRUE(regionMatches(page, top, TOP_BAND, c.frameInk, shade));
        EXPECT_TRUE(regionMatches(page, bottom, BOTTOM_BAND, c.frameInk, shade));
        // The plate itself is never shaded.
        EXPECT_EQ(page.count(static_cast<std::uint8_t>(c.dot)) > 0, true);
        EXPECT_EQ(page.at(PLATE.left + 8, 300), c.colorPrinting && c.useUserDefinedColors ? 20 : PAGE);
    }
}

// The same settings print the same page whatever printers were chosen
// earlier in the run: the DeskJet 500C in the user colours after the
// PaintJet shades its bands over paper (0), as after a fresh start.
TEST_F(PrinterPlateTest, TheUserColoursPageDoesNotDependOnEarlierPrinters)
{
    constexpr int DESKJET_PAPER = 0;
    printerConfig.shadeFrames = 1;
    printerConfig.useUserDefinedColors = 1;
    printPalette = {0, 1, 1, 1};  // as at start-up
    StorePressChoices(PRINTER_HP_DJ500C, 0);
    const Picture fresh = draw("", "", "", "", LONG_FRAME, LONG_FRAME);

    StorePressChoices(PRINTER_HP_PJ, 0);
    StorePressChoices(PRINTER_HP_DJ500C, 0);
    const Picture afterPaintJet = draw("", "", "", "", LONG_FRAME, LONG_FRAME);

    EXPECT_TRUE(afterPaintJet.pixels == fresh.pixels);
    // Between the dots of a shaded band, above its text, lies paper.
    int gaps = 0;
    for (int y = TOP_BAND.top + 3; y <= TOP_BAND.top + 5; ++y) {
        for (int x = TOP_BAND.left + 4; x <= TOP_BAND.right - 4; ++x) {
            if (!wideDot(x, y)) {
                ++gaps;
                ASSERT_EQ(afterPaintJet.at(x, y), DESKJET_PAPER) << "(" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_GT(gaps, 0);
}

// ---- Placed texts ----

TEST_F(PrinterPlateTest, PlacedTextsStandAtTheirPointsFittedToTheRow)
{
    struct Case {
        TextPosition position;
        int horizontal, x, y;
        const char* text;
    };
    const Case cases[] = {
        {TextPosition::TopLeft, LEFT_TEXT, 80, 161, "MM"},
        {TextPosition::TopCenter, CENTER_TEXT, 500, 161, "MM"},
        {TextPosition::TopRight, RIGHT_TEXT, 920, 161, "MM"},
        {TextPosition::BottomLeft, LEFT_TEXT, 80, 525, "MM"},
        {TextPosition::BottomCenter, CENTER_TEXT, 500, 525, "MM"},
        {TextPosition::BottomRight, RIGHT_TEXT, 920, 525, "MM"},
        // Long enough that the width limit of 450 narrows it.
        {TextPosition::BottomCenter, CENTER_TEXT, 500, 525, "Sportsman's Paradise WWW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        SCOPED_TRACE(c.text);
        const Picture expected = textOnce(BOLD_FONT, 9, c.text, 56, 450, c.x, c.y, c.horizontal);
        graphdefaults();
        cleardevice();
        setcolor(INK);
        settextstyle(BOLD_FONT, HORIZ_DIR, 9);
        PrintPlacedText(c.text, c.position, 10.0f, 7.0f);
        const Picture page = snapshot();
        EXPECT_TRUE(regionMatches(page, expected, WHOLE_PAGE, INK, UNTOUCHED));
        EXPECT_FALSE(boxOf(page, INK, WHOLE_PAGE).empty());
    }
}

TEST_F(PrinterPlateTest, PlacesOutsideTheSixDrawNothing)
{
    for (int position : {-1, 6, 32767}) {
        SCOPED_TRACE(position);
        graphdefaults();
        cleardevice();
        setcolor(INK);
        settextstyle(BOLD_FONT, HORIZ_DIR, 9);
        PrintPlacedText("MM", static_cast<TextPosition>(position), 10.0f, 7.0f);
        EXPECT_EQ(snapshot().count(UNTOUCHED), (PAGE_MAX_X + 1) * (PAGE_MAX_Y + 1));
    }
}

// ---- The state row and the Print State and Print Motto switches ----

TEST_F(PrinterPlateTest, NameMottoMonthAndYearFollowTheRowAndTheSwitches)
{
    // Regions of the four row places used below, clear of the plate outline.
    const Box topLeft = {PLATE.left, 130, 300, 192};
    const Box topCenter = {301, 130, 699, 192};
    const Box topRight = {700, 130, PLATE.right, 192};
    const Box bottomCenter = {301, 494, 699, 556};
    struct Case {
        const char* what;
        const char* state;
        std::int16_t printState, printMotto;
        const char* month;
        const char* year;
        bool inTopLeft, inTopCenter, inTopRight, inBottomCenter;
    };
    // Louisiana puts its name at the bottom and its motto at the top; Alaska
    // has no motto.
    const Case cases[] = {
        {"both on", "LA", 1, 1, "JAN", "99", true, true, true, true},
        {"both off", "LA", 0, 0, "JAN", "99", true, false, true, false},
        {"state only", "LA", 1, 0, "JAN", "99", true, false, true, true},
        {"motto only", "LA", 0, 1, "JAN", "99", true, true, true, false},
        {"month alone goes top left", "LA", 0, 0, "JAN", "", true, false, false, false},
        {"year alone goes top right", "LA", 0, 0, "", "99", false, false, true, false},
        {"an empty motto draws nothing", "AK", 1, 1, "", "", false, true, false, false},
        {"no state: month and year only", "", 1, 1, "JAN", "99", true, false, true, false},
        {"unknown state", "ZZ", 1, 1, "JAN", "99", true, false, true, false},
        {"abbreviations are case-sensitive", "la", 1, 1, "JAN", "99", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printerConfig.printState = c.printState;
        printerConfig.printMotto = c.printMotto;
        const Picture page = draw(c.state, "", c.year, c.month, "", "");
        EXPECT_EQ(!boxOf(page, INK, topLeft).empty(), c.inTopLeft);
        EXPECT_EQ(!boxOf(page, INK, topCenter).empty(), c.inTopCenter);
        EXPECT_EQ(!boxOf(page, INK, topRight).empty(), c.inTopRight);
        EXPECT_EQ(!boxOf(page, INK, bottomCenter).empty(), c.inBottomCenter);
    }
}

TEST_F(PrinterPlateTest, AnUnknownStateDrawsThePlateOfNoState)
{
    const Picture noState = draw("", "ABC123", "99", "JAN", "TOP", "BOTTOM");
    for (const char* state : {"ZZ", "la", "L"}) {
        SCOPED_TRACE(state);
        EXPECT_TRUE(gfxtest::samePicture(draw(state, "ABC123", "99", "JAN", "TOP", "BOTTOM"), noState));
    }
    EXPECT_EQ(printerConfig.stateIndex, DEFAULT_STATE_INDEX) << "the page renderer writes no setting";
}

}  // namespace
