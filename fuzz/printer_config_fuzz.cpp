// "printer.cfg": the settings record loaded, then everything a loaded record
// drives: the print colours, the printer, mode and graph-mode code a print
// would use, and a whole page printed to /dev/null the way `tagsmith print`
// prints one (shell/ itself is above every other folder, so its steps are
// taken here from print/ and pressroom/ as it takes them).
#include "fuzz/fuzz_support.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "platform/host/scripted_host.h"
#include "platform/pc/pc.h"
#include "platform/ports/ports.h"
#include "pressroom/press_choices.h"
#include "print/print_job.h"
#include "print/printer_exchange.h"
#include "settings/printer_config.h"
#include "tests/support/scripted_pc.h"
#include "toolkit/screen.h"

namespace {

// The command line's page: the settings as the file holds them, no driver
// installed, the colours worked out for the chosen printer and mode, and the
// page printed on a machine with no window to a device.
void printPage()
{
    printerConfig = PrinterConfig{};
    (void)LoadPrinterConfig(printerConfig);
    for (std::int16_t& number : printerConfig.driverNumber) {
        number = 0;
    }
    const int printer = printerConfig.ChosenPrinter();
    StorePressChoices(printer, printer == PRINTER_PCX ? 0 : printerConfig.ChosenMode(printer));

    gfx::GraphicsContext graphics;
    gfx::ScopedGraphicsContext useGraphics(graphics);
    // As the program starts: the display driver and two fonts built in.
    (void)registerbgidriver(&EGAVGA_driver);
    (void)registerbgifont(&small_font);
    (void)registerbgifont(&triplex_font);
    host::ScriptedHost headless;
    headless.setHasPointer(false);
    pc::Machine machine(headless);
    pc::ScopedMachine useMachine(machine);
    ports::Route discard;
    discard.kind = ports::Route::Kind::Device;
    discard.path = "/dev/null";
    const ports::ScopedDestination destination(discard);
    const PrintTarget target = ChoosePrintTarget();
    (void)PrintPlatePage(target, "", "", "", "", "", "");
    if (target.printer == PRINTER_PCX) {
        ClearSettings();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::enterPrivateFolder();
    fuzzing::writeInput(PRINTER_CONFIG_FILE, data, size);

    const PrinterConfig saved = printerConfig;
    const auto savedPalette = printPalette;
    PrinterConfig loaded;
    if (!LoadPrinterConfig(loaded)) {
        return 0;
    }
    {
        // The screen's side: the press room's colours and the print job's choice.
        ScriptedPc pc;
        (void)registerbgidriver(&EGAVGA_driver);
        (void)registerbgifont(&small_font);
        (void)registerbgifont(&triplex_font);
        graphicsScreen.InitGraphics();
        printerConfig = loaded;
        RestorePrintPalette();
        (void)PaperColor();
        const PrintTarget target = ChoosePrintTarget();
        (void)GraphModeCode(target.printer, target.mode, printerConfig.landscape != 0, printerConfig.ValidPort());
        StorePressChoices(printerConfig.ChosenPrinter(), printerConfig.ChosenMode(printerConfig.ChosenPrinter()));
        (void)PaperColor();
    }
    printPage();
    printerConfig = saved;
    printPalette = savedPalette;
    return 0;
}
