#include "print/printer_plate.h"

#include <array>
#include <cassert>
#include <cstdint>

#include "plate/fit_text.h"
#include "platform/graphics/graphics.h"
#include "pressroom/press_choices.h"
#include "settings/printer_config.h"

namespace {

// The fill colour that, with EMPTY_FILL, leaves a shape in the background
// colour; kept as the page has always been drawn.
constexpr int NO_FILL_COLOR = 63;

// Truncation toward zero, the only float-to-int conversion on the page.
int Trunc(float value)
{
    return static_cast<int>(value);
}

// FitText takes 16-bit sizes; a page is at most 32768 pixels on a side.
std::int16_t Size(float value)
{
    return static_cast<std::int16_t>(Trunc(value));
}

struct PageColors {
    int page;
    int plateFillPattern;
    int plateFill;
    int plateInk;
    int bandFillPattern;
    int bandFill;
    int frameInk;
};

PageColors ChoosePageColors()
{
    const bool colorMode = printerConfig.colorPrinting != 0;
    const bool userColors = colorMode && printerConfig.useUserDefinedColors != 0;
    const bool shaded = printerConfig.shadeFrames != 0;
    // In the user colours the page is the paper itself: printPalette is not
    // worked out for them and may still hold an earlier printer's numbers.
    const int page = userColors ? PaperColor() : printPalette[0];
    const int ink = printPalette[2];
    PageColors colors{};
    colors.page = page;
    colors.plateInk = userColors ? printerConfig.printerColors[1] : ink;
    colors.frameInk = userColors ? printerConfig.printerColors[3] : ink;
    if (colorMode) {
        colors.plateFillPattern = SOLID_FILL;
        colors.plateFill = userColors ? printerConfig.printerColors[0] : page;
        colors.bandFillPattern = shaded ? WIDE_DOT_FILL : SOLID_FILL;
        colors.bandFill = userColors ? printerConfig.printerColors[2] : page;
    } else {
        colors.plateFillPattern = EMPTY_FILL;
        colors.plateFill = NO_FILL_COLOR;
        colors.bandFillPattern = shaded ? WIDE_DOT_FILL : EMPTY_FILL;
        colors.bandFill = NO_FILL_COLOR;
    }
    return colors;
}

// One frame band: outline, fill, then the text centred at textY.
void DrawBand(const char* text, int top, int bottom, int textY, std::int16_t maxWidth, const PageColors& colors,
              float sx, float sy)
{
    const int w = getmaxx();
    setcolor(colors.frameInk);
    const int left = Trunc(25.0f * sx);
    const int right = Trunc(static_cast<float>(w) - 25.0f * sx);
    rectangle(left, top, right, bottom);
    setfillstyle(colors.bandFillPattern, colors.bandFill);
    bar(left, top, right, bottom);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    FitText(Size(10.0f * sy), maxWidth, text);
    outtextxy(w / 2, textY, text);
}

}  // namespace

void PrintPlacedText(const char* text, TextPosition position, float sx, float sy)
{
    const int w = getmaxx();
    const int h = getmaxy();
    const int left = Trunc(8.0f * sx);
    const int right = Trunc(static_cast<float>(w) - 8.0f * sx);
    const int top = Trunc(23.0f * sy);
    const int bottom = Trunc(static_cast<float>(h) - 25.0f * sy);

    int horizontal = 0;
    int x = 0;
    int y = 0;
    switch (position) {
    case TextPosition::TopLeft: horizontal = LEFT_TEXT; x = left; y = top; break;
    case TextPosition::TopCenter: horizontal = CENTER_TEXT; x = w / 2; y = top; break;
    case TextPosition::TopRight: horizontal = RIGHT_TEXT; x = right; y = top; break;
    case TextPosition::BottomLeft: horizontal = LEFT_TEXT; x = left; y = bottom; break;
    case TextPosition::BottomCenter: horizontal = CENTER_TEXT; x = w / 2; y = bottom; break;
    case TextPosition::BottomRight: horizontal = RIGHT_TEXT; x = right; y = bottom; break;
    default: return;
    }
    settextjustify(horizontal, CENTER_TEXT);
    FitText(Size(8.0f * sy), Size(45.0f * sx), text);
    outtextxy(x, y, text);
}

void DrawPrinterPlate(const char* state, const char* license, const char* year, const char* month,
                      const char* topFrame, const char* bottomFrame)
{
    assert(state && license && year && month && topFrame && bottomFrame &&
           "DrawPrinterPlate needs six texts; pass \"\" for an empty one");
    // PlateDesign turns "no row" into the plate of no state, so nothing
    // outside the table is read.
    const StateEntry& design = PlateDesign(FindState(state));
    const PageColors colors = ChoosePageColors();
    setbkcolor(colors.page);

    const int w = getmaxx();
    const int h = getmaxy();
    const float sx = 0.01f * static_cast<float>(w);
    const float sy = 0.01f * static_cast<float>(h);

    // The plate body, outlined five times along the diagonal for a heavy edge.
    const int x1 = Trunc(4.0f * sx);
    const int x2 = w - x1;
    const int y1 = Trunc(17.0f * sy);
    const int y2 = h - y1;
    setfillstyle(colors.plateFillPattern, colors.plateFill);
    // Thick lines stay in force for the frame bands, deliberately.
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    setcolor(colors.plateInk);
    for (int shift : {0, 1, -1, 2, -2}) {
        rectangle(x1 + shift, y1 + shift, x2 + shift, y2 + shift);
    }
    bar(x1, y1, x2, y2);

    // The licence, drawn nine times around its centre for a heavy stroke.
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(BOLD_FONT, HORIZ_DIR, 9);
    FitText(Size(50.0f * sy), Size(80.0f * sx), license);
    const float cx = static_cast<float>(w / 2) + 2.0f * sx;
    const float cy = static_cast<float>(h / 2) - 5.0f * sy;
    constexpr std::array<std::array<int, 2>, 9> STROKE_OFFSETS = {
        {{0, 0}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {-2, -2}, {2, 2}, {-2, 2}, {2, -2}}};
    for (const auto& [dx, dy] : STROKE_OFFSETS) {
        outtextxy(Trunc(cx + static_cast<float>(dx)), Trunc(cy + static_cast<float>(dy)), license);
    }

    if (printerConfig.printState != 0) {
        PrintPlacedText(design.name, design.namePosition, sx, sy);
    }
    if (printerConfig.printMotto != 0) {
        PrintPlacedText(design.motto, design.mottoPosition, sx, sy);
    }
    PrintPlacedText(month, design.monthPosition, sx, sy);
    PrintPlacedText(year, design.yearPosition, sx, sy);

    if (topFrame[0] != '\0') {
        DrawBand(topFrame, Trunc(5.0f * sy), Trunc(20.0f * sy), Trunc(11.0f * sy), Size(48.0f * sx), colors, sx, sy);
    }
    if (bottomFrame[0] != '\0') {
        DrawBand(bottomFrame, Trunc(static_cast<float>(h) - 20.0f * sy), Trunc(static_cast<float>(h) - 5.0f * sy),
                 Trunc(static_cast<float>(h) - 13.0f * sy), Size(45.0f * sx), colors, sx, sy);
    }
}
