/*
 * Draws the plate in layers over the plate area: the blue clear, the bevelled edge and the body,
 * then each frame band, then the texts. DrawPlate picks the design, and printerConfig's switches
 * choose user or design colours. Later steps rely on graphics state that earlier ones leave, such
 * as the drawing colour a panel leaves for the outline and text.
 */
#include "plate/screen_plate.h"

#include "plate/fit_text.h"
#include "platform/graphics/graphics.h"
#include "windows/info_windows.h"
#include "settings/printer_config.h"
#include "toolkit/panel.h"
#include "toolkit/screen.h"

namespace {

constexpr int FRAME_TEXT_SIZE = 4;
constexpr int PLACED_TEXT_SIZE = 1;
// Size 7 only selects the font; FitText switches to user scaling right after, so the licence's
// final size comes from FitText.
constexpr int LICENSE_TEXT_SIZE = 7;
constexpr std::int16_t LICENSE_HEIGHT_PX = 177;
constexpr std::int16_t LICENSE_MAX_WIDTH_PX = 544;

// The frame bands' rows are fixed numbers, not derived from screenMaxY, on
// purpose: they sit where the 640 x 480 plate's edge is.
struct BandRows {
    int panelTop;
    int fillTop;
    int fillBottom;
};
// Each fill sits inside its 45-row panel: rows 142 to 182 inside the top panel starting at 140,
// and rows 397 to 437 inside the bottom one starting at 394.
constexpr BandRows TOP_BAND_ROWS = {140, 142, 182};
constexpr BandRows BOTTOM_BAND_ROWS = {394, 397, 437};
constexpr int BAND_LEFT = 120;
constexpr int BAND_HEIGHT = 45;
constexpr int BAND_FILL_LEFT = 123;

// Reads only the first byte, so text must not be null.
bool isEmpty(const char* text)
{
    return text[0] == '\0';
}

}  // namespace

void DrawPlate(const char* state, const char* license, const char* year, const char* month, const char* topFrame,
               const char* bottomFrame)
{
    // An empty state finds no row, so -1 passes through the test below and later selects
    // NO_STATE_ENTRY.
    const std::int16_t index = FindState(state);
    if (index == -1 && !isEmpty(state)) {
        // The window restores what it covered, so the previous plate stays.
        ShowInvalidState();
        return;
    }
    // Set before any drawing, so stateIndex names the design that ends up on screen.
    printerConfig.stateIndex = index;

    const StateEntry& design = PlateDesign(index);
    // User colours replace only the body colour here; the text colour is chosen separately in
    // DrawPlateTexts.
    DrawPlateBase(printerConfig.useUserDefinedColors != 0 ? printerConfig.plateColor : design.plateColor);
    DrawFrameBand(topFrame, FrameBand::Top);
    DrawFrameBand(bottomFrame, FrameBand::Bottom);
    DrawPlateTexts(index, license, year, month);
}

PlateArea ScreenPlateArea()
{
    // With screenMaxY 479, the area runs from row 139 to row 441.
    return {0, screenMaxY - 340, screenMaxX, screenMaxY - 38};
}

void DrawPlateBase(int plateColor)
{
    const int x = screenMaxX;
    const int y = screenMaxY;

    const PlateArea area = ScreenPlateArea();
    setfillstyle(SOLID_FILL, BLUE);
    bar(area.left, area.top, area.right, area.bottom);

    BevelFrame edge;
    // The edge's corner is at (15, y - 305), which is row 174 when screenMaxY is 479, the same
    // corner DrawIconPlate cuts the icon from.
    edge.Init(15, y - 305, x - 30, 230, 0);
    edge.Draw();

    // The outline takes the drawing colour the sunken inner panel left: white.
    setfillstyle(SOLID_FILL, plateColor);
    // The body starts 6 pixels inside the edge's corner; with depth 0 and no top, bar3d draws a
    // filled bar with an outline.
    bar3d(21, y - 299, x - 22, y - 82, 0, 0);
}

void DrawFrameBand(const char* text, FrameBand band)
{
    // Any other band value, such as one made by a cast, draws nothing.
    if (isEmpty(text) || (band != FrameBand::Top && band != FrameBand::Bottom)) {
        return;
    }
    const int x = screenMaxX;
    const int y = screenMaxY;
    const BandRows& rows = band == FrameBand::Top ? TOP_BAND_ROWS : BOTTOM_BAND_ROWS;
    // Text rows differ from BandRows: at screenMaxY 479, y - 320 and y - 68 are rows 159 and 411,
    // inside the panels spanning rows 140 to 185 and 394 to 439.
    const int textY = band == FrameBand::Top ? y - 320 : y - 68;

    settextstyle(TRIPLEX_FONT, HORIZ_DIR, FRAME_TEXT_SIZE);
    BevelPanel panel;
    panel.Init(BAND_LEFT, rows.panelTop, x - 2 * BAND_LEFT, BAND_HEIGHT, 1, 0);
    panel.Draw();
    settextjustify(CENTER_TEXT, CENTER_TEXT);

    // Without user colours the text keeps the dark grey the raised panel left.
    if (printerConfig.useUserDefinedColors != 0) {
        setfillstyle(printerConfig.shadeFrames != 0 ? WIDE_DOT_FILL : SOLID_FILL, printerConfig.frameColor);
        // The fill runs from column 123 to x - 123, three pixels inside the panel on each side, so
        // the panel's bevel stays visible.
        bar(BAND_FILL_LEFT, rows.fillTop, x - BAND_FILL_LEFT, rows.fillBottom);
        setcolor(printerConfig.frameTextColor);
    }
    outtextxy(x / 2, textY, text);
}

void DrawPlateTexts(int stateIndex, const char* license, const char* year, const char* month)
{
    const StateEntry& design = PlateDesign(stateIndex);
    // The colour is set once here, and every placed text and the licence draw in it.
    setcolor(printerConfig.useUserDefinedColors != 0 ? printerConfig.plateTextColor : design.textColor);
    if (printerConfig.printState != 0) {
        DrawPlacedText(design.name, design.namePosition);
    }
    if (printerConfig.printMotto != 0) {
        DrawPlacedText(design.motto, design.mottoPosition);
    }
    // Month and year are drawn whatever Print State and Print Motto say.
    DrawPlacedText(month, design.monthPosition);
    DrawPlacedText(year, design.yearPosition);
    DrawLicenseText(license);
}

void DrawPlacedText(const char* text, TextPosition position)
{
    const int x = screenMaxX;
    const int y = screenMaxY;
    settextstyle(BOLD_FONT, HORIZ_DIR, PLACED_TEXT_SIZE);
    // Top texts centre on row y - 285 and bottom texts on row y - 110, with left and right texts
    // 50 pixels in from the edges. There is no default case, so an unknown position only changes
    // the text style.
    switch (position) {
        case TextPosition::TopLeft:
            settextjustify(LEFT_TEXT, CENTER_TEXT);
            outtextxy(50, y - 285, text);
            break;
        case TextPosition::TopCenter:
            settextjustify(CENTER_TEXT, CENTER_TEXT);
            outtextxy(x / 2, y - 285, text);
            break;
        case TextPosition::TopRight:
            settextjustify(RIGHT_TEXT, CENTER_TEXT);
            outtextxy(x - 50, y - 285, text);
            break;
        case TextPosition::BottomLeft:
            settextjustify(LEFT_TEXT, CENTER_TEXT);
            outtextxy(50, y - 110, text);
            break;
        case TextPosition::BottomCenter:
            settextjustify(CENTER_TEXT, CENTER_TEXT);
            outtextxy(x / 2, y - 110, text);
            break;
        case TextPosition::BottomRight:
            settextjustify(RIGHT_TEXT, CENTER_TEXT);
            outtextxy(x - 50, y - 110, text);
            break;
    }
}

void DrawLicenseText(const char* text)
{
    // With screenMaxX 639 and screenMaxY 479, the centre is (319, 264).
    const int cx = screenMaxX / 2;
    const int cy = screenMaxY - 215;
    settextstyle(BOLD_FONT, HORIZ_DIR, LICENSE_TEXT_SIZE);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    // FitText changes only the font size and user scale, not the justification, so the centring
    // set above still applies.
    FitText(LICENSE_HEIGHT_PX, LICENSE_MAX_WIDTH_PX, text);
    // The four diagonal copies thicken the single-line strokes.
    outtextxy(cx, cy, text);
    outtextxy(cx - 1, cy - 1, text);
    outtextxy(cx + 1, cy + 1, text);
    outtextxy(cx - 1, cy + 1, text);
    outtextxy(cx + 1, cy - 1, text);
}
