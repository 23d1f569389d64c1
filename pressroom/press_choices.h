// What leaving the press room stores: the chosen printer and mode in the
// settings record, and the colour numbers the printer page is drawn with, in
// the numbering of the chosen printer's driver.
#pragma once

#include <array>
#include <cstdint>

// The four print colours for a page drawn without the user colours, as the
// chosen printer's driver numbers them: plate, plate text, frame, frame text.
// Not part of the settings record and never saved: (0, 1, 1, 1) at every start
// until the press room is first left. Only StorePressChoices changes it.
extern std::array<std::int16_t, 4> printPalette;

// Screen colour (0 to 15) to printer colour, for the colour printers and modes.
// The DeskJet 500C's number is the colour's three colour bits inverted and in
// reverse order; the PaintJet's 8-colour mode takes the bits in reverse order;
// its 16-colour mode follows no rule. Intensity (8) counts for neither.
extern const std::array<std::int16_t, 16> MapColorDj500c;
extern const std::array<std::int16_t, 16> MapColorPj16;
extern const std::array<std::int16_t, 16> MapColorPj8;

// Records printer (0 to 7) and, for printers 0 to 6, mode (an index into that
// printer's own modes) as the only ones chosen, and works out the print
// colours for them:
// - colour printers and modes (DJ500C, PJ "90 DPI 16 Color" and "180 DPI 8
//   Color") set colorPrinting and translate either the user colours into
//   printerColors (useUserDefinedColors on) or the state's colours into
//   printPalette (off);
// - the others clear colorPrinting and set printPalette to fixed numbers;
// - PCX (7) changes no colour and no mode flag.
// Only the chosen printer's own mode flags are written (all five for printers
// 0 to 3); every other printer's keep their values. setupDone is not touched.
void StorePressChoices(int printer, int mode);

// The colour number of unprinted paper for the printer and mode the record
// holds, in that printer's numbering: white through the printer's colour
// table (the DeskJet 500C's 0, the PaintJet's 15 at 90 dpi and 7 at 180 dpi),
// 0 for the others. A page in the user colours is drawn on it: the page
// colour must not be whatever an earlier printer of the run left in
// printPalette.
int PaperColor();

// Works out printPalette again for the printer and mode the record holds,
// leaving the record itself as it is. printPalette is not saved; without this,
// a run that prints straight away after a restart would print in the start-up
// colours (0, 1, 1, 1) — near-white ink on a grey-scale PostScript page, a
// black page on the PaintJet — until the press room was visited again.
void RestorePrintPalette();
