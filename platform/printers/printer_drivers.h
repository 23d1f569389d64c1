// The printer drivers built into the program, registered in the catalogue
// (platform/printer_driver.h) under their driver file names.
#pragma once

#include <memory>

#include "platform/printers/printer_driver.h"

// "BITMAP": a 640 x 480, 16-colour page written as the PCX picture that the
// settings file "bgicnf.$$$" names (platform/printer_settings.h).
std::unique_ptr<PrinterDriver> makeBitmapDriver();

// "PSBGI": a US Letter page at 300 dpi sent to the port as PostScript.
// Modes 0 "2 Color" and 1 "16 Grayscale "; +16 landscape.
std::unique_ptr<PrinterDriver> makePostScriptDriver();

// "EP9PIN": Epson/IBM 9-pin ESC/P graphics, modes 0 "60 X 72 DPI",
// 1 "120 X 144 DPI", 2 "240 X 216 DPI". "EP24PIN": Epson 24-pin ESC/P,
// modes 0 "180 DPI", 1 "360 X 180 DPI", 2 "360 DPI". Both print an
// 8 x 10.5 in page (+16 landscape: 10.5 x 8 in, turned onto the sheet) in
// monochrome: colour 0 is paper, any other number ink.
std::unique_ptr<PrinterDriver> makeEpson9PinDriver();
std::unique_ptr<PrinterDriver> makeEpson24PinDriver();

// The PostScript page: the picture fills 8 x 10.5 in (portrait) or
// 10.5 x 8 in (landscape) of the sheet, centred, 18 pt in from each edge.
inline constexpr int POSTSCRIPT_DPI = 300;
inline constexpr int POSTSCRIPT_SHEET_WIDTH_PT = 612;   // 8.5 in
inline constexpr int POSTSCRIPT_SHEET_HEIGHT_PT = 792;  // 11 in
inline constexpr int POSTSCRIPT_MARGIN_PT = 18;
inline constexpr int POSTSCRIPT_SHORT_SIDE_PX = 2400;   // 8 in
inline constexpr int POSTSCRIPT_LONG_SIDE_PX = 3150;    // 10.5 in

// PCL raster printers on a US Letter sheet, sent to the port in the graph-mode
// code (platform/pcl_driver.cpp). Modes 0..3; +16 landscape (the driver turns
// the picture onto a portrait raster).
// "HPLJ2": LaserJet II, 75/100/150/300 dpi, colour 0 white, any other ink.
std::unique_ptr<PrinterDriver> makeLaserJet2Driver();
// "DJ500B": DeskJet 500, the same modes, rows compressed (TIFF PackBits).
std::unique_ptr<PrinterDriver> makeDeskJet500Driver();
// "DJ500C": DeskJet 500C, the same dpi; colours 0..7 are the CMY index
// (bit 0 cyan, bit 1 magenta, bit 2 yellow; 7 black).
std::unique_ptr<PrinterDriver> makeDeskJet500ColorDriver();
// "HPPJ": PaintJet, "90 DPI 2 Color" (15 page), "90 DPI 16 Color",
// "180 DPI 2 Color" (7 page), "180 DPI 8 Color"; colours are palette indices.
std::unique_ptr<PrinterDriver> makePaintJetDriver();
