// Changes to the printer driver catalogue that last for one scope, so that a
// test which fails half-way still leaves the catalogue as the next test
// expects it.
#pragma once

#include <string>
#include <utility>

#include "platform/printers/printer_driver.h"

// A driver of the test's own in the catalogue under a name no built-in driver
// uses; taken out again at the end of the scope.
class ScopedPrinterDriver {
public:
    ScopedPrinterDriver(std::string name, PrinterDriverFactory factory) : name_(std::move(name))
    {
        addPrinterDriver(name_, factory);
    }
    ~ScopedPrinterDriver() { removePrinterDriver(name_); }
    ScopedPrinterDriver(const ScopedPrinterDriver&) = delete;
    ScopedPrinterDriver& operator=(const ScopedPrinterDriver&) = delete;

private:
    std::string name_;
};

// A built-in driver taken out of the catalogue, as for a driver file that is
// not there; the built-in drivers are put back at the end of the scope.
class ScopedMissingPrinterDriver {
public:
    explicit ScopedMissingPrinterDriver(const std::string& name) { removePrinterDriver(name); }
    ~ScopedMissingPrinterDriver() { addBuiltinPrinterDrivers(); }
    ScopedMissingPrinterDriver(const ScopedMissingPrinterDriver&) = delete;
    ScopedMissingPrinterDriver& operator=(const ScopedMissingPrinterDriver&) = delete;
};
