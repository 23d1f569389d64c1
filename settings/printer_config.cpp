#include "settings/printer_config.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/base/file_start.h"
#include "platform/base/replacement_file.h"

PrinterConfig printerConfig;

int PrinterConfig::ValidStateIndex() const
{
    return stateIndex >= 0 && stateIndex < STATE_COUNT ? stateIndex : -1;
}

int PrinterConfig::ValidPort() const
{
    return port >= 0 && port < PORT_COUNT ? port : 0;
}

int PrinterConfig::ChosenPrinter() const
{
    for (int printer = 0; printer < PRINTER_COUNT; ++printer) {
        if (printerSelected[printer] != 0) {
            // A printer without a mode it offers is no usable choice: the
            // whole choice falls back to the default printer and mode.
            for (int mode = 0; mode < MODE_COUNT[printer]; ++mode) {
                if (modeSelected[printer][mode] != 0) {
                    return printer;
                }
            }
            return printer == PRINTER_PCX ? printer : DEFAULT_PRINTER;
        }
    }
    return DEFAULT_PRINTER;
}

int PrinterConfig::ChosenMode(int printer) const
{
    if (printer < 0 || printer >= PRINTER_COUNT) {
        return DEFAULT_MODE;
    }
    // A flag for a mode the printer does not offer is not a choice.
    for (int mode = 0; mode < MODE_COUNT[printer]; ++mode) {
        if (modeSelected[printer][mode] != 0) {
            return mode;
        }
    }
    return DEFAULT_MODE;
}

bool LoadPrinterConfig(PrinterConfig& config, const char* fileName)
{
    const std::optional<std::string> bytes = readFileStart(fileName, PRINTER_CONFIG_BYTES);
    if (!bytes) {
        return false;
    }
    std::memcpy(&config, bytes->data(), bytes->size());
    return true;
}

namespace {

// Saves config as SavePrinterConfig does; answers 0, or the errno that made
// the save fail.
int savePrinterConfigFile(const PrinterConfig& config, const char* fileName)
{
    PrinterConfig stored = config;
    for (std::int16_t& number : stored.driverNumber) {
        number = 0;
    }
    unsigned char bytes[PRINTER_CONFIG_BYTES];
    std::memcpy(bytes, &stored, sizeof bytes);

    // A fresh file beside the old one, created exclusively under a name of its
    // own, takes the old one's place only once it is complete and on the disk;
    // nothing planted in the folder is ever written through.
    ReplacementFile file(fileName);
    if (file.write(bytes, sizeof bytes) && file.commit()) {
        return 0;
    }
    return file.error();
}

}  // namespace

bool SavePrinterConfig(const PrinterConfig& config, const char* fileName)
{
    return savePrinterConfigFile(config, fileName) == 0;
}

bool StorePrinterConfig(std::FILE* messages)
{
    const int error = savePrinterConfigFile(printerConfig, PRINTER_CONFIG_FILE);
    if (error != 0) {
        std::fprintf(messages, "tagsmith: the settings could not be saved in %s: %s\n", PRINTER_CONFIG_FILE,
                     std::strerror(error));
    }
    return error == 0;
}
