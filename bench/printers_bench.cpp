// Speed of the printer drivers on the largest page of each printer, portrait
// and landscape, measured against what no driver can beat: one clear and one
// read pass over a raster of the page's size.
//
// For each printer's largest mode and each orientation:
//   BM_ClearRead    memset of the raster, then the sum of its bytes;
//   BM_Encode       the driver's printPage of the plate page, the page drawn
//                   once beforehand as the print job draws it;
//   BM_RenderEncode the whole page as the print job makes it (PrintPlatePage):
//                   open the driver, draw the plate, close, which encodes.
// The printer data goes to /dev/null. BM_Encode and BM_RenderEncode report
// "x_clear_read", their best time for a page over the best clear-and-read
// time measured in the same process, and "out_bytes", the size of the page
// sent. Both are the thread's CPU time and the best of many tries, so that
// other work on a shared machine tilts the ratio as little as it can.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <unistd.h>

#include "plate/state_table.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "platform/host/scripted_host.h"
#include "platform/pc/pc.h"
#include "platform/ports/ports.h"
#include "platform/printers/printer_driver.h"
#include "platform/printers/printer_drivers.h"
#include "pressroom/press_choices.h"
#include "print/print_job.h"
#include "print/printer_exchange.h"
#include "settings/printer_config.h"

namespace {

namespace fs = std::filesystem;

struct PrinterCase {
    int printer;
    int mode;
};

// The largest mode of each printer (the PaintJet's 180 dpi page in 8 colours,
// the PostScript page in 16 greys).
constexpr PrinterCase LJ2_300_DPI = {PRINTER_HP_LJ2, 3};
constexpr PrinterCase DJ500_300_DPI = {PRINTER_HP_DJ500, 3};
constexpr PrinterCase DJ500C_300_DPI = {PRINTER_HP_DJ500C, 3};
constexpr PrinterCase PJ_180_DPI_8_COLOURS = {PRINTER_HP_PJ, 3};
constexpr PrinterCase PS_16_GREYS = {PRINTER_POSTSCRIPT, 1};
constexpr PrinterCase EP9_240_X_216_DPI = {PRINTER_EPSON_9_PIN, 2};
constexpr PrinterCase EP24_360_DPI = {PRINTER_EPSON_24_PIN, 2};
constexpr PrinterCase PCX = {PRINTER_PCX, 0};

const char* const DRIVER_NAMES[PRINTER_COUNT] = {"HPLJ2", "DJ500B", "DJ500C", "HPPJ",
                                                  "PSBGI", "EP9PIN", "EP24PIN", "BITMAP"};

// The page the command line's page test prints.
struct PlateTexts {
    const char* state = "KS";
    const char* licence = "ABC 123";
    const char* year = "1993";
    const char* month = "SEP";
    const char* topFrame = "Home on the Range";
    const char* bottomFrame = "Tagsmith";
};

ports::Route fileRoute(const std::string& path, ports::Route::Kind kind = ports::Route::Kind::File)
{
    ports::Route route;
    route.kind = kind;
    route.path = path;
    return route;
}

// The page raster the driver was handed, kept by a wrapper around the real
// driver.
std::vector<std::uint8_t> keptPage;
int keptWidth = 0;
int keptHeight = 0;

class KeepingDriver final : public PrinterDriver {
public:
    explicit KeepingDriver(std::unique_ptr<PrinterDriver> real) : real_(std::move(real)) {}
    int open(int modeCode, PageFormat& format) override { return real_->open(modeCode, format); }
    ports::PageResult printPage(const PageRaster& page) override
    {
        keptPage.assign(page.pixels, page.pixels + static_cast<std::size_t>(page.widthPx) * page.heightPx);
        keptWidth = page.widthPx;
        keptHeight = page.heightPx;
        return real_->printPage(page);
    }

private:
    std::unique_ptr<PrinterDriver> real_;
};

int keptPrinter = 0;
std::unique_ptr<PrinterDriver> makeKeepingDriver()
{
    static const std::array<std::unique_ptr<PrinterDriver> (*)(), PRINTER_COUNT> REAL = {
        makeLaserJet2Driver, makeDeskJet500Driver, makeDeskJet500ColorDriver, makePaintJetDriver,
        makePostScriptDriver, makeEpson9PinDriver, makeEpson24PinDriver, makeBitmapDriver};
    return std::make_unique<KeepingDriver>(REAL[static_cast<std::size_t>(keptPrinter)]());
}

// A headless machine and a fresh graphics library with the fonts, in a
// scratch directory of its own (the picture driver's settings file is
// written there), with the settings of the print job for one printer, mode
// and orientation.
class PrintSession {
public:
    PrintSession(const PrinterCase& printer, bool landscape)
        : directory_(fs::temp_directory_path() / ("tagsmith_printers_bench_" + std::to_string(::getpid()))),
          previous_(fs::current_path())
    {
        fs::create_directories(directory_);
        fs::current_path(directory_);
        headless_.setHasPointer(false);
        registerbgifont(&triplex_font);
        registerbgifont(&small_font);
        printerConfig = PrinterConfig{};
        printerConfig.landscape = landscape ? 1 : 0;
        printerConfig.stateIndex = FindState(PlateTexts{}.state);
        StorePressChoices(printer.printer, printer.mode);
    }
    ~PrintSession()
    {
        addBuiltinPrinterDrivers();
        fs::current_path(previous_);
        std::error_code error;
        fs::remove_all(directory_, error);
    }
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    // The plate page as the print job makes it, sent to the route.
    static PageReport printPlate(const ports::Route& route)
    {
        const ports::ScopedDestination destination(route);
        const PlateTexts texts;
        return PrintPlatePage(ChoosePrintTarget(), texts.state, texts.licence, texts.year, texts.month,
                              texts.topFrame, texts.bottomFrame);
    }

private:
    fs::path directory_;
    fs::path previous_;
    host::ScriptedHost headless_;
    pc::Machine machine_{headless_};
    pc::ScopedMachine machineScope_{machine_};
    gfx::GraphicsContext graphics_;
    gfx::ScopedGraphicsContext graphicsScope_{graphics_};
};

const ports::Route& discard()
{
    static const ports::Route route = fileRoute("/dev/null", ports::Route::Kind::Device);
    return route;
}

// The thread's CPU time since it was made.
class Stopwatch {
public:
    double seconds() const { return now() - start_; }

private:
    static double now()
    {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
    }

    double start_ = now();
};

// One clear and one read pass over count bytes; the sum, so that neither pass
// can be dropped.
std::uint64_t clearAndRead(std::vector<std::uint8_t>& raster)
{
    std::memset(raster.data(), 0, raster.size());
    benchmark::ClobberMemory();
    return std::accumulate(raster.begin(), raster.end(), std::uint64_t{0});
}

// The best of a few clear-and-read passes over a raster of count bytes, in
// seconds: the yardstick of the x_clear_read counters.
double bestClearReadSeconds(std::size_t count)
{
    std::vector<std::uint8_t> raster(count, 1);
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const Stopwatch stopwatch;
        benchmark::DoNotOptimize(clearAndRead(raster));
        best = std::min(best, stopwatch.seconds());
    }
    return best;
}

// The page's size for the printer and orientation, from the driver itself.
bool pageSize(const PrinterCase& printer, bool landscape, int& width, int& height)
{
    auto driver = makePrinterDriver(DRIVER_NAMES[printer.printer]);
    PageFormat format;
    const int code = GraphModeCode(printer.printer, printer.mode, landscape, 0);
    if (!driver || driver->open(code, format) < 0) {
        return false;
    }
    width = format.widthPx;
    height = format.heightPx;
    return true;
}

// Prints the plate once to a file and answers its size, or 0 when the page
// did not print.
std::uintmax_t plateBytes()
{
    const PageReport report = PrintSession::printPlate(fileRoute("page.out"));
    std::error_code error;
    const std::uintmax_t bytes = report.printed() ? fs::file_size("page.out", error) : 0;
    return error ? 0 : bytes;
}

// ---------------------------------------------------------------------------

void BM_ClearRead(benchmark::State& state, PrinterCase printer, bool landscape)
{
    int width = 0;
    int height = 0;
    if (!pageSize(printer, landscape, width, height)) {
        state.SkipWithError("the driver did not open the mode");
        return;
    }
    std::vector<std::uint8_t> raster(static_cast<std::size_t>(width) * height, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(clearAndRead(raster));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(raster.size()));
    state.counters["px"] = static_cast<double>(raster.size());
}

void BM_Encode(benchmark::State& state, PrinterCase printer, bool landscape)
{
    PrintSession session(printer, landscape);
    keptPrinter = printer.printer;
    addPrinterDriver(DRIVER_NAMES[printer.printer], &makeKeepingDriver);
    const std::uintmax_t bytes = plateBytes();
    addBuiltinPrinterDrivers();
    if (bytes == 0 || keptPage.empty()) {
        state.SkipWithError("the plate page was not printed");
        return;
    }
    const std::vector<std::uint8_t> page = keptPage;
    const PageRaster raster{page.data(), keptWidth, keptHeight};
    const double yardstick = bestClearReadSeconds(page.size());

    auto driver = makePrinterDriver(DRIVER_NAMES[printer.printer]);
    PageFormat format;
    if (driver->open(GraphModeCode(printer.printer, printer.mode, landscape, 0), format) < 0) {
        state.SkipWithError("the driver did not open the mode");
        return;
    }
    if (printer.printer == PRINTER_PCX) {
        WriteBitmapSpec(640, 480, 16, "plate.pcx");
    }
    const ports::ScopedDestination destination(discard());
    double best = 1e9;
    for (auto _ : state) {
        const Stopwatch stopwatch;
        if (driver->printPage(raster).outcome != ports::PageOutcome::Printed) {
            state.SkipWithError("the page was not printed");
            return;
        }
        best = std::min(best, stopwatch.seconds());
    }
    state.counters["x_clear_read"] = best / yardstick;
    state.counters["out_bytes"] = static_cast<double>(bytes);
    state.counters["px"] = static_cast<double>(page.size());
}

void BM_RenderEncode(benchmark::State& state, PrinterCase printer, bool landscape)
{
    PrintSession session(printer, landscape);
    const std::uintmax_t bytes = plateBytes();
    if (bytes == 0) {
        state.SkipWithError("the plate page was not printed");
        return;
    }
    int width = 0;
    int height = 0;
    (void)pageSize(printer, landscape, width, height);
    const double yardstick = bestClearReadSeconds(static_cast<std::size_t>(width) * height);
    double best = 1e9;
    for (auto _ : state) {
        const Stopwatch stopwatch;
        if (!PrintSession::printPlate(discard()).printed()) {
            state.SkipWithError("the page was not printed");
            return;
        }
        best = std::min(best, stopwatch.seconds());
    }
    state.counters["x_clear_read"] = best / yardstick;
    state.counters["out_bytes"] = static_cast<double>(bytes);
}

// ---------------------------------------------------------------------------

#define PRINTER_BENCHMARKS(name, printer)                                                                   \
    BENCHMARK_CAPTURE(BM_ClearRead, name##_portrait, printer, false)->Unit(benchmark::kMillisecond);       \
    BENCHMARK_CAPTURE(BM_Encode, name##_portrait, printer, false)->Unit(benchmark::kMillisecond);          \
    BENCHMARK_CAPTURE(BM_RenderEncode, name##_portrait, printer, false)->Unit(benchmark::kMillisecond);    \
    BENCHMARK_CAPTURE(BM_ClearRead, name##_landscape, printer, true)->Unit(benchmark::kMillisecond);       \
    BENCHMARK_CAPTURE(BM_Encode, name##_landscape, printer, true)->Unit(benchmark::kMillisecond);          \
    BENCHMARK_CAPTURE(BM_RenderEncode, name##_landscape, printer, true)->Unit(benchmark::kMillisecond)

PRINTER_BENCHMARKS(lj2_300dpi, LJ2_300_DPI);
PRINTER_BENCHMARKS(dj500_300dpi, DJ500_300_DPI);
PRINTER_BENCHMARKS(dj500c_300dpi, DJ500C_300_DPI);
PRINTER_BENCHMARKS(pj_180dpi_8colour, PJ_180_DPI_8_COLOURS);
PRINTER_BENCHMARKS(ps_16grey, PS_16_GREYS);
PRINTER_BENCHMARKS(ep9_240x216dpi, EP9_240_X_216_DPI);
PRINTER_BENCHMARKS(ep24_360dpi, EP24_360_DPI);
// The picture is the same 640 x 480 page either way round.
BENCHMARK_CAPTURE(BM_ClearRead, pcx, PCX, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, pcx, PCX, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderEncode, pcx, PCX, false)->Unit(benchmark::kMillisecond);

}  // namespace
