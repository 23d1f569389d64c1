// Where the printer ports send their bytes: the default files, the routes of
// ports.cfg (file, device, command) and how failures are reported.
#include "platform/ports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/scripted_host.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh, empty current directory.
class PortsTest : public ::testing::Test {
protected:
    static void writeText(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readText(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
            EXPECT_EQ(sink->finish(), ports::SinkError::None);
        }
        auto sink = ports::openPort(c.modeCode);
        sink->write(std::string("page ") + std::to_string(c.modeCode));
        EXPECT_EQ(sink->finish(), ports::SinkError::None);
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
              "nonsense\n");

    const ports::Route lpt1 = ports::routeFor(ports::Port::LPT1);
    EXPECT_EQ(lpt1.kind, ports::Route::Kind::File);
    EXPECT_EQ(lpt1.path, "out/plate one.prn");

    const ports::Route lpt2 = ports::routeFor(ports::Port::LPT2);
    EXPECT_EQ(lpt2.kind, ports::Route::Kind::File);
    EXPECT_EQ(lpt2.path, "LPT2.PRN");

    const ports::Route com1 = ports::routeFor(ports::Port::COM1);
    EXPECT_EQ(com1.kind, ports::Route::Kind::Device);
    EXPECT_EQ(com1.path, "/dev/null");

    const ports::Route com2 = ports::routeFor(ports::Port::COM2);
    EXPECT_EQ(com2.kind, ports::Route::Kind::Command);
    EXPECT_EQ(com2.words, (std::vector<std::string>{"lp", "-d", "office", "-o", "raw"}));

    auto sink = ports::openPort(0);
    sink->write("routed");
    EXPECT_EQ(sink->finish(), ports::SinkError::None);
    EXPECT_EQ(readText("out/plate one.prn"), "routed");
    EXPECT_FALSE(fs::exists("LPT1.PRN"));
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
    EXPECT_EQ(sink->finish(), ports::SinkError::None);
    EXPECT_EQ(readText("a;b|$HOME*"), page);
}

TEST_F(PortsTest, FailuresAreReportedAndLaterWritesDropped)
{
    struct Case {
        const char* config;
        ports::SinkError expected;
        bool writes = true;  // a page of 2 MiB; none where a broken pipe would win the race
    };
    const Case cases[] = {
        {"LPT1: file no/such/dir/x.prn\n", ports::SinkError::OpenFailed},
        {"LPT1: device ./no-such-device\n", ports::SinkError::OpenFailed},
        {"LPT1: command tagsmith-no-such-program-here\n", ports::SinkError::OpenFailed},
        {"LPT1: command false\n", ports::SinkError::CommandFailed, false},
        // Quits without reading: the writer gets a broken pipe, not SIGPIPE.
        {"LPT1: command true\n", ports::SinkError::WriteFailed},
        {"LPT1: device /dev/full\n", ports::SinkError::WriteFailed},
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
        EXPECT_EQ(sink->finish(), c.expected);
        EXPECT_FALSE(sink->write("more"));
        EXPECT_EQ(sink->finish(), c.expected);
    }
    // A device is never created where there is none.
    EXPECT_FALSE(fs::exists("no-such-device"));
}

TEST_F(PortsTest, AbortIsEscOnlyAndOtherKeysAreDropped)
{
    host::ScriptedPc pc;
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
