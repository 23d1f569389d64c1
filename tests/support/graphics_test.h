// The fixture of the tests that draw through the graphics library: a fresh
// library per test on a machine of its own, and a recording printer driver.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "platform/host/scripted_host.h"
#include "platform/pc/pc.h"
#include "platform/printers/printer_driver.h"
#include "tests/support/picture.h"
#include "tests/support/scoped_printer_drivers.h"

namespace gfxtest {

// Paints every pixel of the screen, in all sixteen colours, so that anything
// drawn over it or restored onto it shows.
inline void paintBusyPicture()
{
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            putpixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
        }
    }
}

// ---------------------------------------------------------------------------
// A printer driver that hands out the page format the test asks for and keeps
// a copy of every page it is given to print. Factories are plain function
// pointers, so the record lives in one static place.

struct PrinterRecord {
    PageFormat format;       // what open() hands out
    int openResult = grOk;   // a negative value makes open() fail with it
    int opens = 0;
    int lastModeCode = -1;
    int pagesPrinted = 0;
    Picture lastPage;
};

inline PrinterRecord& printerRecord()
{
    static PrinterRecord record;
    return record;
}

class RecordingPrinter final : public PrinterDriver {
public:
    int open(int modeCode, PageFormat& format) override
    {
        PrinterRecord& record = printerRecord();
        ++record.opens;
        record.lastModeCode = modeCode;
        if (record.openResult < 0) {
            return record.openResult;
        }
        format = record.format;
        return grOk;
    }

    ports::PageResult printPage(const PageRaster& page) override
    {
        PrinterRecord& record = printerRecord();
        ++record.pagesPrinted;
        record.lastPage = Picture(page.widthPx, page.heightPx);
        std::copy(page.pixels, page.pixels + record.lastPage.pixels.size(), record.lastPage.pixels.begin());
        return {};
    }
};

inline constexpr const char* TEST_PRINTER = "TESTPAGE";

inline std::unique_ptr<PrinterDriver> makeRecordingPrinter()
{
    return std::make_unique<RecordingPrinter>();
}

// ---------------------------------------------------------------------------
// A fresh graphics library per test, with the display driver and the two
// built-in stroked fonts registered. Tests open the screen or a page
// themselves, or use ScreenTest, which opens the screen.

class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() { printerRecord() = PrinterRecord{}; }

    void registerAll()
    {
        registerbgidriver(&EGAVGA_driver);
        registerbgifont(&triplex_font);
        registerbgifont(&small_font);
    }

    void openScreen()
    {
        int driver = VGA;
        int mode = VGAHI;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(driver, VGA);
        ASSERT_EQ(graphresult(), grOk);
    }

    // Opens a page of the recording printer with the given format.
    void openPage(int width, int height, int xasp = 10000, int yasp = 10000, int maxColor = 255,
                  std::uint8_t colorMask = 0xFF)
    {
        PrinterRecord& record = printerRecord();
        record.format = PageFormat{width, height, xasp, yasp, maxColor, colorMask};
        int driver = installuserdriver(TEST_PRINTER, nullptr);
        ASSERT_GE(driver, FIRST_USER_DRIVER);
        int mode = 0;
        initgraph(&driver, &mode, "");
        ASSERT_GE(driver, FIRST_USER_DRIVER);
        ASSERT_EQ(graphresult(), grOk);
    }

    // The open device's raster (the screen's picture memory for the screen).
    Picture snapshot() const
    {
        const gfx::Device& device = *context.device;
        Picture picture(device.widthPx, device.heightPx);
        std::copy(device.pixels, device.pixels + picture.pixels.size(), picture.pixels.begin());
        return picture;
    }

    // The screen's picture memory, whether or not a device is open.
    Picture screenFrame() const { return screenPicture(); }

    // An empty picture of the open device's size.
    Picture blank(std::uint8_t value = 0) const { return Picture(context.device->widthPx, context.device->heightPx, value); }

    // What an operation draws onto a cleared device, as a picture.
    Picture drawnBy(const std::function<void()>& draw)
    {
        graphdefaults();
        cleardevice();
        draw();
        return snapshot();
    }

    // A machine of the test's own: the screen is its adapter's picture.
    host::ScriptedHost host;
    pc::Machine machine{host};
    pc::ScopedMachine machineScope{machine};
    gfx::GraphicsContext context;
    gfx::ScopedGraphicsContext scope{context};
    ScopedPrinterDriver testPrinter{TEST_PRINTER, &makeRecordingPrinter};
};

class ScreenTest : public GraphicsTest {
protected:
    void SetUp() override
    {
        registerAll();
        openScreen();
    }
};

}  // namespace gfxtest
