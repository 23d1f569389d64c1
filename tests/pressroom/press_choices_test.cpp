// What leaving the press room stores: the printer and mode flags, and the
// print colours for every printer, mode and colour setting. Expected colours
// are worked out by hand from the translation tables, not by the code.
#include "pressroom/press_choices.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "settings/printer_config.h"
#include "tests/support/scoped_print_palette.h"
#include "tests/support/scoped_printer_config.h"

namespace {

using Colors = std::array<std::int16_t, 4>;

constexpr std::int16_t MISSOURI = 25;   // red plate (4), yellow text (14)
constexpr std::int16_t LOUISIANA = 18;  // plate 63, black text (0)

// Values no rule produces, so that a colour set left alone shows.
constexpr Colors PALETTE_BEFORE = {91, 92, 93, 94};
constexpr Colors PRINTER_COLORS_BEFORE = {81, 82, 83, 84};
constexpr std::int16_t MODE_FLAG_BEFORE = 7;

// A record with every flag and colour at a recognisable value.
void PrepareRecord(std::int16_t stateIndex, bool userColors, Colors user = {1, 9, 6, 12})
{
    printerConfig = PrinterConfig{};
    printerConfig.stateIndex = stateIndex;
    printerConfig.useUserDefinedColors = userColors ? 1 : 0;
    printerConfig.plateColor = user[0];
    printerConfig.plateTextColor = user[1];
    printerConfig.frameColor = user[2];
    printerConfig.frameTextColor = user[3];
    printerConfig.colorPrinting = 9;
    for (std::size_t i = 0; i < 4; ++i) {
        printerConfig.printerColors[i] = PRINTER_COLORS_BEFORE[i];
    }
    for (auto& printer : printerConfig.modeSelected) {
        for (std::int16_t& flag : printer) {
            flag = MODE_FLAG_BEFORE;
        }
    }
    printPalette = PALETTE_BEFORE;
}

Colors PrinterColors()
{
    return {printerConfig.printerColors[0], printerConfig.printerColors[1], printerConfig.printerColors[2],
            printerConfig.printerColors[3]};
}

class PressChoicesTest : public ::testing::Test {
protected:
    ScopedPrinterConfig settings_;
    ScopedPrintPalette palette_;
};

TEST_F(PressChoicesTest, EveryPrinterModeAndColourSetting)
{
    // Missouri (plate 4, text 14); user colours (1, 9, 6, 12).
    struct Case {
        int printer, mode;
        bool userColors;
        Colors palette;
        Colors printerColors;
        int colorPrinting;
    };
    const Colors P = PALETTE_BEFORE, C = PRINTER_COLORS_BEFORE;
    const Case cases[] = {
        {0, 0, false, {0, 1, 1, 1}, C, 0},
        {0, 3, true, {0, 1, 1, 1}, C, 0},
        {1, 2, false, {0, 1, 1, 1}, C, 0},
        {1, 1, true, {0, 1, 1, 1}, C, 0},
        // DJ500C: state (4, 14, 14, 4) or user (1, 9, 6, 12) through MapColorDj500c.
        {2, 0, false, {6, 4, 4, 6}, C, 1},
        {2, 3, true, P, {3, 3, 4, 6}, 1},
        // PJ by mode.
        {3, 0, false, {15, 0, 0, 0}, C, 0},
        {3, 0, true, {15, 0, 0, 0}, C, 0},
        {3, 1, false, {15, 3, 3, 1}, C, 1},
        {3, 1, true, P, {4, 13, 9, 7}, 1},
        {3, 2, false, {7, 0, 0, 0}, C, 0},
        {3, 2, true, {7, 0, 0, 0}, C, 0},
        {3, 3, false, {1, 3, 3, 1}, C, 1},
        {3, 3, true, P, {4, 4, 3, 1}, 1},
        // Postscript: fixed numbers whatever the colour setting.
        {4, 0, false, {0, 15, 15, 15}, C, 0},
        {4, 0, true, {0, 15, 15, 15}, C, 0},
        {4, 1, false, {0, 12, 15, 12}, C, 0},
        {4, 1, true, {0, 12, 15, 12}, C, 0},
        {5, 0, false, {0, 7, 7, 7}, C, 0},
        {5, 2, true, {0, 7, 7, 7}, C, 0},
        {6, 1, false, {0, 7, 7, 7}, C, 0},
        {6, 2, true, {0, 7, 7, 7}, C, 0},
        // PCX: neither colour set changes.
        {7, 0, false, P, C, 0},
        {7, 0, true, P, C, 0},
    };
    // How many mode words leaving writes for each printer.
    constexpr int WRITTEN_MODE_WORDS[PRINTER_COUNT] = {5, 5, 5, 5, 2, 3, 3, 0};

    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "printer " << c.printer << " mode " << c.mode
                                          << (c.userColors ? " user colours" : " state colours"));
        PrepareRecord(MISSOURI, c.userColors);
        StorePressChoices(c.printer, c.mode);

        EXPECT_EQ(printPalette, c.palette);
        EXPECT_EQ(PrinterColors(), c.printerColors);
        EXPECT_EQ(printerConfig.colorPrinting, c.colorPrinting);
        for (int printer = 0; printer < PRINTER_COUNT; ++printer) {
            EXPECT_EQ(printerConfig.printerSelected[printer], printer == c.printer ? 1 : 0) << "printer " << printer;
            for (int mode = 0; mode < MODE_SLOTS; ++mode) {
                const bool written = printer == c.printer && mode < WRITTEN_MODE_WORDS[printer];
                const int expected = written ? (mode == c.mode ? 1 : 0) : MODE_FLAG_BEFORE;
                EXPECT_EQ(printerConfig.modeSelected[printer][mode], expected)
                    << "mode word " << mode << " of printer " << printer;
            }
        }
        EXPECT_EQ(printerConfig.setupDone, 0) << "the main screen sets it, not this";
    }
}

TEST_F(PressChoicesTest, StateColoursComeFromTheStateShownLast)
{
    // The colour printers with the state's colours, for states whose colours
    // differ: a plate colour above 15 and a state index no table row has count
    // as the screen shows them (63 as white, 99 as the plate without a state:
    // white with black text).
    struct Case {
        std::int16_t stateIndex;
        int printer, mode;
        Colors palette;
    } cases[] = {
        {LOUISIANA, 2, 0, {0, 7, 7, 0}}, {LOUISIANA, 3, 1, {15, 0, 0, 15}}, {LOUISIANA, 3, 3, {7, 0, 0, 7}},
        {-1, 2, 1, {0, 7, 7, 0}},        {99, 3, 3, {7, 0, 0, 7}},          {MISSOURI, 3, 1, {15, 3, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "state " << c.stateIndex << " printer " << c.printer << " mode " << c.mode);
        PrepareRecord(c.stateIndex, false);
        StorePressChoices(c.printer, c.mode);
        EXPECT_EQ(printPalette, c.palette);
        EXPECT_EQ(PrinterColors(), PRINTER_COLORS_BEFORE);
    }
}

TEST_F(PressChoicesTest, UserColoursOutsideTheSixteenAreTranslatedByTheirLowFourBits)
{
    // A damaged printer.cfg: 31 and -1 (0xFFFF) show as white, 16 as black.
    PrepareRecord(MISSOURI, true, {31, -1, 16, 0x7F4});
    StorePressChoices(PRINTER_HP_DJ500C, 0);
    EXPECT_EQ(PrinterColors(), (Colors{0, 0, 7, 6}));
    StorePressChoices(PRINTER_HP_PJ, 1);
    EXPECT_EQ(PrinterColors(), (Colors{15, 15, 0, 1}));
}

TEST_F(PressChoicesTest, ASavedSetupGetsItsPrintColoursBackWithoutChangingTheRecord)
{
    struct Case {
        int printer, mode;
        std::array<std::int16_t, 4> palette;
    } cases[] = {
        {4, 1, {0, 12, 15, 12}},  // Postscript "16 Grayscale "
        {4, 0, {0, 15, 15, 15}},  // Postscript "2 Color"
        {3, 0, {15, 0, 0, 0}},    // HP PJ "90 DPI 2 Color"
        {5, 2, {0, 7, 7, 7}},     // Epson 9 pin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer * 10 + c.mode);
        printerConfig = PrinterConfig{};
        for (int p = 0; p < PRINTER_COUNT; ++p) {
            printerConfig.printerSelected[p] = p == c.printer ? 1 : 0;
        }
        for (int m = 0; m < 5; ++m) {
            printerConfig.modeSelected[c.printer][m] = m == c.mode ? 1 : 0;
        }
        printerConfig.modeSelected[c.printer][4] = 0;
        printerConfig.driverNumber[2] = 17;  // any value: the record must come back as it was
        const PrinterConfig before = printerConfig;
        printPalette = {0, 1, 1, 1};
        RestorePrintPalette();
        EXPECT_EQ(printPalette, c.palette);
        EXPECT_EQ(std::memcmp(&before, &printerConfig, sizeof before), 0);
    }
}

}  // namespace
