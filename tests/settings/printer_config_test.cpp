// The settings record: its bytes, loading and saving "printer.cfg", and the
// accessors that keep any loaded value inside the program's tables.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "settings/printer_config.h"
#include "tests/support/files.h"
#include "tests/support/scoped_file_size_limit.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const PrinterConfig& config)
{
    Bytes bytes(sizeof config);
    std::memcpy(bytes.data(), &config, sizeof config);
    return bytes;
}

void putWord(Bytes& bytes, std::size_t offset, int value)
{
    bytes[offset] = static_cast<unsigned char>(value & 0xFF);
    bytes[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

// The record as the settings table gives it, word by word at its offsets.
Bytes defaultBytes()
{
    Bytes bytes(148, 0);
    putWord(bytes, 0, 1);           // landscape
    putWord(bytes, 2, 1);           // print state
    putWord(bytes, 4, 1);           // print motto
    putWord(bytes, 6, 1);           // reserved
    putWord(bytes, 8, 25);          // Missouri
    putWord(bytes, 10 + 2 * 3, 1);  // HP PJ chosen
    for (int printer = 0; printer < 8; ++printer) {
        const int mode = printer < 3 ? 2 : 1;
        putWord(bytes, static_cast<std::size_t>(42 + 10 * printer + 2 * mode), 1);
    }
    putWord(bytes, 132, 2);  // green plate
    putWord(bytes, 134, 3);  // cyan plate text
    putWord(bytes, 136, 4);  // red frame
    putWord(bytes, 138, 5);  // magenta frame text
    return bytes;
}

// Each test runs in a fresh, empty current directory of its own.
class PrinterConfigFileTest : public ::testing::Test {
protected:
    ScratchDirectory scratch_{"config"};
};

// ---------------------------------------------------------------------------
// The record

TEST(PrinterConfigTest, DefaultsAreTheBuiltInRecordByteForByte)
{
    EXPECT_EQ(bytesOf(PrinterConfig{}), defaultBytes());
    EXPECT_EQ(bytesOf(printerConfig), defaultBytes());
}

// ---------------------------------------------------------------------------
// Loading

TEST_F(PrinterConfigFileTest, LoadingReadsAsManyLeadingBytesAsTheFileHolds)
{
    Bytes pattern(200);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        pattern[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    struct Case {
        const char* name;
        std::size_t fileBytes;
    };
    const Case cases[] = {
        {"empty file", 0},       {"half a word", 3},  // the second word keeps its high byte
        {"up to the port", 122}, {"exactly the record", 148}, {"longer than the record", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("printer.cfg", Bytes(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(c.fileBytes)));
        PrinterConfig config;
        EXPECT_TRUE(LoadPrinterConfig(config));

        Bytes expected = defaultBytes();
        std::copy_n(pattern.begin(), std::min<std::size_t>(c.fileBytes, 148), expected.begin());
        EXPECT_EQ(bytesOf(config), expected);
    }
}

TEST_F(PrinterConfigFileTest, AMissingOrUnreadableFileLeavesTheDefaults)
{
    PrinterConfig config;
    EXPECT_FALSE(LoadPrinterConfig(config));
    EXPECT_EQ(bytesOf(config), defaultBytes());

    fs::create_directory("printer.cfg");
    EXPECT_FALSE(LoadPrinterConfig(config));
    EXPECT_EQ(bytesOf(config), defaultBytes());
}

TEST_F(PrinterConfigFileTest, AnyBytesLoadUnchangedAndTheAccessorsStayInRange)
{
    // Every byte pattern is a record; none may lead the program outside a
    // table.
    for (const unsigned char fill : {0x00, 0x7F, 0x80, 0xFF, 0x33}) {
        SCOPED_TRACE(::testing::Message() << "every byte " << int{fill});
        writeBytes("printer.cfg", Bytes(148, fill));
        PrinterConfig config;
        ASSERT_TRUE(LoadPrinterConfig(config));
        EXPECT_EQ(bytesOf(config), Bytes(148, fill));

        const int state = config.ValidStateIndex();
        EXPECT_TRUE(state == -1 || (state >= 0 && state < STATE_COUNT));
        EXPECT_GE(config.ValidPort(), 0);
        EXPECT_LT(config.ValidPort(), PORT_COUNT);
        const int printer = config.ChosenPrinter();
        ASSERT_GE(printer, 0);
        ASSERT_LT(printer, PRINTER_COUNT);
        const int mode = config.ChosenMode(printer);
        EXPECT_GE(mode, 0);
        EXPECT_TRUE(mode < MODE_COUNT[printer] || (printer == PRINTER_PCX && mode == DEFAULT_MODE));
        for (int color : {config.plateColor, config.plateTextColor, config.frameColor, config.frameTextColor}) {
            EXPECT_GE(PrinterConfig::ScreenColor(color), 0);
            EXPECT_LE(PrinterConfig::ScreenColor(color), 15);
        }
    }
}

// ---------------------------------------------------------------------------
// Saving

TEST_F(PrinterConfigFileTest, SavingAndLoadingReproducesTheRecordWithoutDriverNumbers)
{
    PrinterConfig saved;
    saved.landscape = 0;
    saved.reserved = 0x1234;  // carried unchanged
    saved.stateIndex = -1;
    saved.printerSelected[3] = 0;
    saved.printerSelected[6] = 1;
    saved.modeSelected[6][1] = 0;
    saved.modeSelected[6][2] = 1;
    saved.port = 1;
    saved.setupDone = 1;
    saved.plateColor = 14;
    saved.printerColors[2] = 0x0102;
    for (int printer = 0; printer < PRINTER_COUNT; ++printer) {
        saved.driverNumber[printer] = static_cast<std::int16_t>(16 + printer);
    }
    ASSERT_TRUE(SavePrinterConfig(saved));

    Bytes expected = bytesOf(saved);
    std::fill(expected.begin() + 26, expected.begin() + 42, 0);
    EXPECT_EQ(readBytes("printer.cfg"), expected);
    EXPECT_EQ(filesHere(), std::set<std::string>{"printer.cfg"});

    PrinterConfig loaded;
    ASSERT_TRUE(LoadPrinterConfig(loaded));
    EXPECT_EQ(bytesOf(loaded), expected);
    EXPECT_EQ(loaded.reserved, 0x1234);
    EXPECT_EQ(loaded.ValidStateIndex(), -1);
}

TEST_F(PrinterConfigFileTest, SavingReplacesTheOldFile)
{
    writeBytes("printer.cfg", Bytes(300, 0xAA));
    PrinterConfig config;
    config.setupDone = 1;
    ASSERT_TRUE(SavePrinterConfig(config));
    Bytes expected = defaultBytes();
    putWord(expected, 124, 1);
    EXPECT_EQ(readBytes("printer.cfg"), expected);
    EXPECT_EQ(filesHere(), std::set<std::string>{"printer.cfg"});
}

TEST_F(PrinterConfigFileTest, AFailedSaveLeavesTheOldFileAndNoStrayFile)
{
    const Bytes old = Bytes(148, 0x42);
    struct Case {
        const char* name;
        bool settingsAreDirectory;
        rlim_t fileSizeLimit;  // RLIM_INFINITY: no limit
    };
    const Case cases[] = {
        {"the settings file is a directory", true, RLIM_INFINITY},
        {"the disk fills up halfway", false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(fs::current_path())) {
            fs::remove_all(entry.path());
        }
        if (c.settingsAreDirectory) {
            fs::create_directory("printer.cfg");
        } else {
            writeBytes("printer.cfg", old);
        }

        PrinterConfig config;
        config.setupDone = 1;
        bool saved = true;
        {
            // A file size limit fails the write as a full disk does (EFBIG in
            // place of ENOSPC), root or not.
            const ScopedFileSizeLimit limit(c.fileSizeLimit);
            saved = SavePrinterConfig(config);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(filesHere(), std::set<std::string>{"printer.cfg"});
        if (c.settingsAreDirectory) {
            EXPECT_TRUE(fs::is_directory("printer.cfg"));
        } else {
            EXPECT_EQ(readBytes("printer.cfg"), old);
        }
    }
}

TEST_F(PrinterConfigFileTest, SavingNeverWritesThroughAPlantedLink)
{
    // Whatever another user planted in a shared folder, at the name the save
    // used to write first or at the settings file itself, only printer.cfg
    // changes, and it ends up a file of our own holding the whole record.
    const fs::path outside = scratch_.path() / "elsewhere" / "theirs";
    const Bytes theirs = {'t', 'h', 'e', 'i', 'r', 's'};
    struct Case {
        const char* name;
        void (*plant)(const fs::path& outside);
        bool outsideExists;
        std::set<std::string> listing;
    };
    const Case cases[] = {
        {"a link to another file at printer.cfg.new",
         [](const fs::path& target) { fs::create_symlink(target, "printer.cfg.new"); },
         true,
         {"printer.cfg", "printer.cfg.new"}},
        {"a link to nothing yet at printer.cfg.new",
         [](const fs::path& target) { fs::create_symlink(target, "printer.cfg.new"); },
         false,
         {"printer.cfg", "printer.cfg.new"}},
        {"a directory at printer.cfg.new",
         [](const fs::path&) { fs::create_directory("printer.cfg.new"); },
         false,
         {"printer.cfg", "printer.cfg.new"}},
        {"a link to another file at printer.cfg",
         [](const fs::path& target) { fs::create_symlink(target, "printer.cfg"); },
         true,
         {"printer.cfg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(fs::current_path())) {
            fs::remove_all(entry.path());
        }
        fs::create_directory(outside.parent_path());
        if (c.outsideExists) {
            writeBytes(outside, theirs);
        }
        c.plant(outside);

        PrinterConfig config;
        config.setupDone = 1;
        ASSERT_TRUE(SavePrinterConfig(config));

        Bytes expected = defaultBytes();
        putWord(expected, 124, 1);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("printer.cfg")));
        EXPECT_EQ(readBytes("printer.cfg"), expected);
        if (c.outsideExists) {
            EXPECT_EQ(readBytes(outside), theirs);
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
        }
        std::set<std::string> listing = c.listing;
        listing.insert("elsewhere");
        EXPECT_EQ(filesHere(), listing);
    }
}

TEST_F(PrinterConfigFileTest, SavingIntoARemovedDirectoryFails)
{
    fs::remove(scratch_.path());
    PrinterConfig config;
    EXPECT_FALSE(SavePrinterConfig(config));
}

// ---------------------------------------------------------------------------
// Accessors

TEST(PrinterConfigTest, StateAndPortOutsideTheirTablesFallBack)
{
    struct StateCase {
        int stored;
        int valid;
    };
    const StateCase states[] = {{0, 0}, {25, 25}, {50, 50}, {51, -1}, {-1, -1}, {-2, -1}, {32767, -1}, {-32768, -1}};
    for (const StateCase& c : states) {
        PrinterConfig config;
        config.stateIndex = static_cast<std::int16_t>(c.stored);
        EXPECT_EQ(config.ValidStateIndex(), c.valid) << "state index " << c.stored;
    }

    struct PortCase {
        int stored;
        const char* name;
    };
    const PortCase ports[] = {{0, "LPT1:"}, {1, "LPT2:"},  {2, "COM1:"},    {3, "COM2:"},
                              {4, "LPT1:"}, {-1, "LPT1:"}, {32767, "LPT1:"}};
    for (const PortCase& c : ports) {
        PrinterConfig config;
        config.port = static_cast<std::int16_t>(c.stored);
        EXPECT_STREQ(config.PortName(), c.name) << "port " << c.stored;
    }
}

TEST(PrinterConfigTest, ChosenPrinterAndModeFallBackToHpPaintJetAt90DpiIn16Colours)
{
    PrinterConfig config;
    EXPECT_EQ(config.ChosenPrinter(), PRINTER_HP_PJ);
    EXPECT_EQ(config.ChosenMode(PRINTER_HP_PJ), 1);
    EXPECT_EQ(config.ChosenMode(PRINTER_HP_LJ2), 2);

    // No flag set.
    std::fill(std::begin(config.printerSelected), std::end(config.printerSelected), 0);
    EXPECT_EQ(config.ChosenPrinter(), PRINTER_HP_PJ);
    // The first flag set wins; any non-zero value is a flag.
    config.printerSelected[5] = -7;
    config.printerSelected[6] = 1;
    EXPECT_EQ(config.ChosenPrinter(), PRINTER_EPSON_9_PIN);
    // A chosen printer with no mode flag of its own falls back as a whole.
    std::fill(std::begin(config.modeSelected[5]), std::end(config.modeSelected[5]), 0);
    EXPECT_EQ(config.ChosenPrinter(), PRINTER_HP_PJ);
    // The picture target has no modes and needs none.
    std::fill(std::begin(config.printerSelected), std::end(config.printerSelected), 0);
    config.printerSelected[PRINTER_PCX] = 1;
    EXPECT_EQ(config.ChosenPrinter(), PRINTER_PCX);

    struct ModeCase {
        int printer;
        std::array<std::int16_t, MODE_SLOTS> flags;
        int mode;
    };
    const ModeCase modes[] = {
        {PRINTER_HP_LJ2, {0, 0, 0, 1, 0}, 3},
        {PRINTER_HP_LJ2, {0, 0, 0, 0, 0}, 1},      // no flag
        {PRINTER_HP_LJ2, {0, 0, 0, 0, 1}, 1},      // mode 4 has no label
        {PRINTER_POSTSCRIPT, {0, 0, 1, 0, 0}, 1},  // Postscript has two modes
        {PRINTER_POSTSCRIPT, {0, 0, 1, 1, 0}, 1},
        {PRINTER_EPSON_24_PIN, {0, 0, 1, 1, 0}, 2},
        {PRINTER_EPSON_24_PIN, {0, 0, 0, 1, 0}, 1},
        {PRINTER_HP_PJ, {0, 0, 2, 1, 0}, 2},  // the first of several
        {-1, {1, 0, 0, 0, 0}, 1},             // not a printer
        {8, {1, 0, 0, 0, 0}, 1},
    };
    for (const ModeCase& c : modes) {
        PrinterConfig modeConfig;
        if (c.printer >= 0 && c.printer < PRINTER_COUNT) {
            std::copy(c.flags.begin(), c.flags.end(), modeConfig.modeSelected[c.printer]);
        }
        EXPECT_EQ(modeConfig.ChosenMode(c.printer), c.mode) << "printer " << c.printer;
    }
}

TEST(PrinterConfigTest, ScreenColoursAreTheLowFourBits)
{
    struct Case {
        int stored;
        int screen;
    };
    const Case cases[] = {{0, 0}, {15, 15}, {16, 0}, {18, 2}, {0x7F, 15}, {-1, 15}, {-16, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PrinterConfig::ScreenColor(c.stored), c.screen) << "colour " << c.stored;
    }
}

}  // namespace
