/*
 * Tests for the screen plate renderer (DrawPlateBase, DrawPlate, DrawPlacedText), checked by
 * reading palette indices from the 640 x 480 frame of the scripted machine. Expectations come in
 * two forms: fixed pixels named with what they show, or a reference drawn straight through the
 * graphics library in white on black whose bounding box must equal the box the renderer painted in
 * a given colour. Because each reference clears the screen, tests build their references before
 * they call DrawPlate, or copy the frame first. Tests change printerConfig directly and read
 * pc_.graphics for the user scaling the renderer leaves behind.
 */
#include "plate/screen_plate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "tests/support/box.h"
#include "tests/support/picture.h"
#include "tests/support/scoped_printer_config.h"
#include "tests/support/scripted_pc.h"
#include "settings/printer_config.h"
#include "toolkit/screen.h"

namespace {

// The plate body inside its white outline, and its rows of short texts.
constexpr Box BODY = {22, 181, 616, 396};
// Strips of the body where the top and bottom placed texts land (anchors at y 194 and y 369), so
// that a colour search sees only one row.
constexpr Box TOP_ROW = {22, 181, 616, 225};
constexpr Box BOTTOM_ROW = {22, 335, 616, 396};

// One expected pixel, with what names it in the failure message.
struct Spot {
    int x, y;
    int colour;
    const char* what;
};

class ScreenPlateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicsScreen.InitGraphics();
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        ASSERT_GE(registerbgifont(&small_font), 0);
    }

    // A palette index, row-major with 640 pixels per row; x and y are not checked, so they must
    // lie within 0..639 and 0..479.
    int at(int x, int y) const { return pc_.machine.video().frame()[y * 640 + x]; }
    gfxtest::Picture screen() const { return gfxtest::pictureOf(pc_.machine.video().frame(), 640, 480); }

    // A full copy, so that a later drawing can be compared pixel for pixel with an earlier one.
    std::vector<std::uint8_t> frame() const
    {
        const std::uint8_t* pixels = pc_.machine.video().frame();
        return {pixels, pixels + 640 * 480};
    }

    // EXPECT rather than ASSERT, so every wrong spot is reported, each with its label and
    // position.
    void expectSpots(std::initializer_list<Spot> spots) const
    {
        for (const Spot& spot : spots) {
            EXPECT_EQ(at(spot.x, spot.y), spot.colour) << spot.what << " at (" << spot.x << ", " << spot.y << ")";
        }
    }

    // The whole screen unless a region narrows the search; an empty Box means no pixel of that
    // colour was found.
    Box boxOf(int colour, const Box& region = {0, 0, 639, 479}) const
    {
        return gfxtest::boxOf(screen(), colour, region);
    }

    int countOf(int colour, const Box& region) const
    {
        return gfxtest::countOf(screen(), colour, region);
    }

    // What draw() paints in white on a black screen, straight through the
    // graphics library: the reference for where a text must land.
    Box drawnBox(const std::function<void()>& draw)
    {
        // A black background with white ink makes the white pixels exactly those that draw()
        // painted. This wipes the plate, so any plate pixels still needed must be read or copied
        // before this is called.
        setbkcolor(BLACK);
        cleardevice();
        setcolor(WHITE);
        draw();
        return boxOf(WHITE);
    }

    Box textBox(int font, int size, int horiz, int x, int y, const char* text)
    {
        return drawnBox([&] {
            settextstyle(font, HORIZ_DIR, size);
            // Vertically centred on y, as the renderer's anchors are, so a reference and a placed
            // text can be compared box for box.
            settextjustify(horiz, CENTER_TEXT);
            outtextxy(x, y, text);
        });
    }

    // Bold at size 1 is the style every placed text is expected in; only justification and anchor
    // vary.
    Box boldBox(int horiz, int x, int y, const char* text) { return textBox(BOLD_FONT, 1, horiz, x, y, text); }

    ScopedPrinterConfig settings_;
    ScriptedPc pc_;
};

// ---------------------------------------------------------------------------
// The plate's base: area, edge and body

TEST_F(ScreenPlateTest, BaseClearsTheAreaAndDrawsTheEdgeAndTheOutlinedBody)
{
    // Magenta first, so that any pixel the base leaves alone stays magenta, which shows it clears
    // only rows 139 to 441.
    setfillstyle(SOLID_FILL, MAGENTA);
    bar(0, 0, 639, 479);
    DrawPlateBase(RED);
    expectSpots({
        {0, 138, MAGENTA, "above the plate area"},
        {639, 442, MAGENTA, "below the plate area"},
        {0, 139, BLUE, "area top-left"},
        {639, 441, BLUE, "area bottom-right"},
        {14, 300, BLUE, "left of the edge"},
        {625, 300, BLUE, "right of the edge"},
        {300, 173, BLUE, "above the edge"},
        {300, 405, BLUE, "below the edge"},
        {15, 174, WHITE, "outer raised top-left"},
        {16, 175, WHITE, "outer bevel, second pixel"},
        {15, 300, WHITE, "outer left"},
        {624, 300, DARKGRAY, "outer right"},
        {624, 404, DARKGRAY, "outer bottom-right"},
        {623, 403, DARKGRAY, "outer bevel, second pixel"},
        {17, 300, LIGHTGRAY, "outer face"},
        {18, 300, LIGHTGRAY, "outer face"},
        {19, 178, DARKGRAY, "inner sunken top-left"},
        {20, 179, DARKGRAY, "inner bevel, second pixel"},
        {620, 400, WHITE, "inner bottom-right"},
        {619, 399, WHITE, "inner bevel, second pixel"},
        {618, 300, LIGHTGRAY, "inner face right"},
        {300, 398, LIGHTGRAY, "inner face below"},
        {21, 180, WHITE, "body outline top-left"},
        {617, 397, WHITE, "body outline bottom-right"},
        {21, 300, WHITE, "body outline left"},
        {617, 300, WHITE, "body outline right"},
        {300, 180, WHITE, "body outline top"},
        {300, 397, WHITE, "body outline bottom"},
        {22, 181, RED, "body fill top-left"},
        {616, 396, RED, "body fill bottom-right"},
    });
    // Every pixel of BODY is red, with no gaps left by the outline or the edge.
    EXPECT_EQ(countOf(RED, BODY), BODY.width() * BODY.height()) << "the body is filled whole";
}

TEST_F(ScreenPlateTest, ColourNumbersAboveFifteenShowTheirLowFourBits)
{
    // Only the low four bits count: 63 is 0x3F, whose low bits 0xF give WHITE (15); 0x14 gives 4,
    // which is RED.
    DrawPlateBase(63);
    EXPECT_EQ(countOf(WHITE, BODY), BODY.width() * BODY.height());
    DrawPlateBase(0x14);
    EXPECT_EQ(countOf(RED, BODY), BODY.width() * BODY.height());
}

// ---------------------------------------------------------------------------
// Frame bands

TEST_F(ScreenPlateTest, FrameBandsAppearOnlyForTheirTexts)
{
    // The references are built before the loop because drawnBox clears the screen that DrawPlate
    // draws on.
    const Box topText = textBox(TRIPLEX_FONT, 4, CENTER_TEXT, 319, 159, "Top Frame Text");
    const Box bottomText = textBox(TRIPLEX_FONT, 4, CENTER_TEXT, 319, 411, "Bottom Text");
    const Box topFace = {122, 142, 517, 183};
    const Box bottomFace = {122, 396, 517, 437};
    struct Case {
        const char* top;
        const char* bottom;
    } cases[] = {{"", ""}, {"Top Frame Text", ""}, {"", "Bottom Text"}, {"Top Frame Text", "Bottom Text"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("top \"") + c.top + "\", bottom \"" + c.bottom + "\"");
        DrawPlate("MO", "", "", "", c.top, c.bottom);
        // A band appears only for non-empty text. Without one, each spot shows what lies beneath
        // it instead: the area's blue, the body's red, or the white top or dark grey bottom of the
        // plate's edge.
        const bool top = c.top[0] != '\0';
        const bool bottom = c.bottom[0] != '\0';
        expectSpots({
            {120, 140, top ? WHITE : BLUE, "top band's top-left"},
            {519, 185, top ? DARKGRAY : RED, "top band's bottom-right"},
            {130, 174, top ? LIGHTGRAY : WHITE, "the plate edge's top under the band"},
            {120, 394, bottom ? WHITE : RED, "bottom band's top-left"},
            {519, 439, bottom ? DARKGRAY : BLUE, "bottom band's bottom-right"},
            {130, 404, bottom ? LIGHTGRAY : DARKGRAY, "the plate edge's bottom under the band"},
        });
        // An exact box match means the band's text is dark grey and nothing else in the band's
        // face is.
        if (top) {
            EXPECT_EQ(boxOf(DARKGRAY, topFace), topText) << "dark grey text on the light grey band";
        }
        if (bottom) {
            EXPECT_EQ(boxOf(DARKGRAY, bottomFace), bottomText);
        }
    }
}

TEST_F(ScreenPlateTest, UserColoursFillTheBandsSolidOrInWideDots)
{
    const Box topText = textBox(TRIPLEX_FONT, 4, CENTER_TEXT, 319, 159, "Top Frame Text");
    const Box bottomText = textBox(TRIPLEX_FONT, 4, CENTER_TEXT, 319, 411, "Bottom Text");
    // The fills lie inside the band faces, so the light grey spots just outside them check that
    // the face's border is kept.
    const Box topFill = {123, 142, 516, 182};
    const Box bottomFill = {123, 397, 516, 437};
    printerConfig.useUserDefinedColors = 1;
    printerConfig.plateColor = GREEN;
    printerConfig.plateTextColor = CYAN;
    printerConfig.frameColor = RED;
    printerConfig.frameTextColor = MAGENTA;
    // 0 fills the bands solidly in the frame colour; 1 switches to a wide-dot fill (see the last
    // test, which finds WIDE_DOT_FILL).
    for (int shade : {0, 1}) {
        SCOPED_TRACE(shade);
        printerConfig.shadeFrames = static_cast<std::int16_t>(shade);
        DrawPlate("MO", "ABC", "1994", "JAN", "Top Frame Text", "Bottom Text");
        expectSpots({
            {25, 300, GREEN, "body in the user's plate colour"},
            {122, 160, LIGHTGRAY, "band face left of the fill"},
            {517, 160, LIGHTGRAY, "band face right of the fill"},
            {300, 183, LIGHTGRAY, "band face below the top fill"},
            {300, 396, LIGHTGRAY, "band face above the bottom fill"},
        });
        EXPECT_EQ(boxOf(MAGENTA, topFill), topText);
        EXPECT_EQ(boxOf(MAGENTA, bottomFill), bottomText);
        // With user colours off, the texts of MO are yellow, so any yellow here would mean the
        // state's colour leaked through.
        EXPECT_TRUE(boxOf(YELLOW).empty()) << "the state's text colour is not used";
        EXPECT_FALSE(boxOf(CYAN, BODY).empty()) << "texts in the user's text colour";
        for (const Box& fill : {topFill, bottomFill}) {
            const int area = fill.width() * fill.height();
            const int text = countOf(MAGENTA, fill);
            const int red = countOf(RED, fill);
            EXPECT_EQ(countOf(LIGHTGRAY, fill), 0);
            if (shade == 0) {
                // Every pixel of the fill accounts as frame colour or text; a light grey pixel
                // would break this count, and the line above rules that out separately.
                EXPECT_EQ(red + text, area) << "solid: every pixel is frame colour or text";
            } else {
                // Wide dots: a few frame-colour dots on the background colour.
                EXPECT_GT(red, 0);
                // Fewer than one pixel in eight is frame colour: for a 394 x 41 fill of 16154
                // pixels, under 2020 are red.
                EXPECT_LT(red * 8, area);
                // The rest is black, the background that shows between the dots.
                EXPECT_EQ(red + text + countOf(BLACK, fill), area);
            }
        }
    }
}

// shadeFrames matters only with user colours: California's own colours give an unfilled light grey
// band and a blue body either way.
TEST_F(ScreenPlateTest, WithoutUserColoursShadeFramesChangesNothing)
{
    printerConfig.shadeFrames = 0;
    DrawPlate("CA", "ABC", "1994", "JAN", "Top Frame Text", "Bottom Text");
    const auto plain = frame();
    printerConfig.shadeFrames = 1;
    DrawPlate("CA", "ABC", "1994", "JAN", "Top Frame Text", "Bottom Text");
    // std::vector equality compares all 307200 pixels.
    EXPECT_TRUE(frame() == plain);
    expectSpots({{124, 143, LIGHTGRAY, "an unfilled band"}, {25, 300, BLUE, "California's blue body"}});
}

// ---------------------------------------------------------------------------
// Texts on the body

TEST_F(ScreenPlateTest, PlacedTextsStandAtTheirSixAnchors)
{
    // The anchors are x 50, 319 and 589 for left, centre and right, and y 194 and 369 for the top
    // and bottom rows.
    struct Case {
        TextPosition position;
        int horiz, x, y;
    } cases[] = {
        {TextPosition::TopLeft, LEFT_TEXT, 50, 194},         {TextPosition::TopCenter, CENTER_TEXT, 319, 194},
        {TextPosition::TopRight, RIGHT_TEXT, 589, 194},      {TextPosition::BottomLeft, LEFT_TEXT, 50, 369},
        {TextPosition::BottomCenter, CENTER_TEXT, 319, 369}, {TextPosition::BottomRight, RIGHT_TEXT, 589, 369},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        const Box expected = boldBox(c.horiz, c.x, c.y, "Ab 19");
        const Box drawn = drawnBox([&] {
            // A stale font, direction and justification are set first, so the box matches only if
            // DrawPlacedText sets its own style.
            settextstyle(TRIPLEX_FONT, VERT_DIR, 4);  // the renderer selects its own font
            settextjustify(RIGHT_TEXT, TOP_TEXT);
            DrawPlacedText("Ab 19", c.position);
        });
        EXPECT_FALSE(drawn.empty());
        EXPECT_EQ(drawn, expected);
    }
    // Positions outside the six anchors draw nothing: -1 lies below the range, 6 just above it,
    // and 100 far above it.
    for (int outside : {-1, 6, 100}) {
        EXPECT_TRUE(drawnBox([&] { DrawPlacedText("Ab 19", static_cast<TextPosition>(outside)); }).empty()) << outside;
    }
}

TEST_F(ScreenPlateTest, PrintStateAndPrintMottoChooseTheNameAndMottoButNeverMonthAndYear)
{
    const Box name = boldBox(CENTER_TEXT, 319, 194, "MISSOURI");
    const Box motto = boldBox(CENTER_TEXT, 319, 369, "Show Me State");
    const Box month = boldBox(LEFT_TEXT, 50, 194, "JAN");
    const Box year = boldBox(RIGHT_TEXT, 589, 194, "1994");
    struct Case {
        int printState, printMotto;
    } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.printState << ", motto " << c.printMotto);
        printerConfig.printState = static_cast<std::int16_t>(c.printState);
        printerConfig.printMotto = static_cast<std::int16_t>(c.printMotto);
        DrawPlate("MO", "", "1994", "JAN", "", "");
        // Box{} is the empty box expected when the name is turned off.
        EXPECT_EQ(boxOf(YELLOW, name), c.printState != 0 ? name : Box{});
        EXPECT_EQ(boxOf(YELLOW, BOTTOM_ROW), c.printMotto != 0 ? motto : Box{});
        EXPECT_EQ(boxOf(YELLOW, month), month);
        EXPECT_EQ(boxOf(YELLOW, year), year);
        // Nothing in yellow anywhere else on the plate.
        int stray = 0;
        for (int y = BODY.top; y <= BODY.bottom; ++y) {
            for (int x = BODY.left; x <= BODY.right; ++x) {
                if (at(x, y) == YELLOW && !name.contains(x, y) && !motto.contains(x, y) && !month.contains(x, y) &&
                    !year.contains(x, y)) {
                    ++stray;
                }
            }
        }
        EXPECT_EQ(stray, 0) << "an empty licence draws nothing in the middle";
    }
}

TEST_F(ScreenPlateTest, RowsWithoutAMottoDrawNoneEvenWithPrintMottoOn)
{
    // Alaska has no motto in the table, so printMotto, left at its default, has nothing to draw.
    const Box name = boldBox(CENTER_TEXT, 319, 194, "ALASKA");
    DrawPlate("AK", "", "", "", "", "");
    EXPECT_TRUE(boxOf(YELLOW, BOTTOM_ROW).empty());
    EXPECT_EQ(boxOf(YELLOW, TOP_ROW), name);
}

TEST_F(ScreenPlateTest, LouisianaIsWhiteWithItsMottoOnTopAndItsNameBelow)
{
    const Box motto = boldBox(CENTER_TEXT, 319, 194, "Sportsman's Paradise");
    const Box name = boldBox(CENTER_TEXT, 319, 369, "LOUISIANA");
    DrawPlate("LA", "", "", "", "", "");
    // 18 is Louisiana's row in the table.
    EXPECT_EQ(printerConfig.stateIndex, 18);
    expectSpots({{25, 300, WHITE, "plate colour 63 shows as white"}, {21, 300, WHITE, "outline"}});
    EXPECT_EQ(boxOf(BLACK, TOP_ROW), motto);
    EXPECT_EQ(boxOf(BLACK, BOTTOM_ROW), name);
}

TEST_F(ScreenPlateTest, AnEmptyStateDrawsAPlainWhitePlateWithMonthAndYearOnTop)
{
    const Box month = boldBox(LEFT_TEXT, 50, 194, "JAN");
    const Box year = boldBox(RIGHT_TEXT, 589, 194, "1994");
    struct Case {
        int useUserColours;
        int body, text;
    } cases[] = {{0, WHITE, BLACK}, {1, GREEN, CYAN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useUserColours);
        // Reset to defaults, so that the previous case's stateIndex and colours cannot leak into
        // this one.
        printerConfig = PrinterConfig{};
        printerConfig.useUserDefinedColors = static_cast<std::int16_t>(c.useUserColours);
        printerConfig.plateColor = GREEN;
        printerConfig.plateTextColor = CYAN;
        DrawPlate("", "", "1994", "JAN", "", "");
        EXPECT_EQ(printerConfig.stateIndex, -1);
        EXPECT_EQ(at(25, 300), c.body);
        // The union of the month and year boxes: nothing else in the text colour appears in the
        // body.
        EXPECT_EQ(boxOf(c.text, BODY),
                  (Box{month.left, std::min(month.top, year.top), year.right, std::max(month.bottom, year.bottom)}))
            << "only month and year: no name, no motto";
        EXPECT_EQ(boxOf(c.text, month), month);
        EXPECT_EQ(boxOf(c.text, year), year);
    }
}

// ---------------------------------------------------------------------------
// The licence

TEST_F(ScreenPlateTest, TheLicenceIsFittedCentredAndDrawnFiveTimes)
{
    // State and motto are off, so the yellow in BODY is the licence alone.
    printerConfig.printState = 0;
    printerConfig.printMotto = 0;
    struct Case {
        const char* licence;
        bool narrowed;
    } cases[] = {{"W", false}, {"OK", false}, {"ABC 123", true}, {"WWWWWWWWWW", true}};
    int height = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.licence);
        DrawPlate("MO", c.licence, "", "", "", "");
        const Box drawn = boxOf(YELLOW, BODY);
        // The scaling FitText left behind, which the reference below reuses to draw the same
        // glyphs.
        const int multX = pc_.graphics.userMultX;
        const int multY = pc_.graphics.userMultY;
        // A snapshot of the yellow pixels, taken because drawnBox below replaces the screen with
        // the reference.
        std::vector<bool> plate(640 * 480);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                plate[static_cast<std::size_t>(y * 640 + x)] = at(x, y) == YELLOW;
            }
        }
        // The same text at the size the renderer left, drawn once at the
        // licence's point; the expected licence is that copy at the centre
        // and one pixel off along both diagonals.
        const Box once = drawnBox([&] {
            settextstyle(BOLD_FONT, HORIZ_DIR, 0);
            setusercharsize(multX, 100, multY, 100);
            settextjustify(CENTER_TEXT, CENTER_TEXT);
            outtextxy(319, 264, c.licence);
        });
        // Copies offset by one pixel along both diagonals widen the box by one pixel on every
        // side.
        EXPECT_EQ(drawn, once.grown(1));
        int wrong = 0;
        // The body's outermost ring is skipped, so the five offsets read only from within BODY.
        for (int y = BODY.top + 1; y < BODY.bottom; ++y) {
            for (int x = BODY.left + 1; x < BODY.right; ++x) {
                bool expected = false;
                // A pixel should be yellow when the single reference copy, still on the screen, is
                // white at any of the five offsets: the centre and the four diagonal neighbours.
                for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}}) {
                    expected = expected || at(x - dx, y - dy) == WHITE;
                }
                wrong += expected != plate[static_cast<std::size_t>(y * 640 + x)] ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels that differ from the five copies";
        // The font's height fitted to 177 pixels, short by the truncation.
        EXPECT_NEAR(textheight("H"), 177, 1);
        // Taken from "W", the first case and not narrowed, so the narrowed licences must stand
        // exactly as high as one that fits.
        if (height == 0) {
            height = drawn.height();
        }
        if (c.narrowed) {
            EXPECT_LE(textwidth(c.licence), 544);
            // +2 allows for the diagonal copies reaching one pixel further on each side.
            EXPECT_LE(drawn.width(), 544 + 2);
            // A lower bound of 520 checks that the text is narrowed in proportion, not much
            // further.
            EXPECT_GE(drawn.width(), 520);
            EXPECT_LT(multX, multY) << "narrowed";
            EXPECT_EQ(drawn.height(), height) << "as high as a licence that fits";
        } else {
            EXPECT_EQ(multX, multY) << "square pixels, not narrowed";
        }
    }
}

TEST_F(ScreenPlateTest, AnEmptyLicenceLeavesTheMiddleOfThePlateBare)
{
    printerConfig.printState = 0;
    printerConfig.printMotto = 0;
    DrawPlate("MO", "", "", "", "", "");
    // With no licence, state or motto, the body stays red throughout.
    EXPECT_EQ(countOf(RED, BODY), BODY.width() * BODY.height());
}

// ---------------------------------------------------------------------------
// The current state and the invalid-state path

TEST_F(ScreenPlateTest, DrawingAPlateRecordsItsState)
{
    struct Case {
        const char* state;
        int expected;
    } cases[] = {{"WY", 50}, {"DC", 8}, {"AL", 0}, {"", -1}};
    for (const Case& c : cases) {
        // 7 is set before each case, so every expected value, -1 included, must be written by
        // DrawPlate itself.
        printerConfig.stateIndex = 7;
        DrawPlate(c.state, "", "", "", "", "");
        EXPECT_EQ(printerConfig.stateIndex, c.expected) << '"' << c.state << '"';
    }
}

TEST_F(ScreenPlateTest, AnUnknownStateShowsTheWindowAndKeepsThePreviousPlate)
{
    // A code not in the table, one letter only, and the right letters in the wrong case.
    for (const char* unknown : {"ZZ", "M", "mo"}) {
        SCOPED_TRACE(unknown);
        DrawPlate("MO", "ABC 123", "1994", "JAN", "Top", "Bottom");
        ASSERT_EQ(printerConfig.stateIndex, 25);
        // The main screen's fields leave the 8 x 8 font in force, and the
        // window's title is drawn in it.
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        const auto before = frame();
        const auto framesBefore = pc_.host.framesPresented();
        // The queued space key releases the window's wait for a key; scriptDone then shows that it
        // was consumed.
        pc_.host.typePcKeys(" ");
        DrawPlate(unknown, "XYZ", "2000", "FEB", "", "");
        EXPECT_TRUE(pc_.host.scriptDone()) << "the window waited for the key";
        EXPECT_GT(pc_.host.framesPresented(), framesBefore) << "the window was shown";
        EXPECT_EQ(printerConfig.stateIndex, 25);
        // The whole frame is restored, and stateIndex stays on Missouri's row, 25.
        EXPECT_TRUE(frame() == before) << "the previous plate is back, nothing new drawn";
    }
}

// DrawPlate restores none of the settings it changes; callers see the licence's style, the
// licence's colour and the last fill.
TEST_F(ScreenPlateTest, LeavesItsLastTextStyleColourAndFillForTheCaller)
{
    DrawPlate("MO", "ABC", "", "", "", "");
    textsettingstype text{};
    gettextsettings(&text);
    fillsettingstype fill{};
    getfillsettings(&fill);
    EXPECT_EQ(text.font, BOLD_FONT);
    EXPECT_EQ(text.charsize, 0);
    EXPECT_EQ(text.horiz, CENTER_TEXT);
    EXPECT_EQ(text.vert, CENTER_TEXT);
    EXPECT_EQ(getcolor(), YELLOW);
    EXPECT_EQ(fill.pattern, SOLID_FILL);
    // The body's red fill is the last fill used when no bands are drawn.
    EXPECT_EQ(fill.color, RED) << "the body's fill";

    printerConfig.useUserDefinedColors = 1;
    printerConfig.shadeFrames = 1;
    DrawPlate("MO", "ABC", "", "", "Top", "Bottom");
    getfillsettings(&fill);
    // With bands, user colours and shading on, the last fill is the bands' dotted one, in the
    // frame colour.
    EXPECT_EQ(fill.pattern, WIDE_DOT_FILL);
    EXPECT_EQ(fill.color, printerConfig.frameColor);
    EXPECT_EQ(getcolor(), printerConfig.plateTextColor);
}

}  // namespace
