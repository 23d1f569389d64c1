// Printer drivers: compiled-in encoders that present a printer page as a
// graphics device. initgraph asks the driver to describe its page for a
// graph-mode code; closegraph hands it the finished page raster.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/ports/ports.h"

struct PageFormat {
    int widthPx = 0;
    int heightPx = 0;
    int xasp = 10000;  // pixel width relative to pixel height (getaspectratio)
    int yasp = 10000;
    int maxColor = 255;                 // what getmaxcolor reports
    std::uint8_t colorMask = 0xFF;      // bits of a colour number the page keeps
    // The colour number of unprinted paper in the driver's numbering; the
    // page starts out in it, so that what the program does not draw carries
    // no ink.
    std::uint8_t paperColor = 0;
};

// The finished page: one colour number per pixel, rows top to bottom.
struct PageRaster {
    const std::uint8_t* pixels = nullptr;
    int widthPx = 0;
    int heightPx = 0;
};

// What open answers: the graphics library's own codes for a page that opened
// and for a mode the driver does not have (grOk and grInvalidMode), so that
// initgraph can hand them on as they are.
inline constexpr int PAGE_OPENED = 0;
inline constexpr int PAGE_INVALID_MODE = -10;

class PrinterDriver {
public:
    virtual ~PrinterDriver() = default;
    // Called by initgraph with the graph-mode code. Fills format and returns
    // PAGE_OPENED, or a negative graphics error code such as
    // PAGE_INVALID_MODE (the page is not opened).
    virtual int open(int modeCode, PageFormat& format) = 0;
    // Called by closegraph once the page is drawn. Owns nothing of the raster.
    // Says what became of the page: printed, aborted with Esc, or failed and
    // why. A driver stops at the first failure.
    [[nodiscard]] virtual ports::PageResult printPage(const PageRaster& page) = 0;
};

// What became of the last page closegraph printed: the driver's result, or a
// failure when the driver gave up with an exception. Printed (with no
// destination) until a page has been closed; initgraph of a printer resets it.
const ports::PageResult& lastPageResult();

using PrinterDriverFactory = std::unique_ptr<PrinterDriver> (*)();

// The catalogue of compiled-in drivers, by driver file name without extension
// ("HPLJ2", "BITMAP", ...); names compare without regard to case, as DOS file
// names do. Adding a name twice replaces the earlier factory. The built-in
// drivers ("BITMAP", "PSBGI") are in the catalogue from its first use.
void addPrinterDriver(std::string_view name, PrinterDriverFactory factory);
void removePrinterDriver(std::string_view name);
std::unique_ptr<PrinterDriver> makePrinterDriver(std::string_view name);
// The factory the catalogue holds under name, null when it has none.
[[nodiscard]] PrinterDriverFactory printerDriverFactory(std::string_view name);

// Puts the built-in drivers (platform/printer_drivers.h) into the catalogue,
// replacing entries of the same names. Done by itself on the catalogue's first
// use; call it again only to undo a test's replacement.
void addBuiltinPrinterDrivers();
