// Where the printer ports send their bytes: the default files, the routes of
// ports.cfg (file, device, command) and how failures are reported.
#include "platform/ports/ports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/files.h"
#include "tests/support/scoped_file_size_limit.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Shortens how long a destination may take nothing, for the test's length.
class ScopedStallLimit {
public:
    explicit ScopedStallLimit(int limitMs) : previous_(ports::stallLimitMs()) { ports::setStallLimitMs(limitMs); }
    ~ScopedStallLimit() { ports::setStallLimitMs(previous_); }
    ScopedStallLimit(const ScopedStallLimit&) = delete;
    ScopedStallLimit& operator=(const ScopedStallLimit&) = delete;

private:
    int previous_;
};

// Each test runs in a fresh, empty current directory.
class PortsTest : public ::testing::Test {
protected:
    // An executable shell script in the current directory, for commands that
    // need more than one program.
    static void writeScript(const char* name, const std::string& body)
    {
        writeText(name, "#!/bin/sh\n" + body);
        ::chmod(name, 0755);
    }

    ScratchDirectory scratch_{"ports"};
};

TEST_F(PortsTest, EachPortBitsGoToTheirOwnFileAndEachPageReplacesIt)
{
    struct Case {
        int modeCode;
        const char* file;
        const char* name;
    };
    // Printer bit 64, landscape 16 and the mode bits must not disturb the port.
    const Case cases[] = {
        {0, "LPT1.PRN", "LPT1:"},          {64 + 16 + 3, "LPT1.PRN", "LPT1:"},
        {32, "LPT2.PRN", "LPT2:"},         {64 + 32 + 1, "LPT2.PRN", "LPT2:"},
        {8, "COM1.PRN", "COM1:"},          {64 + 8 + 16 + 2, "COM1.PRN", "COM1:"},
        {40, "COM2.PRN", "COM2:"},         {64 + 40 + 7, "COM2.PRN", "COM2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeCode);
        EXPECT_STREQ(ports::portName(ports::portFromModeCode(c.modeCode)), c.name);
        {
            auto sink = ports::openPort(c.modeCode);
            sink->write("a long first page");
            EXPECT_EQ(sink->finish(), (ports::PageResult{ports::PageOutcome::Printed, ports::SinkError::None, c.file}));
        }
        auto sink = ports::openPort(c.modeCode);
        sink->write(std::string("page ") + std::to_string(c.modeCode));
        EXPECT_EQ(sink->finish().outcome, ports::PageOutcome::Printed);
        EXPECT_EQ(readText(c.file), std::string("page ") + std::to_string(c.modeCode));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 4);
}

TEST_F(PortsTest, ConfigurationRoutesPortsAndIgnoresLinesItCannotRead)
{
    fs::create_directory("out");
    writeText("ports.cfg",
              "# where the plates go\n"
              "  lpt1: file out/plate one.prn  \n"
              "LPT1: printer out/nowhere\n"   // unknown kind
              "LPT1: file\n"                  // no path
              "LPT3: file out/lpt3\n"         // no such port
              "COM1 device /dev/null\r\n"     // colon optional, CR tolerated
              "COM2: command lp -d office -o raw\n"
              "LPT2: command\n"               // no program
              "nonsense\n" +
                  std::string("COM1: file out/cut\0short\n", 25));  // a NUL would cut the path short

    const ports::Route lpt1 = ports::routeFor(ports::Port::LPT1);
    EXPECT_EQ(lpt1.kind, ports::Route::Kind::File);
    EXPECT_EQ(lpt1.path, "out/plate one.prn");

    const ports::Route lpt2 = ports::routeFor(ports::Port::LPT2);
    EXPECT_EQ(lpt2.kind, ports::Route::Kind::File);
    EXPECT_EQ(lpt2.path, "LPT2.PRN");

    // The NUL line is refused whole; the device line before it stands.
    const ports::Route com1 = ports::routeFor(ports::Port::COM1);
    EXPECT_EQ(com1.kind, ports::Route::Kind::Device);
    EXPECT_EQ(com1.path, "/dev/null");

    const ports::Route com2 = ports::routeFor(ports::Port::COM2);
    EXPECT_EQ(com2.kind, ports::Route::Kind::Command);
    EXPECT_EQ(com2.words, (std::vector<std::string>{"lp", "-d", "office", "-o", "raw"}));

    auto sink = ports::openPort(0);
    sink->write("routed");
    EXPECT_EQ(sink->finish().outcome, ports::PageOutcome::Printed);
    EXPECT_EQ(readText("out/plate one.prn"), "routed");
    EXPECT_FALSE(fs::exists("LPT1.PRN"));
}

// A ports.cfg that never ends, blocks or is larger than any list of ports is
// not read: the ports keep their own files.
TEST_F(PortsTest, AConfigurationThatIsNoListOfPortsIsNotRead)
{
    struct Case {
        const char* name;
        void (*make)();
    };
    const Case cases[] = {
        {"a link to /dev/zero", [] { fs::create_symlink("/dev/zero", "ports.cfg"); }},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo("ports.cfg", 0600), 0); }},
        {"a megabyte without a line end",
         [] { writeText("ports.cfg", "LPT1: file elsewhere.prn " + std::string(1 << 20, 'x')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("ports.cfg");
        c.make();
        const ports::Route lpt1 = ports::routeFor(ports::Port::LPT1);
        EXPECT_EQ(lpt1.kind, ports::Route::Kind::File);
        EXPECT_EQ(lpt1.path, "LPT1.PRN");
    }
}

TEST_F(PortsTest, CommandGetsTheDataOnItsInputAndShellCharactersStayLiteral)
{
    writeText("ports.cfg", "LPT2: command dd of=a;b|$HOME* status=none\n");
    std::string page;
    for (int i = 0; i < 200000; ++i) {  // more than a pipe and the sink buffer hold
        page += static_cast<char>('A' + i % 26);
    }
    auto sink = ports::openPort(32);
    EXPECT_TRUE(sink->write(page));
    EXPECT_EQ(sink->finish(), (ports::PageResult{ports::PageOutcome::Printed, ports::SinkError::None, "dd"}));
    EXPECT_EQ(readText("a;b|$HOME*"), page);
}

TEST_F(PortsTest, FailuresAreReportedWithTheirDestinationAndLaterWritesDropped)
{
    writeScript("exit3", "cat >/dev/null\nexit 3\n");
    struct Case {
        const char* config;
        ports::SinkError expected;
        const char* destination;
        bool writes = true;  // a page of 2 MiB; none where a broken pipe would win the race
    };
    const Case cases[] = {
        {"LPT1: file no/such/dir/x.prn\n", ports::SinkError::OpenFailed, "x.prn"},
        {"LPT1: device ./no-such-device\n", ports::SinkError::OpenFailed, "no-such-device"},
        {"LPT1: command tagsmith-no-such-program-here\n", ports::SinkError::CommandFailed,
         "tagsmith-no-such-program-here"},
        {"LPT1: command false\n", ports::SinkError::CommandFailed, "false", false},
        // Quits without reading, or after 100 KB: a broken pipe, not SIGPIPE.
        {"LPT1: command true\n", ports::SinkError::CommandFailed, "true"},
        {"LPT1: command dd bs=1024 count=100 of=/dev/null status=none\n", ports::SinkError::CommandFailed, "dd"},
        // Reads the whole page, then fails.
        {"LPT1: command ./exit3\n", ports::SinkError::CommandFailed, "exit3"},
        {"LPT1: device /dev/full\n", ports::SinkError::DiskFull, "full"},
    };
    const std::string page(1 << 20, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        writeText("ports.cfg", c.config);
        auto sink = ports::openPort(0);
        if (c.writes) {
            sink->write(page);
            sink->write(page);
        }
        const ports::PageResult expected{ports::PageOutcome::Failed, c.expected, c.destination};
        EXPECT_EQ(sink->finish(), expected);
        EXPECT_FALSE(sink->write("more"));
        EXPECT_EQ(sink->finish(), expected);
    }
    // A device is never created where there is none.
    EXPECT_FALSE(fs::exists("no-such-device"));
}

// A file holds whole pages only: a page that fails or is stopped leaves the
// previous file as it was, and no temporary file.
TEST_F(PortsTest, AFileIsReplacedOnlyByAWholePage)
{
    writeText("LPT1.PRN", "the previous page");
    const std::string page(1 << 20, 'x');
    {
        const ScopedFileSizeLimit limit(64 * 1024);
        auto sink = ports::openPort(0);
        sink->write(page);
        EXPECT_EQ(sink->finish().outcome, ports::PageOutcome::Failed);
    }
    EXPECT_EQ(readText("LPT1.PRN"), "the previous page");

    {
        ScriptedPc pc;
        pc.host.typePcKeys("\x1b");
        auto sink = ports::openPort(0);
        sink->write("part of a page");
        while (!sink->checkAbort()) {
        }
        sink->write("the page's proper end");
        EXPECT_EQ(sink->finish().outcome, ports::PageOutcome::Aborted);
    }
    EXPECT_EQ(readText("LPT1.PRN"), "the previous page");

    {
        auto sink = ports::openPort(0);
        sink->write(page);
        // Destroyed unfinished, as when a driver gives up half-way.
    }
    EXPECT_EQ(readText("LPT1.PRN"), "the previous page");
    EXPECT_EQ(filesHere().size(), 1u);
}

// An ordinary file named on a device line is replaced, not written over its
// start with the old tail left behind.
TEST_F(PortsTest, ADeviceLineNamingAnOrdinaryFileReplacesIt)
{
    writeText("plate.prn", std::string(1'500'000, 'o'));
    writeText("ports.cfg", "LPT1: device plate.prn\n");
    auto sink = ports::openPort(0);
    sink->write("short page");
    EXPECT_EQ(sink->finish().outcome, ports::PageOutcome::Printed);
    EXPECT_EQ(readText("plate.prn"), "short page");
}

// Destinations that take nothing: the page ends as not responding after the
// stall limit, and a command that never read is stopped.
TEST_F(PortsTest, ADestinationThatTakesNothingEndsThePage)
{
    const ScopedStallLimit limit(300);
    ASSERT_EQ(::mkfifo("nobody-reads", 0600), 0);
    const std::string page(4 << 20, 'x');  // more than any pipe holds
    for (const char* config : {"LPT1: command sleep 100\n", "LPT1: device nobody-reads\n"}) {
        SCOPED_TRACE(config);
        writeText("ports.cfg", config);
        auto sink = ports::openPort(0);
        sink->write(page);
        const ports::PageResult result = sink->finish();
        EXPECT_EQ(result.outcome, ports::PageOutcome::Failed);
        EXPECT_EQ(result.error, ports::SinkError::NotResponding);
    }
}

// Whether a process is gone (or only waits to be reaped) within a generous
// time: a process that was killed may take a moment on a busy machine.
bool processEnds(int pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t end = stat.rfind(')');
        if (stat.empty() || (end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'Z')) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Esc while the destination takes nothing, or while a command takes its time
// to end after its input: the page is aborted at once and the command stopped.
TEST_F(PortsTest, EscStopsAWaitAndTheCommand)
{
    // The script's own sleep must be stopped with it.
    writeScript("slow-to-end", "cat >/dev/null\nsleep 100 &\necho $! >sleep.pid\nwait\n");
    const std::string page(4 << 20, 'x');
    struct Case {
        const char* config;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"LPT1: command sleep 100\n", page.size()},  // takes nothing
        {"LPT1: command ./slow-to-end\n", 1000},      // takes it all, then waits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        writeText("ports.cfg", c.config);
        ScriptedPc pc;
        pc.host.wait(5).typePcKeys("\x1b");
        auto sink = ports::openPort(0);
        sink->write(page.data(), c.bytes);
        const ports::PageResult result = sink->finish();
        EXPECT_EQ(result.outcome, ports::PageOutcome::Aborted);
        EXPECT_EQ(result.error, ports::SinkError::None);
    }
    const std::string sleepPid = readText("sleep.pid");
    ASSERT_FALSE(sleepPid.empty());
    EXPECT_TRUE(processEnds(std::stoi(sleepPid))) << "the script's sleep outlived it";
}

TEST_F(PortsTest, AbortIsEscOnlyAndOtherKeysAreDropped)
{
    ScriptedPc pc;
    EXPECT_FALSE(ports::abortRequested());
    pc.host.typePcKeys("a\x1b");
    bool sawEsc = false;
    int polls = 0;
    for (; polls < 1000 && !sawEsc; ++polls) {
        sawEsc = ports::abortRequested();
    }
    EXPECT_TRUE(sawEsc);
    EXPECT_GT(polls, 1);  // the 'a' came first and did not count as Esc
    EXPECT_FALSE(ports::abortRequested());
}

}  // namespace
