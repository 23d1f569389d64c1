#include "pressroom/press_choices.h"

#include <cassert>

#include "plate/state_table.h"
#include "settings/printer_config.h"

std::array<std::int16_t, 4> printPalette = {0, 1, 1, 1};

// clang-format off
const std::array<std::int16_t, 16> MapColorDj500c = {7, 3, 5, 1, 6, 2, 4, 0, 7, 3, 5, 1, 6, 2, 4, 0};
const std::array<std::int16_t, 16> MapColorPj16 = {0, 4, 2, 6, 1, 5, 9, 11, 10, 13, 2, 6, 7, 12, 3, 15};
const std::array<std::int16_t, 16> MapColorPj8 = {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7};
// clang-format on

namespace {

using Colors = std::array<std::int16_t, 4>;

// How many of its mode flags leaving writes for each printer: all five slots
// for printers 0 to 3 (the fifth has no label), the offered modes for the
// others, none for PCX.
constexpr int STORED_MODE_FLAGS[PRINTER_COUNT] = {5, 5, 5, 5, 2, 3, 3, 0};

// A colour outside 0 to 15 (Louisiana's 63, or a damaged printer.cfg) is
// translated by its low four bits, the colour the screen shows for it.
Colors Translate(const std::array<std::int16_t, 16>& table, const Colors& colors)
{
    Colors translated{};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        translated[i] = table[static_cast<std::size_t>(PrinterConfig::ScreenColor(colors[i]))];
    }
    return translated;
}

void SetPrinterColors(const Colors& colors)
{
    for (std::size_t i = 0; i < colors.size(); ++i) {
        printerConfig.printerColors[i] = colors[i];
    }
}

// The colour printers' rule: the user colours into printerColors, or the
// given state colours into printPalette.
void StoreColorPrinting(const std::array<std::int16_t, 16>& table, const Colors& stateColors)
{
    if (printerConfig.useUserDefinedColors != 0) {
        SetPrinterColors(Translate(table, {printerConfig.plateColor, printerConfig.plateTextColor,
                                           printerConfig.frameColor, printerConfig.frameTextColor}));
    } else {
        printPalette = Translate(table, stateColors);
    }
    printerConfig.colorPrinting = 1;
}

}  // namespace

void StorePressChoices(int printer, int mode)
{
    assert(printer >= 0 && printer < PRINTER_COUNT && "StorePressChoices: printer must be 0 to 7");
    assert((printer == PRINTER_PCX || (mode >= 0 && mode < MODE_COUNT[printer])) &&
           "StorePressChoices: mode must be one the printer offers");

    const StateEntry& state = PlateDesign(printerConfig.ValidStateIndex());
    const std::int16_t plate = state.plateColor;
    const std::int16_t text = state.textColor;
    // The frame takes the state's text colour and the frame text its plate colour.
    const Colors stateColors = {plate, text, text, plate};

    printerConfig.colorPrinting = 0;
    switch (printer) {
        case PRINTER_HP_LJ2:
        case PRINTER_HP_DJ500:
            printPalette = {0, 1, 1, 1};
            break;
        case PRINTER_HP_DJ500C:
            StoreColorPrinting(MapColorDj500c, stateColors);
            break;
        case PRINTER_HP_PJ:
            switch (mode) {
                case 0:  // "90 DPI 2 Color"
                    printPalette = {15, 0, 0, 0};
                    break;
                case 1:  // "90 DPI 16 Color": always a white plate from the state's colours
                    StoreColorPrinting(MapColorPj16, {15, text, text, plate});
                    break;
                case 2:  // "180 DPI 2 Color"
                    printPalette = {7, 0, 0, 0};
                    break;
                default:  // "180 DPI 8 Color"
                    StoreColorPrinting(MapColorPj8, stateColors);
                    break;
            }
            break;
        case PRINTER_POSTSCRIPT:
            printPalette = mode == 0 ? Colors{0, 15, 15, 15} : Colors{0, 12, 15, 12};
            break;
        case PRINTER_EPSON_9_PIN:
        case PRINTER_EPSON_24_PIN:
            printPalette = {0, 7, 7, 7};
            break;
        default:  // PCX: the picture keeps the screen's own colours.
            break;
    }

    for (int i = 0; i < PRINTER_COUNT; ++i) {
        printerConfig.printerSelected[i] = i == printer ? 1 : 0;
    }
    for (int m = 0; m < STORED_MODE_FLAGS[printer]; ++m) {
        printerConfig.modeSelected[printer][m] = m == mode ? 1 : 0;
    }
}

int PaperColor()
{
    constexpr std::size_t WHITE_SCREEN_COLOR = 15;
    const int printer = printerConfig.ChosenPrinter();
    switch (printer) {
        case PRINTER_HP_DJ500C:
            return MapColorDj500c[WHITE_SCREEN_COLOR];
        case PRINTER_HP_PJ:
            // The 90 dpi modes number 16 colours, the 180 dpi ones 8.
            return printerConfig.ChosenMode(printer) < 2 ? MapColorPj16[WHITE_SCREEN_COLOR]
                                                         : MapColorPj8[WHITE_SCREEN_COLOR];
        default:
            return 0;
    }
}

void RestorePrintPalette()
{
    const PrinterConfig saved = printerConfig;
    const int printer = printerConfig.ChosenPrinter();
    StorePressChoices(printer, printer == PRINTER_PCX ? 0 : printerConfig.ChosenMode(printer));
    printerConfig = saved;  // only the print colours are kept
}
