/*
 * Works out how each printer's page comes out on paper. PrintedResolution maps a printer and mode
 * to dots per inch, with 96 dpi for anything not offered. PrintedColoursOf fills a table keyed by
 * colour number, in one of three sample kinds. PrintedRgb turns such a table into a 0xRRGGBB
 * colour for each of the 256 colour numbers.
 */
#include "print/printed_look.h"

#include "platform/base/video.h"
#include "platform/printers/printer_drivers.h"
#include "settings/printer_config.h"

namespace {

// Any nonzero argument turns its primary fully on; for example (1, 0, 4) gives 0xFF00FF.
std::uint32_t rgbFromBits(int red, int green, int blue)
{
    return (red != 0 ? 0xFF0000u : 0u) | (green != 0 ? 0x00FF00u : 0u) | (blue != 0 ? 0x0000FFu : 0u);
}

// The PaintJet's 16-entry colour map as its driver programs it
// (pcl_driver.cpp), before it is squeezed into the printer's own ranges.
constexpr std::array<std::uint32_t, 16> PAINTJET_MAP = {
    0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFF8080,
    0xFF8000, 0xAA5500, 0x555555, 0xAAAAAA, 0xFF80FF, 0x8080FF, 0xFFFF80, 0xFFFFFF,
};

}  // namespace

PrintResolution PrintedResolution(int printer, int mode)
{
    constexpr int PCL_DPI[4] = {75, 100, 150, 300};
    constexpr int PAINTJET_DPI[4] = {90, 90, 180, 180};
    constexpr PrintResolution NINE_PIN[3] = {{60, 72}, {120, 144}, {240, 216}};
    constexpr PrintResolution TWENTY_FOUR_PIN[3] = {{180, 180}, {360, 180}, {360, 360}};
    constexpr int PICTURE_DPI = 96;
    // The check guards the table reads below. The picture target has a mode count of 0, so it
    // always gets 96 dpi, and an Epson mode 3 never reads past the three entries of NINE_PIN.
    const bool offered = mode >= 0 && printer >= 0 && printer < PRINTER_COUNT && mode < MODE_COUNT[printer];
    if (!offered) {
        return {PICTURE_DPI, PICTURE_DPI};
    }
    switch (printer) {
    case PRINTER_HP_LJ2:
    case PRINTER_HP_DJ500:
    case PRINTER_HP_DJ500C: return {PCL_DPI[mode], PCL_DPI[mode]};
    case PRINTER_HP_PJ: return {PAINTJET_DPI[mode], PAINTJET_DPI[mode]};
    case PRINTER_POSTSCRIPT: return {POSTSCRIPT_DPI, POSTSCRIPT_DPI};
    case PRINTER_EPSON_9_PIN: return NINE_PIN[mode];
    case PRINTER_EPSON_24_PIN: return TWENTY_FOUR_PIN[mode];
    default: return {PICTURE_DPI, PICTURE_DPI};
    }
}

PrintedColours PrintedColoursOf(int printer, int mode)
{
    PrintedColours colours;
    // In Mono samples, 1 marks paper and 0 marks ink.
    const auto mono = [&](auto isPaper) {
        colours.samples = InkSamples::Mono;
        for (int c = 0; c < 256; ++c) {
            colours.sample[static_cast<std::size_t>(c)] = isPaper(c) ? 1 : 0;
        }
    };
    const auto palette = [&](int mask) {
        colours.samples = InkSamples::Palette;
        for (int c = 0; c < 256; ++c) {
            colours.sample[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c & mask);
        }
    };
    switch (printer) {
    case PRINTER_HP_DJ500C:
        // Bit 0 cyan, bit 1 magenta, bit 2 yellow: each takes away one primary.
        palette(0x07);
        for (int i = 0; i < 8; ++i) {
            // The complement turns a set ink bit into a missing primary; i = 1 gives (0, 2, 4),
            // which is 0x00FFFF.
            colours.rgb[static_cast<std::size_t>(i)] = rgbFromBits(~i & 1, ~i & 2, ~i & 4);
        }
        break;
    case PRINTER_HP_PJ:
        if (mode == 0 || mode == 2) {
            // One plane: ink everywhere but the page colour (15, or 7 at 180 dpi).
            const int mask = mode == 0 ? 0x0F : 0x07;
            // With mask 7 (mode 2), colours 7 and 15 both come out as paper, while colour 8 (8 & 7
            // = 0) prints as ink.
            mono([mask](int c) { return (c & mask) == mask; });
        } else if (mode == 1) {
            palette(0x0F);
            colours.rgb = PAINTJET_MAP;
        } else {
            // The fixed 8-colour palette: bit 0 red, bit 1 green, bit 2 blue.
            palette(0x07);
            for (int i = 0; i < 8; ++i) {
                colours.rgb[static_cast<std::size_t>(i)] = rgbFromBits(i & 1, i & 2, i & 4);
            }
        }
        break;
    case PRINTER_POSTSCRIPT:
        if (mode == 1) {
            colours.samples = InkSamples::Gray;
            for (int c = 0; c < 256; ++c) {
                // The gray level is inverted so that colour 0 gives 15, which is paper, and colour
                // 15 gives 0; only the low four bits count, so 0x1F also gives 0.
                colours.sample[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(15 - (c & 0x0F));
            }
        } else {
            mono([](int c) { return c == 0; });
        }
        break;
    case PRINTER_PCX:
        palette(0x0F);
        for (std::size_t i = 0; i < 16; ++i) {
            colours.rgb[i] = VGA_PALETTE[i];
        }
        break;
    default:
        // The LaserJet, the DeskJet and the Epsons: colour 0 is paper, any other ink.
        mono([](int c) { return c == 0; });
        break;
    }
    return colours;
}

std::array<std::uint32_t, 256> PrintedRgb(const PrintedColours& colours)
{
    std::array<std::uint32_t, 256> rgb{};
    for (std::size_t c = 0; c < rgb.size(); ++c) {
        const std::uint32_t sample = colours.sample[c];
        switch (colours.samples) {
        case InkSamples::Mono: rgb[c] = sample != 0 ? 0xFFFFFFu : 0u; break;
        // Multiplying by 17 stretches 0 to 15 onto 0 to 255, and 0x010101 copies that value into
        // each channel; 15 gives 0xFFFFFF.
        case InkSamples::Gray: rgb[c] = sample * 17 * 0x010101u; break;
        // The mask keeps the index within the 16 entries of rgb.
        case InkSamples::Palette: rgb[c] = colours.rgb[sample & 0x0F]; break;
        }
    }
    return rgb;
}
