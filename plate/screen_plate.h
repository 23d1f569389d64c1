// The plate on the 640 x 480 screen: a bevelled light-grey edge, the body in
// the state's (or the user's) colour, optional frame bands along the top and
// bottom edge, and on the body the state's name and motto, the sticker month
// and year and the licence. Every coordinate derives from screenMaxX and
// screenMaxY except the frame bands' rows.
//
// The renderer leaves the graphics library's text style, justification, fill
// style and drawing colour as its last step set them, on purpose: callers set
// what they need afterwards. Nothing here hides the mouse cursor.
#pragma once

#include <cstdint>

#include "plate/state_table.h"

// Which frame band DrawFrameBand draws.
enum class FrameBand : std::int16_t {
    Top = 1,
    Bottom = 2,
};

// The band of the screen a plate is painted over, edges included: the whole
// width, from screenMaxY - 340 to screenMaxY - 38, cleared to blue first.
struct PlateArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
[[nodiscard]] PlateArea ScreenPlateArea();

// Looks state up in the state table. A non-empty state that matches no row
// shows the invalid-state window (which waits for a key) and draws nothing,
// leaving printerConfig.stateIndex alone. Otherwise sets stateIndex to the row
// (-1 for an empty state) and draws the whole plate over the plate area. All
// six texts are zero-terminated; any may be empty.
void DrawPlate(const char* state, const char* license, const char* year, const char* month, const char* topFrame,
               const char* bottomFrame);

// Clears the plate area to blue and draws the bevelled edge and the body,
// filled in plateColor and outlined in white. plateColor is handed to the
// graphics library as it stands (63 shows as 15).
void DrawPlateBase(int plateColor);

// Draws one frame band with text centred on it; an empty text draws no band.
// The band is light grey with dark-grey text, or, with user colours on, filled
// in the frame colour (wide dots when Shade Frames is on) with text in the
// frame text colour.
void DrawFrameBand(const char* text, FrameBand band);

// Draws the name and motto (as Print State and Print Motto ask), the month, the
// year and the licence in the plate's text colour. stateIndex -1 is the plate
// without a state (NO_STATE_ENTRY).
void DrawPlateTexts(int stateIndex, const char* license, const char* year, const char* month);

// Draws text in the bold font at size 1 at position's point on the plate, in
// the current colour; a position outside 0 to 5 draws nothing.
void DrawPlacedText(const char* text, TextPosition position);

// Draws the licence in the middle of the plate in the current colour: the bold
// font fitted to 177 pixels high and at most 544 wide, five times, one pixel
// apart diagonally, for heavy strokes.
void DrawLicenseText(const char* text);
