// The plate drawn on the page of an open printer driver. Every position and
// size is a fraction of the page the driver reports (getmaxx, getmaxy), so one
// drawing suits every printer, resolution and orientation; FitText sizes every
// text for the page's pixel aspect.
//
// Page units: W = getmaxx(), H = getmaxy(), sx = 0.01 W and sy = 0.01 H as
// single-precision floats. Each coordinate is worked out in floating point and
// truncated toward zero; W/2 and H/2 are integer halves.
//
// The renderer leaves the thick solid line style, the last text style,
// justification, fill and colour in force, on purpose: the page is closed
// right after it. Nothing here hides the mouse cursor.
#pragma once

#include "plate/state_table.h"

// Draws the whole page: the plate body with its heavy outline, the licence in
// the bold font, the state's name and motto (when Print State and Print Motto
// are on), month and year, and the two frame bands, each left out entirely
// when its text is empty. Colours come from printPalette (page colour entry 0,
// ink entry 2) or, in colour mode with the user colours on, from
// printerConfig.printerColors. A state that matches no row draws as the plate
// of no state: month top left, year top right, no name or motto. The six
// texts are zero-terminated and may be empty; nothing is written.
void DrawPrinterPlate(const char* state, const char* license, const char* year, const char* month,
                      const char* topFrame, const char* bottomFrame);

// Draws text at one of the six places of the page in the current font and
// colour, fitted to 8 sy high and at most 45 sx wide, with the place's
// justification left in force. A position outside 0 to 5 draws nothing.
void PrintPlacedText(const char* text, TextPosition position, float sx, float sy);
