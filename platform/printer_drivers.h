// The printer drivers built into the program, registered in the catalogue
// (platform/printer_driver.h) under their driver file names.
#pragma once

#include <memory>

#include "platform/printer_driver.h"

// "BITMAP": a 640 x 480, 16-colour page written as the PCX picture that the
// settings file "bgicnf.$$$" names (platform/printer_settings.h).
std::unique_ptr<PrinterDriver> makeBitmapDriver();

// "PSBGI": a US Letter page at 300 dpi sent to the port as PostScript.
// Modes 0 "2 Color" and 1 "16 Grayscale "; +16 landscape.
std::unique_ptr<PrinterDriver> makePostScriptDriver();

// The PostScript page: the picture fills 8 x 10.5 in (portrait) or
// 10.5 x 8 in (landscape) of the sheet, centred, 18 pt in from each edge.
inline constexpr int POSTSCRIPT_DPI = 300;
inline constexpr int POSTSCRIPT_SHEET_WIDTH_PT = 612;   // 8.5 in
inline constexpr int POSTSCRIPT_SHEET_HEIGHT_PT = 792;  // 11 in
inline constexpr int POSTSCRIPT_MARGIN_PT = 18;
inline constexpr int POSTSCRIPT_SHORT_SIDE_PX = 2400;   // 8 in
inline constexpr int POSTSCRIPT_LONG_SIDE_PX = 3150;    // 10.5 in
