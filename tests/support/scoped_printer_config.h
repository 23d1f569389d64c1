// The program's settings record set for one scope: a fresh record (or the
// one given) from the start, and the record found before put back at the end,
// however the test ends.
#pragma once

#include "settings/printer_config.h"

class ScopedPrinterConfig {
public:
    explicit ScopedPrinterConfig(const PrinterConfig& config = PrinterConfig{}) : saved_(printerConfig)
    {
        printerConfig = config;
    }
    ~ScopedPrinterConfig() { printerConfig = saved_; }
    ScopedPrinterConfig(const ScopedPrinterConfig&) = delete;
    ScopedPrinterConfig& operator=(const ScopedPrinterConfig&) = delete;

private:
    PrinterConfig saved_;
};
