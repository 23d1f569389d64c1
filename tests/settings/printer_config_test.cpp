// The settings record: its bytes, loading and saving "printer.cfg", and the
// accessors that keep any loaded value inside the program's tables.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/base/replacement_file.h"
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

    // A FIFO would hold the start up until something wrote to it.
    fs::remove("printer.cfg");
    ASSERT_EQ(::mkfifo("printer.cfg", 0600), 0);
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

// A save that meets a failure at any one of its system calls, whether the call
// did nothing or did its work and still answered an error (as a network disk
// may), reports the failure, leaves printer.cfg the whole old record or the
// whole new one, and leaves no temporary file.
namespace injected {

enum class When { Before, After };

// The one call to fail, counted from 0 in the order the save makes them;
// -1 fails none and records the names.
int failingCall = -1;
When when = When::Before;
int callsMade = 0;
std::vector<std::string> names;

// True when this call is the one to fail.
bool failsHere(const char* name)
{
    names.push_back(name);
    return callsMade++ == failingCall;
}

// Runs call, failing it with EIO when its turn has come.
template <typename Result, typename Call>
Result run(const char* name, Call call)
{
    if (!failsHere(name)) {
        return call();
    }
    if (when == When::After) {
        (void)call();
    }
    errno = EIO;
    return -1;
}

const ReplacementFile::SystemCalls CALLS = {
    [](const char* path, int flags, mode_t mode) {
        // A failed open never leaves a descriptor behind: the file it made
        // would be nobody's to remove, and no system does that.
        if (failsHere("open")) {
            errno = EIO;
            return -1;
        }
        return ::open(path, flags, mode);
    },
    [](int fd, mode_t mode) { return run<int>("fchmod", [&] { return ::fchmod(fd, mode); }); },
    [](int fd, const void* bytes, std::size_t count) {
        return run<ssize_t>("write", [&] { return ::write(fd, bytes, count); });
    },
    [](int fd) { return run<int>("fsync", [&] { return ::fsync(fd); }); },
    [](int fd) { return run<int>("close", [&] { return ::close(fd); }); },
    [](const char* from, const char* to) { return run<int>("rename", [&] { return ::rename(from, to); }); },
};

class ScopedCalls {
public:
    ScopedCalls(int failing, When failingWhen) : previous_(ReplacementFile::useSystemCalls(CALLS))
    {
        failingCall = failing;
        when = failingWhen;
        callsMade = 0;
        names.clear();
    }
    ~ScopedCalls() { (void)ReplacementFile::useSystemCalls(previous_); }
    ScopedCalls(const ScopedCalls&) = delete;
    ScopedCalls& operator=(const ScopedCalls&) = delete;

private:
    const ReplacementFile::SystemCalls& previous_;
};

}  // namespace injected

TEST_F(PrinterConfigFileTest, AFailureAtAnySystemCallOfTheSaveIsReportedAndLeavesAWholeRecord)
{
    Bytes old = defaultBytes();
    putWord(old, 122, 1);  // LPT2:
    PrinterConfig config;
    config.setupDone = 1;
    Bytes expected = defaultBytes();
    putWord(expected, 124, 1);

    std::vector<std::string> calls;
    {
        writeBytes("printer.cfg", old);
        const injected::ScopedCalls none(-1, injected::When::Before);
        ASSERT_TRUE(SavePrinterConfig(config));
        calls = injected::names;
    }
    ASSERT_EQ(calls, (std::vector<std::string>{"open", "fchmod", "write", "fsync", "close", "rename"}));

    for (const injected::When when : {injected::When::Before, injected::When::After}) {
        for (int failing = 0; failing < static_cast<int>(calls.size()); ++failing) {
            const std::string& name = calls[static_cast<std::size_t>(failing)];
            if (when == injected::When::After && name == "open") {
                continue;
            }
            SCOPED_TRACE(name + (when == injected::When::Before ? " fails" : " does its work and fails"));
            writeBytes("printer.cfg", old);
            bool saved = true;
            {
                const injected::ScopedCalls failure(failing, when);
                saved = SavePrinterConfig(config);
            }
            const Bytes now = readBytes("printer.cfg");
            EXPECT_TRUE(now == old || now == expected) << "printer.cfg holds " << now.size() << " bytes of neither";
            EXPECT_EQ(filesHere(), std::set<std::string>{"printer.cfg"});
            if (name == "fchmod") {
                // Keeping the old file's permissions is a courtesy; the
                // record is saved all the same.
                EXPECT_TRUE(saved);
                EXPECT_EQ(now, expected);
            } else {
                EXPECT_FALSE(saved) << "a failed save reported as done";
                if (name != "rename" || when == injected::When::Before) {
                    EXPECT_EQ(now, old);
                }
            }
        }
    }
}

// A run killed at any moment of a save leaves printer.cfg the whole old record
// or the whole new one; what it left beside it goes at the next start. A child
// saves two records by turns until it is killed at a random moment.
TEST_F(PrinterConfigFileTest, AKillAtAnyMomentOfSavingLeavesAWholeRecord)
{
    PrinterConfig first;
    first.setupDone = 1;
    PrinterConfig second = first;
    second.port = 1;
    second.stateIndex = 7;
    const Bytes firstBytes = bytesOf(first);
    const Bytes secondBytes = bytesOf(second);

    std::mt19937 random(20261213);  // fixed, so that a failure comes back
    std::uniform_int_distribution<int> delayUs(0, 10000);
    constexpr int KILLS = 200;
    int leftBehind = 0;
    int secondSeen = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        writeBytes("printer.cfg", firstBytes);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            for (int save = 0;; ++save) {
                (void)SavePrinterConfig(save % 2 == 0 ? second : first);
                if (save == 0) {
                    (void)!::write(ready[1], "s", 1);
                }
            }
        }
        ::close(ready[1]);
        char signal = 0;
        // The child has saved once: the kill lands among its saves.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const Bytes now = readBytes("printer.cfg");
        ASSERT_TRUE(now == firstBytes || now == secondBytes) << "kill " << kill << ": a record of neither";
        secondSeen += now == secondBytes ? 1 : 0;
        std::set<std::string> stale = filesHere();
        stale.erase("printer.cfg");
        leftBehind += stale.empty() ? 0 : 1;
        ASSERT_LE(stale.size(), 1u) << "kill " << kill;
        // Older than a run still saving could be: the next start's clearing
        // takes it.
        for (const std::string& name : stale) {
            const timespec times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        }
        EXPECT_EQ(ReplacementFile::removeStale("printer.cfg", 60), static_cast<int>(stale.size()));
        ASSERT_EQ(filesHere(), std::set<std::string>{"printer.cfg"}) << "kill " << kill;
    }
    RecordProperty("kills", KILLS);
    RecordProperty("killsLeavingATemporaryFile", leftBehind);
    RecordProperty("killsAfterTheSecondRecord", secondSeen);
}

// The run's own saves say why one failed, in one line, and nothing when it
// worked.
TEST_F(PrinterConfigFileTest, AStoreThatFailsSaysWhyInOneLine)
{
    std::FILE* messages = std::tmpfile();
    ASSERT_NE(messages, nullptr);
    const auto told = [&] {
        std::fflush(messages);
        std::rewind(messages);
        std::string text;
        for (int c = std::fgetc(messages); c != EOF; c = std::fgetc(messages)) {
            text += static_cast<char>(c);
        }
        return text;
    };
    fs::create_directory("printer.cfg");
    EXPECT_FALSE(StorePrinterConfig(messages));
    EXPECT_EQ(told(), "tagsmith: the settings could not be saved in printer.cfg: Is a directory\n");

    fs::remove("printer.cfg");
    EXPECT_TRUE(StorePrinterConfig(messages));
    EXPECT_EQ(told(), "tagsmith: the settings could not be saved in printer.cfg: Is a directory\n");
    Bytes expected = bytesOf(printerConfig);
    std::fill(expected.begin() + 26, expected.begin() + 42, 0);  // no driver numbers
    EXPECT_EQ(readBytes("printer.cfg"), expected);
    std::fclose(messages);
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
