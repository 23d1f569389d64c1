// The print job: the plate on the main screen printed through the chosen
// printer's driver, or saved as the picture "myfile.pcx". The job swaps the
// screen for the printer's page for one page and comes back to the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ports/ports.h"

// The graph-mode code handed to the printer driver: the mode index in bits 0
// to 2, 16 for landscape, 64 for a printer (not the picture target), and the
// port (0 LPT1:, 32 LPT2:, 8 COM1:, 40 COM2:).
int GraphModeCode(int printer, int mode, bool landscape, int port);

// Prints the six texts of the plate. A page that fails is told in the
// printing window, which waits for a key or click; Esc while the printer
// works aborts the page without a word. Returns true when the screen was
// handed to a printer and is back in graphics mode for the caller to rebuild;
// false when nothing was printed and the screen was left as it was (a State
// text that names no state: the invalid-state window has been shown).
bool RunPrintJob(const char* state, const char* license, const char* year, const char* month,
                 const char* topFrame, const char* bottomFrame);

// The printer, mode and graph-mode code printerConfig chooses (the first
// printer flag set, and that printer's first mode flag; mode 0 for the
// picture target), with the printer's driver installed when this run has not
// installed it yet.
struct PrintTarget {
    int printer = 0;
    int mode = 0;
    int code = 0;
};
[[nodiscard]] PrintTarget ChoosePrintTarget();

// What printing one page came to: the driver's answer to opening (grOk, or
// the graphics library's negative error code, when nothing was drawn) and,
// when it opened, what became of the page.
struct PageReport {
    int driverStatus = 0;
    ports::PageResult page;

    [[nodiscard]] bool printed() const
    {
        return driverStatus >= 0 && page.outcome == ports::PageOutcome::Printed;
    }
};

// The page itself, whatever the screen shows: no settings file left for a
// printer, the target's driver opened with its code, the plate drawn on its
// page (the printer page renderer; for the picture target the screen
// renderer, after the picture's settings file), and the driver closed, which
// prints. A driver that would not open is forgotten (its driverNumber back to
// 0) so the next print installs it again. The colours are those in
// printPalette and printerConfig. PRINT calls it between giving up the screen
// and taking it back; the command line calls it with no screen at all. The
// State text must name a state or be empty: the invalid-state window is not
// wanted on a page.
[[nodiscard]] PageReport PrintPlatePage(const PrintTarget& target, const char* state, const char* license,
                                        const char* year, const char* month, const char* topFrame,
                                        const char* bottomFrame);

// A finished page kept instead of printed: the raster the driver would have
// been handed, one colour number a pixel, rows top to bottom.
struct KeptPage {
    int driverStatus = 0;  // as in PageReport; the raster is empty unless it is grOk
    int widthPx = 0;
    int heightPx = 0;
    std::vector<std::uint8_t> pixels;
};

// PrintPlatePage, but the target's driver only opens the page (its size and
// colours as ever) and the finished raster is kept instead of being encoded:
// nothing goes to a port, no picture is written. One page at a time.
[[nodiscard]] KeptPage KeepPlatePage(const PrintTarget& target, const char* state, const char* license,
                                     const char* year, const char* month, const char* topFrame,
                                     const char* bottomFrame);

// Why a page was not printed, in a word or two, as the printing window says
// it: "Disk Full", "Cannot Write LPT1.PRN", "Print Command Failed", "Printer
// Not Responding".
std::string NotPrintedReason(const ports::PageResult& result);

// Makes the printer's driver known to the graphics library and keeps the
// number it gives in driverNumber. An index above 7 does nothing.
void InstallPrinterDriver(int printer);

// The printing window with its lines, the press picture and the caption;
// returns at once.
void ShowPrintingScreen();
