/*
 * Keeps one catalogue of printer driver factories for the whole program, keyed by upper-cased
 * driver name and filled with the built-in drivers on first use. Adding a name first removes every
 * entry with the same key and then appends, so each key is held at most once. Lookup scans the
 * entries in order and gives the matching factory or null. makePrinterDriver builds a driver
 * through that lookup.
 */
#include "platform/printers/printer_driver.h"

#include "platform/printers/printer_drivers.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string upperName(std::string_view name)
{
    std::string upper(name);
    // Folding case makes "hplj2" and "HPLJ2" one key; the unsigned char cast keeps std::toupper
    // defined for bytes above 127.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

using Catalogue = std::vector<std::pair<std::string, PrinterDriverFactory>>;

Catalogue builtinDrivers()
{
    return {
        {"BITMAP", &makeBitmapDriver},
        {"PSBGI", &makePostScriptDriver},
        {"HPLJ2", &makeLaserJet2Driver},
        {"DJ500B", &makeDeskJet500Driver},
        {"DJ500C", &makeDeskJet500ColorDriver},
        {"HPPJ", &makePaintJetDriver},
        {"EP9PIN", &makeEpson9PinDriver},
        {"EP24PIN", &makeEpson24PinDriver},
    };
}

// Starts with the built-in drivers, so that neither the program nor a test has
// to remember to register them.
Catalogue& catalogue()
{
    // Built on the first call from any function below; builtinDrivers makes a fresh list on each
    // call, so later calls to it do not touch this one.
    static Catalogue entries = builtinDrivers();
    return entries;
}

}  // namespace

void addPrinterDriver(std::string_view name, PrinterDriverFactory factory)
{
    // Removing first means a repeated name replaces the old factory, and the new entry goes to the
    // end.
    removePrinterDriver(name);
    catalogue().emplace_back(upperName(name), factory);
}

void removePrinterDriver(std::string_view name)
{
    auto& entries = catalogue();
    const std::string key = upperName(name);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const auto& entry) { return entry.first == key; }),
                  entries.end());
}

std::unique_ptr<PrinterDriver> makePrinterDriver(std::string_view name)
{
    const PrinterDriverFactory factory = printerDriverFactory(name);
    // An unknown name gives null rather than a driver.
    return factory != nullptr ? factory() : nullptr;
}

PrinterDriverFactory printerDriverFactory(std::string_view name)
{
    const std::string key = upperName(name);
    for (const auto& [entryName, factory] : catalogue()) {
        if (entryName == key) {
            return factory;
        }
    }
    return nullptr;
}

void addBuiltinPrinterDrivers()
{
    for (const auto& [name, factory] : builtinDrivers()) {
        // Goes through addPrinterDriver so that a test's replacement under a built-in name is
        // dropped and a removed built-in comes back.
        addPrinterDriver(name, factory);
    }
}
