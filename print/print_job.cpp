#include "print/print_job.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plate/screen_plate.h"
#include "plate/state_table.h"
#include "platform/base/graph_mode.h"
#include "platform/graphics/graphics.h"
#include "platform/printers/printer_driver.h"
#include "print/printer_exchange.h"
#include "print/printer_plate.h"
#include "settings/printer_config.h"
#include "toolkit/mouse.h"
#include "toolkit/popup_window.h"
#include "toolkit/screen.h"
#include "toolkit/sprite.h"
#include "windows/info_windows.h"
#include "windows/message_window_layout.h"

namespace {

// The drivers' names, by printer index; the last is the picture target.
constexpr std::array<const char*, PRINTER_COUNT> DRIVER_NAMES = {
    "HPLJ2", "DJ500B", "DJ500C", "HPPJ", "PSBGI", "EP9PIN", "EP24PIN", "BITMAP",
};


// The printing window stands where the information windows stand, with its
// lines at theirs; below them, the press picture (96 pixels wide, centred on
// the lines' column) and its caption.
using WindowLayout = MessageWindowLayout;
constexpr int PRESS_LEFT = WindowLayout::CENTRE_X - 48;
constexpr int PRESS_TOP = WindowLayout::TOP + 100;
constexpr int PRESS_CAPTION_X = WindowLayout::CENTRE_X - 1;
constexpr int PRESS_CAPTION_Y = WindowLayout::TOP + 160;

void ShadowLine(int y, const char* text, int colour)
{
    setcolor(BLACK);
    outtextxy(WindowLayout::CENTRE_X, y, text);
    setcolor(colour);
    outtextxy(WindowLayout::CENTRE_X - 1, y - 1, text);
}

// The printing window's lines, and its press picture and caption.
void DrawPrintingWindow(const std::array<const char*, 5>& lines)
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    popupWindow.Init(WindowLayout::LEFT, WindowLayout::TOP, WindowLayout::WIDTH, WindowLayout::HEIGHT,
                     WindowLayout::SPARE_COLOR, WindowLayout::BODY_COLOR, WindowLayout::TITLE_TEXT_COLOR,
                     WindowLayout::TITLE_BAR_COLOR, "Printing...");
    popupWindow.Open();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ShadowLine(WindowLayout::LineCentreY(static_cast<int>(i)), lines[i], YELLOW);
    }
    Sprite press;
    press.Init(PRESS_LEFT, PRESS_TOP);
    press.Load("press1.");
    press.Draw();
    setcolor(YELLOW);
    outtextxy(PRESS_CAPTION_X, PRESS_CAPTION_Y, "Ruvu Press");
}

// A copy of the whole screen, kept in strips the image calls can hold, so
// that a page that failed can be told about over the picture the user was
// looking at rather than over a blank screen.
class ScreenCopy {
public:
    void Take()
    {
        strips_.clear();
        for (int top = 0; top < SCREEN_HEIGHT; top += STRIP_ROWS) {
            std::vector<unsigned char> strip(imagesize(0, top, SCREEN_WIDTH - 1, top + STRIP_ROWS - 1));
            getimage(0, top, SCREEN_WIDTH - 1, top + STRIP_ROWS - 1, strip.data());
            strips_.push_back(std::move(strip));
        }
    }

    void Put() const
    {
        for (std::size_t i = 0; i < strips_.size(); ++i) {
            putimage(0, static_cast<int>(i) * STRIP_ROWS, strips_[i].data(), COPY_PUT);
        }
    }

private:
    static constexpr int SCREEN_WIDTH = 640;
    static constexpr int SCREEN_HEIGHT = 480;
    static constexpr int STRIP_ROWS = 60;  // 19 204 bytes a strip

    std::vector<std::vector<unsigned char>> strips_;
};

}  // namespace

std::string NotPrintedReason(const ports::PageResult& result)
{
    // The window's lines hold 37 characters; a long file name is cut.
    constexpr std::size_t MAX_NAME_CHARS = 24;
    switch (result.error) {
    case ports::SinkError::DiskFull: return "Disk Full";
    case ports::SinkError::CommandFailed: return "Print Command Failed";
    case ports::SinkError::NotResponding: return "Printer Not Responding";
    case ports::SinkError::OpenFailed:
    case ports::SinkError::WriteFailed:
    case ports::SinkError::None: break;
    }
    if (result.destination.empty()) {
        return "Printer Error";
    }
    std::string name = result.destination;
    if (name.size() > MAX_NAME_CHARS) {
        name = name.substr(0, MAX_NAME_CHARS - 3) + "...";
    }
    return "Cannot Write " + name;
}

namespace {

// The printing window says the page was not printed and waits for the user.
void TellNotPrinted(const std::array<const char*, 5>& lines)
{
    DrawPrintingWindow(lines);
    WaitKeyOrClick();
    popupWindow.Close();
}

// Whether the printer's driver exists and takes the code, asked before the
// screen is given up, so that a page that cannot be printed is said so on a
// screen that still shows.
bool DriverTakes(int printer, int code)
{
    auto driver = makePrinterDriver(DRIVER_NAMES[static_cast<std::size_t>(printer)]);
    PageFormat format;
    return driver && driver->open(code, format) >= 0;
}

// KeepPlatePage's page, and the factory of the real driver it stands in
// for; set only while it runs.
struct PageKeeping {
    PrinterDriverFactory realFactory = nullptr;
    KeptPage* page = nullptr;
};
PageKeeping keeping;

// Opens the page as the real driver does; keeps the finished raster.
class KeepingDriver final : public PrinterDriver {
public:
    KeepingDriver() : real_(keeping.realFactory()) {}

    int open(int modeCode, PageFormat& format) override { return real_->open(modeCode, format); }

    ports::PageResult printPage(const PageRaster& raster) override
    {
        KeptPage& page = *keeping.page;
        page.widthPx = raster.widthPx;
        page.heightPx = raster.heightPx;
        page.pixels.assign(raster.pixels, raster.pixels + static_cast<std::size_t>(raster.widthPx) *
                                                              static_cast<std::size_t>(raster.heightPx));
        return {ports::PageOutcome::Printed, ports::SinkError::None, "the kept page"};
    }

private:
    std::unique_ptr<PrinterDriver> real_;
};

std::unique_ptr<PrinterDriver> makeKeepingDriver()
{
    return std::make_unique<KeepingDriver>();
}

}  // namespace

int GraphModeCode(int printer, int mode, bool landscape, int port)
{
    int code = printer == PRINTER_PCX
                   ? 0
                   : graph_mode::modeIndex(mode) + graph_mode::PRINTER + (landscape ? graph_mode::LANDSCAPE : 0);
    if (port >= 0 && port < static_cast<int>(std::size(graph_mode::PORT_CODES))) {
        code += graph_mode::PORT_CODES[port];
    }
    return code;
}

void InstallPrinterDriver(int printer)
{
    if (printer < 0 || printer >= PRINTER_COUNT) {
        return;
    }
    printerConfig.driverNumber[printer] =
        static_cast<std::int16_t>(installuserdriver(DRIVER_NAMES[static_cast<std::size_t>(printer)], nullptr));
}

void ShowPrintingScreen()
{
    DrawPrintingWindow({"Now Pressing", "Your", "Personalized License...", "", "Press ESCAPE To Abort Printing"});
}

PrintTarget ChoosePrintTarget()
{
    PrintTarget target;
    target.printer = printerConfig.ChosenPrinter();
    // A number a failed install left negative is not kept: install again.
    if (printerConfig.driverNumber[target.printer] <= 0) {
        InstallPrinterDriver(target.printer);
    }
    target.mode = target.printer == PRINTER_PCX ? 0 : printerConfig.ChosenMode(target.printer);
    target.code =
        GraphModeCode(target.printer, target.mode, printerConfig.landscape != 0, printerConfig.ValidPort());
    return target;
}

PageReport PrintPlatePage(const PrintTarget& target, const char* state, const char* license, const char* year,
                          const char* month, const char* topFrame, const char* bottomFrame)
{
    ClearSettings();
    int driver = printerConfig.driverNumber[target.printer];
    int graphMode = target.code;
    initgraph(&driver, &graphMode, "");
    if (driver < 0) {
        // The driver would not open after all: nothing is drawn, and the next
        // print tries again.
        printerConfig.driverNumber[target.printer] = 0;
        return {driver, lastPageResult()};
    }
    if (target.printer == PRINTER_PCX) {
        WriteBitmapSpec(640, 480, 16, "myfile.pcx");
        DrawPlate(state, license, year, month, topFrame, bottomFrame);
    } else {
        DrawPrinterPlate(state, license, year, month, topFrame, bottomFrame);
        mouse.Show();
    }
    closegraph();
    return {driver, lastPageResult()};
}

KeptPage KeepPlatePage(const PrintTarget& target, const char* state, const char* license, const char* year,
                       const char* month, const char* topFrame, const char* bottomFrame)
{
    const char* name = DRIVER_NAMES[static_cast<std::size_t>(target.printer)];
    KeptPage page;
    keeping = {printerDriverFactory(name), &page};
    if (keeping.realFactory == nullptr) {
        keeping = {};
        page.driverStatus = grFileNotFound;
        return page;
    }
    addPrinterDriver(name, &makeKeepingDriver);
    page.driverStatus = PrintPlatePage(target, state, license, year, month, topFrame, bottomFrame).driverStatus;
    addPrinterDriver(name, keeping.realFactory);
    keeping = {};
    return page;
}

bool RunPrintJob(const char* state, const char* license, const char* year, const char* month, const char* topFrame,
                 const char* bottomFrame)
{
    // A State text that names no state prints nothing: the window says so on
    // the screen, where the user can see it and answer it.
    if (state[0] != '\0' && FindState(state) < 0) {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
        ShowInvalidState();
        return false;
    }

    const PrintTarget target = ChoosePrintTarget();
    const int printer = target.printer;
    const int code = target.code;

    mouse.Hide();
    if (printerConfig.driverNumber[printer] < 0 || !DriverTakes(printer, code)) {
        // Nothing is drawn: the window says the page was not printed and waits.
        TellNotPrinted({"Sorry, This Press", "Cannot Be Reached.", "", "Your Page Was Not Printed.",
                        "Press A Key To Go On"});
        printerConfig.driverNumber[printer] = 0;
        return true;
    }

    ShowPrintingScreen();
    ScreenCopy printingScreen;
    printingScreen.Take();
    // The picture stays on the display: the main screen holds the video mode.
    // It stays up, and Esc is heard, for as long as the printer takes.
    closegraph();
    const PageReport report = PrintPlatePage(target, state, license, year, month, topFrame, bottomFrame);
    const int driver = report.driverStatus;
    const ports::PageResult& result = report.page;
    graphicsScreen.InitGraphics();
    if (driver < 0 || result.outcome == ports::PageOutcome::Failed) {
        // A page that did not reach the printer is never taken for printed.
        printingScreen.Put();
        mouse.Hide();
        const std::string reason = driver == grNoLoadMem ? std::string("Not Enough Memory")
                                   : driver < 0          ? std::string("Printer Not Ready")
                                                         : NotPrintedReason(result);
        TellNotPrinted({"Sorry, Your Page", "Was Not Printed:", reason.c_str(), "", "Press A Key To Go On"});
    }
    return true;
}
