// The settings that outlive a run: print options, printer, mode, port, plate
// and frame colours and the last state shown. One global record, stored byte
// for byte as "printer.cfg" in the current directory: 74 little-endian 16-bit
// signed words, no header, no padding.
//
// The record keeps every word exactly as the file held it. Code that uses a
// value to index a table or choose a printer reads it through the accessors
// below, which turn values no screen could have stored into the defaults, so
// that no file can make the program read outside a table.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr int PRINTER_COUNT = 8;
// Mode flags stored per printer; mode 4 has no label for any printer.
inline constexpr int MODE_SLOTS = 5;
inline constexpr int STATE_COUNT = 51;
inline constexpr int PORT_COUNT = 4;

// Printer indices as the record stores them.
inline constexpr int PRINTER_HP_LJ2 = 0;
inline constexpr int PRINTER_HP_DJ500 = 1;
inline constexpr int PRINTER_HP_DJ500C = 2;
inline constexpr int PRINTER_HP_PJ = 3;
inline constexpr int PRINTER_POSTSCRIPT = 4;
inline constexpr int PRINTER_EPSON_9_PIN = 5;
inline constexpr int PRINTER_EPSON_24_PIN = 6;
inline constexpr int PRINTER_PCX = 7;

// How many modes (from 0) each printer offers; the PCX target has none.
inline constexpr int MODE_COUNT[PRINTER_COUNT] = {4, 4, 4, 4, 2, 3, 3, 0};

// What a missing or unusable choice falls back to: HP PJ at "90 DPI 16 Color".
inline constexpr int DEFAULT_PRINTER = PRINTER_HP_PJ;
inline constexpr int DEFAULT_MODE = 1;
// The state shown when none is recorded: Missouri.
inline constexpr int DEFAULT_STATE_INDEX = 25;

// The output ports, indexed by ValidPort().
inline constexpr const char* PORT_NAMES[PORT_COUNT] = {"LPT1:", "LPT2:", "COM1:", "COM2:"};

inline constexpr const char* PRINTER_CONFIG_FILE = "printer.cfg";
inline constexpr std::size_t PRINTER_CONFIG_BYTES = 148;

struct PrinterConfig {
    // clang-format off
    std::int16_t landscape = 1;             // 1 landscape page, 0 portrait
    std::int16_t printState = 1;            // 1 draws the state's name
    std::int16_t printMotto = 1;            // 1 draws the state's motto
    std::int16_t reserved = 1;              // no meaning; carried from file to file
    std::int16_t stateIndex = DEFAULT_STATE_INDEX;  // row of the state table, or -1 (0xFFFF): none
    std::int16_t printerSelected[PRINTER_COUNT] = {0, 0, 0, 1, 0, 0, 0, 0};
    // Driver numbers handed out this run; 0 not installed. Saved as zeros.
    std::int16_t driverNumber[PRINTER_COUNT] = {};
    std::int16_t modeSelected[PRINTER_COUNT][MODE_SLOTS] = {
        {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 0, 0, 0},
        {0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 1, 0, 0, 0},
    };
    std::int16_t port = 0;                  // 0 LPT1:, 1 LPT2:, 2 COM1:, 3 COM2:
    std::int16_t setupDone = 0;             // 1 once the press room has been shown
    std::int16_t shadeFrames = 0;
    std::int16_t colorPrinting = 0;
    std::int16_t useUserDefinedColors = 0;
    std::int16_t plateColor = 2;            // user colours, screen colours 0 to 15
    std::int16_t plateTextColor = 3;
    std::int16_t frameColor = 4;
    std::int16_t frameTextColor = 5;
    std::int16_t printerColors[4] = {};     // the user colours as the colour printer numbers them
    // clang-format on

    // ---- Accessors that never lead outside a table ----

    // The row of the state table, or -1 for no state; anything other than
    // 0 to 50 counts as no state.
    int ValidStateIndex() const;
    // The port, 0 to 3; any other value means LPT1: (0).
    int ValidPort() const;
    const char* PortName() const { return PORT_NAMES[ValidPort()]; }
    // The first printer whose flag is set; HP PJ when none is, or when that
    // printer has no flag set for a mode it offers.
    int ChosenPrinter() const;
    // The first mode flag set among the modes printer offers; "90 DPI 16
    // Color" (1) when none is, or when printer is not a printer index.
    int ChosenMode(int printer) const;
    // A colour number reduced to the screen's sixteen colours, as the screen
    // itself shows it: the low four bits.
    static int ScreenColor(int color) { return color & 0x0F; }
};

static_assert(std::endian::native == std::endian::little,
              "PrinterConfig is read and written as the bytes of the record, which are little-endian only here");
static_assert(sizeof(PrinterConfig) == PRINTER_CONFIG_BYTES);
static_assert(offsetof(PrinterConfig, landscape) == 0);
static_assert(offsetof(PrinterConfig, printState) == 2);
static_assert(offsetof(PrinterConfig, printMotto) == 4);
static_assert(offsetof(PrinterConfig, reserved) == 6);
static_assert(offsetof(PrinterConfig, stateIndex) == 8);
static_assert(offsetof(PrinterConfig, printerSelected) == 10);
static_assert(offsetof(PrinterConfig, driverNumber) == 26);
static_assert(offsetof(PrinterConfig, modeSelected) == 42);
static_assert(offsetof(PrinterConfig, port) == 122);
static_assert(offsetof(PrinterConfig, setupDone) == 124);
static_assert(offsetof(PrinterConfig, shadeFrames) == 126);
static_assert(offsetof(PrinterConfig, colorPrinting) == 128);
static_assert(offsetof(PrinterConfig, useUserDefinedColors) == 130);
static_assert(offsetof(PrinterConfig, plateColor) == 132);
static_assert(offsetof(PrinterConfig, plateTextColor) == 134);
static_assert(offsetof(PrinterConfig, frameColor) == 136);
static_assert(offsetof(PrinterConfig, frameTextColor) == 138);
static_assert(offsetof(PrinterConfig, printerColors) == 140);

// The program's settings, shared by every screen.
extern PrinterConfig printerConfig;

// Reads up to 148 bytes from the start of fileName over config: a shorter file
// replaces only the leading bytes it holds, a longer one is read only for its
// first 148. Returns false, leaving config unchanged, when the file cannot be
// opened or read or is no ordinary file (a FIFO would hold the start up).
[[nodiscard]] bool LoadPrinterConfig(PrinterConfig& config, const char* fileName = PRINTER_CONFIG_FILE);

// Writes config to fileName with the driver numbers as zeros (they mean
// nothing in the next run). The bytes go to a fresh file of a unique name
// beside it, which then replaces fileName in one step, so a failed save leaves
// the old file as it was and leaves no new file behind, and a link planted in
// the folder is never written through. Returns false when the save failed.
[[nodiscard]] bool SavePrinterConfig(const PrinterConfig& config, const char* fileName = PRINTER_CONFIG_FILE);

// Saves the program's settings (printerConfig) as "printer.cfg" in the
// current directory, as the run does on leaving the press room and at its
// end. A save that fails is told in one line on messages, with its reason;
// the run goes on, and the file keeps the settings saved before.
[[nodiscard]] bool StorePrinterConfig(std::FILE* messages);
