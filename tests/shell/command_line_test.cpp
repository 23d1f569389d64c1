// The command line: what it accepts and refuses, and print's pages, every
// printer, mode and orientation, read back from the printer data by the
// tests' own readers and compared with the page raster the renderer drew;
// the PNG and PDF pictures, read back by cairo and Poppler.
#include "shell/command_line.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/video.h"
#include "platform/graphics/graphics.h"
#include "platform/printers/printer_driver.h"
#include "platform/printers/printer_drivers.h"
#include "pressroom/press_choices.h"
#include "plate/screen_plate.h"
#include "plate/state_table.h"
#include "print/printer_exchange.h"
#include "print/printer_plate.h"
#include "settings/printer_config.h"
#include "tests/support/escp_reader.h"
#include "tests/support/files.h"
#include "tests/support/netpbm.h"
#include "tests/support/pcl_reader.h"
#include "tests/support/readers.h"
#include "tests/support/scoped_print_palette.h"
#include "tests/support/scoped_file_size_limit.h"
#include "tests/support/scoped_printer_config.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_pc.h"

namespace {

namespace fs = std::filesystem;

// Takes the arguments as a vector of string_view, so each test can pass a braced list of literals
// straight to ParseCommandLine.
Command parse(std::vector<std::string_view> arguments)
{
    return ParseCommandLine(arguments);
}

// ---------------------------------------------------------------------------
// Parsing

TEST(CommandLineTest, NoArgumentsOpenTheWindowAndHelpAndVersionStandAlone)
{
    EXPECT_EQ(parse({}).kind, CommandKind::Window);
    EXPECT_EQ(parse({"--help"}).kind, CommandKind::Help);
    EXPECT_EQ(parse({"--version"}).kind, CommandKind::Version);
    // A bare start leaves desktop off. Only --desktop turns it on, and the kind stays Window.
    EXPECT_FALSE(parse({}).desktop);
    const Command desktop = parse({"--desktop"});
    EXPECT_EQ(desktop.kind, CommandKind::Window);
    EXPECT_TRUE(desktop.desktop);
    EXPECT_EQ(parse({"print", "--list"}).kind, CommandKind::List);
    EXPECT_EQ(parse({"print"}).kind, CommandKind::Print);
    // Whole is the scaling when nothing is asked. --fill changes only the scaling, and it combines
    // with --desktop in either order while the command stays a window.
    EXPECT_EQ(parse({}).scaling, host::Scaling::Whole);
    const Command filling = parse({"--fill"});
    EXPECT_EQ(filling.kind, CommandKind::Window);
    EXPECT_EQ(filling.scaling, host::Scaling::Fill);
    const Command both = parse({"--fill", "--desktop"});
    EXPECT_EQ(both.kind, CommandKind::Window);
    EXPECT_TRUE(both.desktop);
    EXPECT_EQ(both.scaling, host::Scaling::Fill);
}

TEST(CommandLineTest, FormatChoosesAPictureAndPngTakesNoPrinterChoice)
{
    EXPECT_EQ(parse({"print"}).print.format, PrintFormat::Printer);
    EXPECT_EQ(parse({"print", "--format", "png"}).print.format, PrintFormat::Png);
    // Unlike png, a pdf keeps the printer, mode and orientation choices. The png refusal of the
    // same options is checked in the table of bad arguments below.
    const Command pdf = parse({"print", "--format", "pdf", "--printer", "ep9", "--mode", "1", "--landscape"});
    ASSERT_EQ(pdf.kind, CommandKind::Print) << pdf.error;
    EXPECT_EQ(pdf.print.format, PrintFormat::Pdf);
    EXPECT_EQ(pdf.print.printer, PRINTER_EPSON_9_PIN);
}

TEST(CommandLineTest, TextsAreHeldAsTheMainScreensFieldsHoldThem)
{
    const Command command = parse({"print", "--state", "mo", "--licence", "show me", "--year", "93", "--month",
                                   "sep", "--top", "Tagsmith", "--bottom", "Café crème"});
    ASSERT_EQ(command.kind, CommandKind::Print) << command.error;
    const PrintRequest& request = command.print;
    // State, licence and month are held in capitals whatever case was typed. "mo" becomes "MO" and
    // "sep" becomes "SEP", while the frame texts below are held as typed.
    EXPECT_EQ(request.text(PlateText::State), "MO");
    EXPECT_EQ(request.text(PlateText::Licence), "SHOW ME");
    EXPECT_EQ(request.text(PlateText::Month), "SEP");
    EXPECT_EQ(request.text(PlateText::TopFrame), "Tagsmith") << "the frame texts keep their case";
    // Each letter of the frame text is held as one byte of code page 437. The é of the input
    // becomes 0x82 and the è becomes 0x8A.
    EXPECT_EQ(request.text(PlateText::BottomFrame), "Caf\x82 cr\x8Ame") << "code page 437, one byte a letter";
    // Options that were not given stay empty rather than taking a default. The defaults come
    // later, at run time, from printer.cfg or the built-in choices.
    EXPECT_FALSE(request.printer.has_value());
    EXPECT_FALSE(request.mode.has_value());
    EXPECT_FALSE(request.landscape.has_value());
    EXPECT_FALSE(request.output.has_value());

    // Every field holds exactly its capacity, counted in characters.
    const Command full = parse({"print", "--state", "KS", "--licence", "ABCDEFGHIJ", "--year", "1993", "--month",
                                "Sep", "--top", "ééééééééééééééééééé\xC3\xA9", "--bottom", "12345678901234567890"});
    // The top text is twenty é, the last one written as its two UTF-8 bytes: forty bytes but
    // twenty characters. It must be accepted, because capacity is counted in characters. The
    // bottom text fills its twenty with plain digits.
    EXPECT_EQ(full.kind, CommandKind::Print) << full.error;
}

TEST(CommandLineTest, ChoicesAreReadAndTheLastOrientationWins)
{
    // --portrait then --landscape leaves landscape set, because later orientation flags replace
    // earlier ones. "-" is kept as the output text itself and is not opened here.
    const Command command = parse({"print", "--printer", "ep24", "--mode", "2", "--portrait", "--landscape", "-o", "-"});
    ASSERT_EQ(command.kind, CommandKind::Print) << command.error;
    EXPECT_EQ(command.print.printer, PRINTER_EPSON_24_PIN);
    EXPECT_EQ(command.print.mode, 2);
    // landscape is an optional, so the test compares against true through the optional's value.
    EXPECT_EQ(command.print.landscape, true);
    EXPECT_EQ(command.print.output, "-");
}

TEST(CommandLineTest, BadArgumentsAreRefusedWithOneLineNamingTheProblem)
{
    struct Case {
        std::vector<std::string_view> arguments;
        const char* error;
    };
    // Each row pairs an argument list with the single refusal line expected. Printer and format
    // names are matched case-sensitively. A mode is judged against the printer even when --mode
    // comes first. pcx accepts no --mode at all. A state must be a known abbreviation. Lengths
    // count characters. A tab, a character the plate cannot show, or a cut-off UTF-8 sequence each
    // count as untypable.
    const Case cases[] = {
        {{"--frob"}, "unknown command or option \"--frob\" (see tagsmith --help)"},
        {{"--help", "print"}, "--help takes no other argument"},
        {{"--desktop", "print"}, "--desktop takes no other argument but --desktop or --fill"},
        {{"--fill", "--fill"}, "--fill takes no other argument but --desktop or --fill"},
        {{"print", "--frob"}, "unknown option \"--frob\" for print (see tagsmith --help)"},
        {{"print", "--state"}, "--state needs a value"},
        {{"print", "-o"}, "-o needs a value"},
        {{"print", "-o", ""}, "-o needs a file name, or - for standard output"},
        {{"print", "--printer", "laser"}, "unknown printer \"laser\" (lj2, dj500, dj500c, pj, ps, ep9, ep24 or pcx)"},
        {{"print", "--printer", "LJ2"}, "unknown printer \"LJ2\" (lj2, dj500, dj500c, pj, ps, ep9, ep24 or pcx)"},
        {{"print", "--mode", "1x"}, "mode \"1x\" is not a number (see tagsmith print --list)"},
        {{"print", "--printer", "ps", "--mode", "2"}, "printer ps has no mode 2 (its modes are 0 to 1)"},
        {{"print", "--mode", "-1", "--printer", "lj2"}, "printer lj2 has no mode -1 (its modes are 0 to 3)"},
        {{"print", "--printer", "pcx", "--mode", "0"}, "printer pcx has no modes"},
        {{"print", "--state", "ZZ"}, "State \"ZZ\" names no state"},
        {{"print", "--state", "k"}, "State \"k\" names no state"},
        {{"print", "--state", "KSS"}, "State \"KSS\" is longer than its 2 characters"},
        {{"print", "--licence", "ABCDEFGHIJK"}, "Licence \"ABCDEFGHIJK\" is longer than its 10 characters"},
        {{"print", "--year", "19930"}, "Year \"19930\" is longer than its 4 characters"},
        {{"print", "--month", "SEPT"}, "Month \"SEPT\" is longer than its 3 characters"},
        {{"print", "--top", "123456789012345678901"}, "Top Frame \"123456789012345678901\" is longer than its 20 characters"},
        {{"print", "--bottom", "tab\there"}, "Bottom Frame \"tab\there\" holds a character that cannot be typed on the plate"},
        {{"print", "--top", "note \xE2\x99\xAA"}, "Top Frame \"note \xE2\x99\xAA\" holds a character that cannot be typed on the plate"},
        {{"print", "--top", "bad \xC3"}, "Top Frame \"bad \xC3\" holds a character that cannot be typed on the plate"},
        {{"print", "--list", "--printer", "ps"}, "--list takes no other option"},
        {{"print", "--format", "gif"}, "unknown format \"gif\" (png or pdf)"},
        {{"print", "--format", "PNG"}, "unknown format \"PNG\" (png or pdf)"},
        {{"print", "--list", "--format", "pdf"}, "--list takes no other option"},
        {{"print", "--format", "png", "--printer", "ps"},
         "--format png is the screen's plate: it takes no --printer, --mode or orientation"},
        {{"print", "--landscape", "--format", "png"},
         "--format png is the screen's plate: it takes no --printer, --mode or orientation"},
        {{"--fill", "--help"}, "--fill takes no other argument but --desktop or --fill"},
    };
    // Every case must give the Refused kind and exactly the expected error text. The joined
    // argument text is streamed into any failure so the failing row can be found.
    for (const Case& c : cases) {
        // The arguments are joined with trailing blanks only to label a failing case.
        std::string shown;
        for (std::string_view argument : c.arguments) {
            shown += std::string(argument) + " ";
        }
        const Command command = ParseCommandLine(c.arguments);
        EXPECT_EQ(command.kind, CommandKind::Refused) << shown;
        EXPECT_EQ(command.error, c.error) << shown;
    }
}

// ---------------------------------------------------------------------------
// Running

// What RunCommand wrote to its two streams.
struct CommandRun {
    // Stays -1 until RunCommand returns, so a status that is never set cannot pass for success (0)
    // or a refusal (2).
    int status = -1;
    std::string out;
    std::string err;
};

CommandRun run(std::vector<std::string_view> arguments)
{
    // Two temporary streams stand in for standard output and standard error. RunCommand writes to
    // them as it would to the console.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    CommandRun result;
    // The arguments are parsed and run in one step, the way the program's entry would do it.
    result.status = RunCommand(ParseCommandLine(arguments), out, err);
    // Each stream is rewound and read byte by byte to its end, then closed. Its text is therefore
    // complete and the stream is released before the result is returned.
    const auto slurp = [](std::FILE* file) {
        std::string text;
        std::rewind(file);
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            text += static_cast<char>(c);
        }
        std::fclose(file);
        return text;
    };
    result.out = slurp(out);
    result.err = slurp(err);
    return result;
}

// Every run test gets a fresh printer configuration and print palette, restored at the end of the
// test. The directory listings below expect the working directory to hold only files made by that
// test.
class CommandRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two fonts are registered before each test because the plate's texts are drawn with
        // them. A negative result is a failure and stops the test.
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        ASSERT_GE(registerbgifont(&small_font), 0);
    }

    ScopedPrinterConfig settings_;
    ScopedPrintPalette palette_;
    // The scratch directory is named "command_line". Files such as LPT1.PRN and printer.cfg are
    // read and listed relative to the working directory.
    ScratchDirectory scratch_{"command_line"};
};

TEST_F(CommandRunTest, HelpVersionAndListGoToStandardOutput)
{
    // Help, version and list all succeed with status 0 and write to standard output. Help leaves
    // standard error empty.
    const CommandRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("tagsmith print [--state XX]"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const CommandRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version line is the program name, a blank, ProgramVersion() and a newline. The next
    // check makes sure the version text is not empty.
    EXPECT_EQ(version.out, std::string("tagsmith ") + ProgramVersion() + "\n");
    EXPECT_NE(std::string(ProgramVersion()), "");

    const CommandRun list = run({"print", "--list"});
    EXPECT_EQ(list.status, 0);
    // rfind with a start of 0 tests that the listing begins with lj2 and its first mode line.
    // Names are padded to eight columns and each mode line is indented under its printer.
    EXPECT_EQ(list.out.rfind("lj2     HP LJ2\n          --mode 0  75 DPI\n", 0), 0u);
    EXPECT_NE(list.out.find("ps      Postscript\n          --mode 0  2 Color\n          --mode 1  16 Grayscale \n"),
              std::string::npos)
        << "the label's own trailing blank is kept";
    EXPECT_NE(list.out.find("ep24    Epson 24 Pin\n"), std::string::npos);
    // The last twelve characters are exactly "pcx", five blanks, "PCX" and a newline. The listing
    // therefore ends with pcx and prints no mode lines after it.
    EXPECT_EQ(list.out.substr(list.out.size() - 12), "pcx     PCX\n") << "the picture target has no modes";
}

TEST_F(CommandRunTest, RefusalsAndFailedPagesSayOneLineAndLeaveNoFile)
{
    // A refused command exits with status 2 and prints one line, prefixed "tagsmith: ", on
    // standard error.
    const CommandRun refused = run({"print", "--state", "ZZ", "-o", "page.prn"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "tagsmith: State \"ZZ\" names no state\n");

    // A mode judged against the printer printer.cfg chose.
    PrinterConfig saved;
    // PJ is cleared and PostScript set, so the saved printer.cfg selects ps. That is why mode 3 is
    // judged against ps's modes 0 to 1 and the message names printer.cfg as the source.
    saved.printerSelected[PRINTER_HP_PJ] = 0;
    saved.printerSelected[PRINTER_POSTSCRIPT] = 1;
    ASSERT_TRUE(SavePrinterConfig(saved));
    const CommandRun badMode = run({"print", "--mode", "3", "-o", "page.prn"});
    EXPECT_EQ(badMode.status, 2);
    EXPECT_EQ(badMode.err, "tagsmith: printer ps has no mode 3 (its modes are 0 to 1) (the printer comes from printer.cfg)\n");

    // A page that cannot be written exits with status 1, not the refusal status 2. The message
    // starts "the page was not printed".
    const CommandRun unwritable = run({"print", "--printer", "lj2", "-o", "no/such/folder/page.prn"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "tagsmith: the page was not printed: cannot write no/such/folder/page.prn\n");

    // ports.cfg sends LPT2: to the command false. The configuration at this point still uses the
    // default port, so ep9 prints to the file LPT1.PRN and succeeds.
    std::ofstream("ports.cfg") << "LPT2: command false\n";
    const CommandRun commandFailed = run({"print", "--printer", "ep9"});
    EXPECT_EQ(commandFailed.status, 0) << "LPT1: is still a file: " << commandFailed.err;
    // Port 1 routes the page to LPT2:, whose command fails. The saved bytes are kept so the test
    // can later show the run left printer.cfg unchanged.
    saved.port = 1;
    ASSERT_TRUE(SavePrinterConfig(saved));
    const std::vector<std::uint8_t> savedBytes = readBytes("printer.cfg");
    const CommandRun toCommand = run({"print", "--printer", "ep9"});
    EXPECT_EQ(toCommand.status, 1);
    EXPECT_EQ(toCommand.err, "tagsmith: the page was not printed: the print command false failed\n");
    // ports.cfg is removed so the listing below holds only what printing made and the saved
    // configuration.
    fs::remove("ports.cfg");

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(".")) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    // The listing is sorted before comparing because directory order is not fixed.
    EXPECT_EQ(files, (std::vector<std::string>{"LPT1.PRN", "printer.cfg"}))
        << "only the one page printed to its port; no output or temporary file of a failed one";
    EXPECT_EQ(readBytes("printer.cfg"), savedBytes) << "print never writes printer.cfg";
}

TEST_F(CommandRunTest, PrintNeverWritesPrinterConfigAndDefaultsToTheBuiltInChoices)
{
    // No printer.cfg: HP PJ "90 DPI 16 Color", landscape, LPT1:.
    const CommandRun printed = run({"print", "--state", "KS"});
    EXPECT_EQ(printed.status, 0) << printed.err;
    // Printing does not create printer.cfg even when it falls back to the built-in choices.
    EXPECT_FALSE(fs::exists("printer.cfg"));
    const PclPage page = readPcl(readText("LPT1.PRN"));
    EXPECT_EQ(page.error, "");
    EXPECT_EQ(page.dpi, 90);
    EXPECT_EQ(page.planes, 4);
    // At 90 dpi, 720 pixels is eight inches and 945 rows is ten and a half. The landscape page is
    // turned onto a portrait sheet: at most eight inches across and more rows than that down.
    EXPECT_LE(page.widthPx, 720) << "a portrait raster of the landscape page";
    EXPECT_LE(page.rows.size(), 945u);
    EXPECT_GT(page.rows.size(), 720u) << "a portrait raster of the landscape page";
}

// ---------------------------------------------------------------------------
// Every printer, mode and orientation

// The page raster a driver was handed, and the bytes it sent, from the real
// driver behind a wrapper that keeps a copy of the page.
std::vector<std::uint8_t> capturedPage;
// Set by whichever KeepingDriver printed last. referencePage and the test read them only after a
// page has been printed.
int capturedWidth = 0;
int capturedHeight = 0;

// Wraps the driver MakeReal builds. It passes open and printPage through unchanged, but first
// copies each page's pixels into the globals above, width times height bytes, one per pixel.
template <std::unique_ptr<PrinterDriver> (*MakeReal)()>
class KeepingDriver final : public PrinterDriver {
public:
    int open(int modeCode, PageFormat& format) override { return real_->open(modeCode, format); }
    ports::PageResult printPage(const PageRaster& page) override
    {
        // The copy is made before the real driver runs, so it holds the raster exactly as handed
        // over, whatever the driver does next.
        capturedPage.assign(page.pixels, page.pixels + static_cast<std::size_t>(page.widthPx) * page.heightPx);
        capturedWidth = page.widthPx;
        capturedHeight = page.heightPx;
        return real_->printPage(page);
    }

private:
    // The real driver is built once per wrapper, when the wrapper is constructed.
    std::unique_ptr<PrinterDriver> real_ = MakeReal();
};

// Gives each wrapped driver a plain factory function of the kind addPrinterDriver takes, one
// instance per real factory.
template <std::unique_ptr<PrinterDriver> (*MakeReal)()>
std::unique_ptr<PrinterDriver> makeKeeping()
{
    return std::make_unique<KeepingDriver<MakeReal>>();
}

// The built-in drivers wrapped for the scope; put back whole at its end.
class ScopedKeepingDrivers {
public:
    // Re-registers each built-in driver name with its keeping wrapper. Every page printed while
    // this object lives is copied into the capture globals.
    ScopedKeepingDrivers()
    {
        addPrinterDriver("HPLJ2", makeKeeping<makeLaserJet2Driver>);
        addPrinterDriver("DJ500B", makeKeeping<makeDeskJet500Driver>);
        addPrinterDriver("DJ500C", makeKeeping<makeDeskJet500ColorDriver>);
        addPrinterDriver("HPPJ", makeKeeping<makePaintJetDriver>);
        addPrinterDriver("PSBGI", makeKeeping<makePostScriptDriver>);
        addPrinterDriver("EP9PIN", makeKeeping<makeEpson9PinDriver>);
        addPrinterDriver("EP24PIN", makeKeeping<makeEpson24PinDriver>);
        addPrinterDriver("BITMAP", makeKeeping<makeBitmapDriver>);
    }
    // Registering the built-in drivers again puts all eight names back on their unwrapped drivers
    // when the scope ends.
    ~ScopedKeepingDrivers() { addBuiltinPrinterDrivers(); }
    // Copying is deleted so only one object restores the drivers, and only once.
    ScopedKeepingDrivers(const ScopedKeepingDrivers&) = delete;
    ScopedKeepingDrivers& operator=(const ScopedKeepingDrivers&) = delete;
};

// Picks which independent reader checks the printed output: PCL raster, ESC/P dots, Ghostscript
// for PostScript, or the PCX decoder below.
enum class Family { Pcl, Escp, PostScript, Pcx };

// The command-line printer name, its printer number, the driver name registered for it, and the
// family whose reader checks its output.
struct PrinterCase {
    const char* name;
    int printer;
    const char* driver;
    Family family;
};

// One entry per printer the command accepts. Each is run in every one of its modes and in both
// orientations.
const PrinterCase PRINTERS[] = {
    {"lj2", PRINTER_HP_LJ2, "HPLJ2", Family::Pcl},      {"dj500", PRINTER_HP_DJ500, "DJ500B", Family::Pcl},
    {"dj500c", PRINTER_HP_DJ500C, "DJ500C", Family::Pcl}, {"pj", PRINTER_HP_PJ, "HPPJ", Family::Pcl},
    {"ps", PRINTER_POSTSCRIPT, "PSBGI", Family::PostScript}, {"ep9", PRINTER_EPSON_9_PIN, "EP9PIN", Family::Escp},
    {"ep24", PRINTER_EPSON_24_PIN, "EP24PIN", Family::Escp}, {"pcx", PRINTER_PCX, "BITMAP", Family::Pcx},
};

// The ink a PCL printer lays for a page colour, as plane bits.
int pclBits(int printer, int mode, int color)
{
    // Returns the plane bits the reader is expected to find. For example, under PJ mode 2 colour 9
    // gives 9 & 7 = 1, which is not 7, so 1. Colour 15 gives 7 and so 0. Under DJ500C, colour 13
    // gives 13 & 7 = 5.
    switch (printer) {
    case PRINTER_HP_DJ500C: return color & 7;
    case PRINTER_HP_PJ:
        switch (mode) {
        // In mode 0 a single plane carries ink for every colour but 15.
        case 0: return (color & 15) != 15 ? 1 : 0;
        case 1: return color & 15;
        case 2: return (color & 7) != 7 ? 1 : 0;
        default: return color & 7;
        }
    // Every other PCL printer lays one plane, with ink for any colour that is not 0.
    default: return color != 0 ? 1 : 0;
    }
}

// How the ESC/P reader is set for each mode: ESC J units per inch, dpi across and down.
struct EscpGeometry {
    // The ESC J units per inch that set line feeds, and the dot pitch across and down that the
    // reader needs to place the dots.
    int escJUnitsPerInch, xDpi, yDpi;
};
EscpGeometry escpGeometry(int printer, int mode)
{
    // mode indexes the table directly, so it must be 0 to 2. The nine-pin printer feeds in 216ths
    // of an inch, the twenty-four-pin in 180ths.
    if (printer == PRINTER_EPSON_9_PIN) {
        constexpr EscpGeometry NINE_PIN[] = {{216, 60, 72}, {216, 120, 144}, {216, 240, 216}};
        return NINE_PIN[mode];
    }
    constexpr EscpGeometry TWENTY_FOUR_PIN[] = {{180, 180, 180}, {180, 360, 180}, {180, 360, 360}};
    return TWENTY_FOUR_PIN[mode];
}

// The page colour at (x, y) of the portrait raster the printer prints: in
// landscape the page is turned, its (width - 1 - y, x).
int portraitColor(const std::vector<std::uint8_t>& page, int width, bool landscape, int x, int y)
{
    // For example, on a landscape page 640 wide, sheet point (0, 0) reads page (639, 0). Sheet
    // point (5, 2) reads page (637, 5). The sheet is as many rows down as the page is wide.
    const int pageX = landscape ? width - 1 - y : x;
    const int pageY = landscape ? x : y;
    return page[static_cast<std::size_t>(pageY) * static_cast<std::size_t>(width) + static_cast<std::size_t>(pageX)];
}

// Decodes a 16-colour, 4-plane PCX into colour numbers.
std::vector<std::uint8_t> decodePcx(const std::vector<std::uint8_t>& file, int& width, int& height)
{
    // Refuses anything shorter than the 128-byte header, not marked 0x0A in its first byte, not 1
    // bit per pixel, or not 4 planes. It returns empty in those cases.
    if (file.size() < 128 || file[0] != 0x0A || file[3] != 1 || file[65] != 4) {
        return {};
    }
    // The width and height are the stored maximum coordinates plus one, read little-endian. They
    // are set before decoding, so a file cut short still sets them even though it returns empty.
    width = file[8] + 256 * file[9] + 1;
    height = file[10] + 256 * file[11] + 1;
    const int bytesPerLine = file[66] + 256 * file[67];
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::size_t at = 128;
    // Each scanline holds four planes one after another, each bytesPerLine bytes. The run-length
    // data fills that whole buffer before any pixel of the row is read.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine) * 4);
    for (int y = 0; y < height; ++y) {
        std::size_t filled = 0;
        while (filled < line.size()) {
            if (at >= file.size()) {
                return {};
            }
            std::uint8_t value = file[at++];
            std::size_t count = 1;
            // A byte with both top bits set is a count in its low six bits, followed by the byte
            // to repeat. For example, 0xC3 then 0xFF lays three 0xFF bytes. Any other byte stands
            // for itself once.
            if ((value & 0xC0) == 0xC0) {
                count = value & 0x3F;
                if (at >= file.size()) {
                    return {};
                }
                value = file[at++];
            }
            // A run is cut at the end of the line buffer. What would spill over is dropped, not
            // carried into the next row.
            for (std::size_t i = 0; i < count && filled < line.size(); ++i) {
                line[filled++] = value;
            }
        }
        for (int x = 0; x < width; ++x) {
            int color = 0;
            for (int plane = 0; plane < 4; ++plane) {
                // Plane p gives bit p of the colour, read from the row's byte x / 8 at bit 7 - x %
                // 8. For example, x = 10 reads byte 1, bit 5, of each plane.
                const std::uint8_t byte = line[static_cast<std::size_t>(plane * bytesPerLine + x / 8)];
                color |= ((byte >> (7 - x % 8)) & 1) << plane;
            }
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(color);
        }
    }
    return pixels;
}

// Renders a PostScript file at 300 dpi on a Letter sheet; empty on failure.
std::optional<NetpbmImage> renderPostScript(const std::string& file)
{
    // Ghostscript renders the page in 8-bit grey at 300 dpi on a fixed 612 by 792 point sheet,
    // 2550 by 3300 pixels. Its messages go to gs.out, which the test shows when rendering fails.
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r300 -dDEVICEWIDTHPOINTS=612 "
                                "-dDEVICEHEIGHTPOINTS=792 -dFIXEDMEDIA -sOutputFile=page.pgm " +
                                file + " > gs.out 2>&1";
    // A nonzero exit status from the shell command counts as failure, and the PGM is not read.
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    return readNetpbm("page.pgm", "P5");
}

// The page the printer page renderer draws for these settings, drawn here
// apart from the command: the reference the command's page must equal.
std::vector<std::uint8_t> referencePage(int printer, int mode, bool landscape, int& width, int& height)
{
    // The settings and palette are fresh and restored on return, so drawing the reference leaves
    // no choices behind for the command run that follows.
    const ScopedPrinterConfig settings;
    const ScopedPrintPalette palette;
    printerConfig.landscape = landscape ? 1 : 0;
    // Set as the command will set them from the same texts: state KS and the chosen printer and
    // mode.
    printerConfig.stateIndex = FindState("KS");
    StorePressChoices(printer, mode);
    // The graphics library is started afresh here, so the fonts must be registered with it again.
    ScriptedPc pc;
    // Fonts belong to the graphics library, a fresh one here.
    EXPECT_GE(registerbgifont(&triplex_font), 0);
    EXPECT_GE(registerbgifont(&small_font), 0);
    // Indexed by printer number, so the names must follow the order of the PRINTER_ numbers.
    static const char* const DRIVERS[] = {"HPLJ2", "DJ500B", "DJ500C", "HPPJ", "PSBGI", "EP9PIN", "EP24PIN", "BITMAP"};
    int driver = installuserdriver(DRIVERS[printer], nullptr);
    // The mode code is 64 plus the mode, plus 16 in landscape. For example, ep24 mode 2 in
    // landscape is 64 + 2 + 16 = 82. PCX takes code 0.
    int code = printer == PRINTER_PCX ? 0 : 64 + mode + (landscape ? 16 : 0);
    initgraph(&driver, &code, "");
    // initgraph leaves a negative driver on failure. The caller then gets an empty page and stops
    // at its ASSERT_FALSE.
    if (driver < 0) {
        return {};
    }
    // PCX gets the screen plate on a 640 by 480, 16-colour bitmap written to the file ref. Every
    // other printer gets the printer plate.
    if (printer == PRINTER_PCX) {
        EXPECT_EQ(WriteBitmapSpec(640, 480, 16, "ref"), 1);
        // Texts are passed as the command holds them after parsing: capitals for state, licence
        // and month, and the frame texts as typed.
        DrawPlate("KS", "ABC 123", "1993", "SEP", "Home on the Range", "Tagsmith");
    } else {
        DrawPrinterPlate("KS", "ABC 123", "1993", "SEP", "Home on the Range", "Tagsmith");
    }
    // The capture globals are read after closegraph, once drawing has ended and the page has
    // reached the keeping driver.
    closegraph();
    width = capturedWidth;
    height = capturedHeight;
    // The picture and port files the reference made are removed. Otherwise they would be taken for
    // output of the command, whose run must not leave them.
    fs::remove("ref");
    fs::remove("LPT1.PRN");
    return capturedPage;
}

TEST_F(CommandRunTest, EveryPrinterModeAndOrientationPrintsThePlatePageExactly)
{
    // Checked once before the loops. PostScript pages are always printed and compared as rasters,
    // but read back only when Ghostscript is present.
    const bool haveGhostscript = readerInstalled(IndependentReader::Ghostscript);
    const ScopedKeepingDrivers keeping;
    for (const PrinterCase& printer : PRINTERS) {
        // A printer with no modes (pcx) still runs once, as mode 0.
        const int modes = std::max(MODE_COUNT[printer.printer], 1);
        for (int mode = 0; mode < modes; ++mode) {
            for (const bool landscape : {false, true}) {
                SCOPED_TRACE(testing::Message() << printer.name << " mode " << mode
                                                << (landscape ? " landscape" : " portrait"));
                int width = 0;
                int height = 0;
                const std::vector<std::uint8_t> expected =
                    referencePage(printer.printer, mode, landscape, width, height);
                ASSERT_FALSE(expected.empty());
                // More than 1000 pixels must differ from the first, so a blank or single-colour
                // reference cannot pass the comparisons as an empty page.
                ASSERT_GT(std::count_if(expected.begin(), expected.end(), [&](std::uint8_t c) { return c != expected[0]; }), 1000)
                    << "the reference holds a plate";

                const std::string modeText = std::to_string(mode);
                std::vector<std::string_view> arguments = {
                    "print", "--state", "ks", "--licence", "abc 123", "--year", "1993", "--month", "sep", "--top",
                    "Home on the Range", "--bottom", "Tagsmith", "--printer", printer.name,
                    landscape ? "--landscape" : "--portrait", "-o", "page.out"};
                // pcx is given no --mode, because the command refuses a mode for it.
                if (printer.printer != PRINTER_PCX) {
                    arguments.push_back("--mode");
                    arguments.push_back(modeText);
                }
                const CommandRun printed = run(arguments);
                ASSERT_EQ(printed.status, 0) << printed.err;
                EXPECT_EQ(printed.err, "");
                EXPECT_FALSE(fs::exists("LPT1.PRN")) << "-o takes the place of the port";
                EXPECT_FALSE(fs::exists("myfile.pcx")) << "-o takes the place of the picture file";
                EXPECT_FALSE(fs::exists("bgicnf.$$$"));
                // The command's page must have the size the reference captured, and then the same
                // bytes. Only after that is the printed output read back.
                ASSERT_EQ(capturedWidth, width);
                ASSERT_EQ(capturedHeight, height);
                EXPECT_TRUE(capturedPage == expected) << "the command drew the page the renderer draws";

                // Printers turn a landscape page onto a portrait sheet, so width and height swap.
                // The PCX picture keeps the page as drawn.
                const bool portraitOnSheet = landscape && printer.family != Family::Pcx;
                const int sheetWidth = portraitOnSheet ? height : width;
                const int sheetHeight = portraitOnSheet ? width : height;
                int mismatches = 0;
                // Counts every differing pixel but reports only the first, so a wrong page gives
                // one readable failure and a total.
                const auto compare = [&](int x, int y, int got, int want) {
                    if (got != want && mismatches++ == 0) {
                        ADD_FAILURE() << "first difference at (" << x << ", " << y << "): " << got << " instead of "
                                      << want;
                    }
                };
                switch (printer.family) {
                case Family::Pcl: {
                    const PclPage page = readPcl(readText("page.out"));
                    ASSERT_EQ(page.error, "");
                    // Blank rows at the foot of the sheet are not sent.
                    ASSERT_LE(page.rows.size(), static_cast<std::size_t>(sheetHeight));
                    for (int y = 0; y < sheetHeight; ++y) {
                        for (int x = 0; x < sheetWidth; ++x) {
                            // Each sheet pixel's printed plane bits must match what the printer
                            // lays for the page colour turned onto the sheet.
                            compare(x, y, printedBits(page, x, y),
                                    pclBits(printer.printer, mode, portraitColor(expected, width, landscape, x, y)));
                        }
                    }
                    break;
                }
                case Family::Escp: {
                    const EscpGeometry geometry = escpGeometry(printer.printer, mode);
                    // The reader is given the mode's feed units and dot pitches and the sheet
                    // size. It must see the page ejected, no command it does not know, and no dot
                    // off the sheet.
                    const Printout printout = readEscp(readBytes("page.out"), geometry.escJUnitsPerInch, geometry.xDpi,
                                                       geometry.yDpi, sheetWidth, sheetHeight);
                    EXPECT_TRUE(printout.ejected);
                    EXPECT_EQ(printout.unknownCommands, "");
                    EXPECT_EQ(printout.dotsOutside, 0);
                    for (int y = 0; y < sheetHeight; ++y) {
                        for (int x = 0; x < sheetWidth; ++x) {
                            compare(x, y, printout.dot(x, y) ? 1 : 0,
                                    portraitColor(expected, width, landscape, x, y) != 0 ? 1 : 0);
                        }
                    }
                    break;
                }
                case Family::PostScript: {
                    if (!haveGhostscript) {
                        break;
                    }
                    const std::optional<NetpbmImage> sheet = renderPostScript("page.out");
                    ASSERT_TRUE(sheet.has_value()) << readText("gs.out");
                    // MARGIN_PX converts the driver's margin from points to pixels.
                    // SHEET_HEIGHT_PX is 792 points at 300 dpi, 3300.
                    constexpr int MARGIN_PX = POSTSCRIPT_MARGIN_PT * POSTSCRIPT_DPI / 72;
                    constexpr int SHEET_HEIGHT_PX = 3300;
                    for (int y = 0; y < height; ++y) {
                        for (int x = 0; x < width; ++x) {
                            // In landscape the page runs up the sheet from its foot. Page (0, 0)
                            // lands at (margin, 3299 - margin) and page x grows upward.
                            const int sx = landscape ? MARGIN_PX + y : MARGIN_PX + x;
                            const int sy = landscape ? SHEET_HEIGHT_PX - 1 - MARGIN_PX - x : MARGIN_PX + y;
                            const int color = expected[static_cast<std::size_t>(y) * width + x];
                            // Mode 0 prints colour 0 as white (255) and every other colour black.
                            // Mode 1 prints 17 * (15 - colour): colour 0 is 255, 5 is 170 and 15
                            // is 0.
                            const int gray = mode == 0 ? (color == 0 ? 255 : 0) : 17 * (15 - (color & 0x0F));
                            compare(x, y, sheet->bytes[static_cast<std::size_t>(sy) * sheet->width + sx], gray);
                        }
                    }
                    break;
                }
                case Family::Pcx: {
                    int pictureWidth = 0;
                    int pictureHeight = 0;
                    const std::vector<std::uint8_t> picture = decodePcx(readBytes("page.out"), pictureWidth, pictureHeight);
                    // The picture is the full 640 by 480 bitmap, the same size as the captured
                    // page, so both are indexed alike.
                    ASSERT_EQ(pictureWidth, 640);
                    ASSERT_EQ(pictureHeight, 480);
                    for (int y = 0; y < height; ++y) {
                        for (int x = 0; x < width; ++x) {
                            const std::size_t i = static_cast<std::size_t>(y) * width + x;
                            compare(x, y, picture[i], expected[i]);
                        }
                    }
                    break;
                }
                }
                // Checked after every family, so any mismatch counted above fails this printer,
                // mode and orientation.
                EXPECT_EQ(mismatches, 0);
                // The output is removed so the next case's file checks start from nothing.
                fs::remove("page.out");
            }
        }
    }
    // The PostScript pages were printed but, without Ghostscript, not read back.
    SKIP_OR_FAIL_WITHOUT(IndependentReader::Ghostscript);
}

// ---------------------------------------------------------------------------
// Pictures: the screen's plate as a PNG, the printer's page as a PDF

const std::vector<std::string_view> PLATE_TEXTS = {"--state", "ks", "--licence", "abc 123", "--year", "1993",
                                                   "--month", "sep", "--top", "Home on the Range", "--bottom",
                                                   "Tagsmith"};

// Builds "print", the plate texts, then the given options, in that order.
std::vector<std::string_view> printWith(std::vector<std::string_view> options)
{
    std::vector<std::string_view> arguments = {"print"};
    arguments.insert(arguments.end(), PLATE_TEXTS.begin(), PLATE_TEXTS.end());
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

// A PNG decoded by cairo into 0xRRGGBB pixels; empty when it cannot be read.
struct DecodedPng {
    // Width and height stay 0 and rgb stays empty when cairo cannot read the stream.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
};

// cairo's read callback. Each call takes exactly length bytes off the front of the string_view
// passed as closure. A short remainder is a read error, which ends the decode.
cairo_status_t readFromString(void* closure, unsigned char* data, unsigned int length)
{
    auto& rest = *static_cast<std::string_view*>(closure);
    if (rest.size() < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::copy_n(rest.begin(), length, data);
    rest.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

DecodedPng decodePng(const std::string& bytes)
{
    std::string_view rest(bytes);
    // cairo pulls the PNG from the string through readFromString, which advances rest as it reads.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&readFromString, &rest);
    DecodedPng png;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        png.width = cairo_image_surface_get_width(surface);
        png.height = cairo_image_surface_get_height(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < png.height; ++y) {
            // Each row starts stride bytes after the previous one. A pixel is a native 32-bit word
            // with red, green and blue in its low 24 bits, so masking drops only alpha.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < png.width; ++x) {
                png.rgb.push_back(row[x] & 0xFFFFFFu);
            }
        }
    }
    // The surface is destroyed whether or not the read succeeded. The pixels were already copied
    // out.
    cairo_surface_destroy(surface);
    return png;
}

// The plate as the main screen shows it: the screen renderer on a fresh
// screen, rows 139 to 441 of 640 x 480, in the VGA colours.
std::vector<std::uint32_t> screenPlateBand()
{
    // The screen plate is drawn on a fresh scripted PC with its own settings, apart from the
    // command under test.
    const ScopedPrinterConfig settings;
    ScriptedPc pc;
    EXPECT_GE(registerbgifont(&triplex_font), 0);
    EXPECT_GE(registerbgifont(&small_font), 0);
    EXPECT_GE(registerbgidriver(&EGAVGA_driver), 0);
    int driver = VGA;
    int mode = VGAHI;
    initgraph(&driver, &mode, "");
    DrawPlate("KS", "ABC 123", "1993", "SEP", "Home on the Range", "Tagsmith");
    std::vector<std::uint32_t> band;
    // Rows 139 to 441 are 303 rows, the height the PNG must have. Each framebuffer value's low
    // four bits are mapped through the VGA palette.
    for (int y = 139; y <= 441; ++y) {
        for (int x = 0; x < 640; ++x) {
            band.push_back(VGA_PALETTE[pc.machine.video().frame()[y * 640 + x] & 0x0F]);
        }
    }
    closegraph();
    return band;
}

TEST_F(CommandRunTest, PngIsThePlateAsTheMainScreenShowsIt)
{
    const std::vector<std::uint32_t> expected = screenPlateBand();
    // At least 1000 blue pixels show the band holds a drawn plate rather than a blank screen.
    ASSERT_GT(std::count(expected.begin(), expected.end(), VGA_PALETTE[BLUE]), 1000) << "the reference holds a plate";

    const CommandRun toFile = run(printWith({"--format", "png", "-o", "plate.png"}));
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.err, "");
    const DecodedPng png = decodePng(readText("plate.png"));
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 303);
    // The sizes were asserted first, so the two pixel lists are the same length and the first
    // mismatch, if any, lies within both.
    const auto differ = std::mismatch(png.rgb.begin(), png.rgb.end(), expected.begin());
    EXPECT_TRUE(differ.first == png.rgb.end())
        << "first difference at pixel " << (differ.first - png.rgb.begin()) << ": " << std::hex << *differ.first
        << " instead of " << *differ.second;
    // An uncompressed 640 by 303 picture at even two bits a pixel would be 48480 bytes, so the
    // file must be smaller than that.
    EXPECT_LT(readBytes("plate.png").size(), 640u * 303 / 4) << "compressed";

    // Without -o the picture is myfile.png; -o - writes it to standard output.
    // Neither leaves the port's file, the PCX picture or its settings file.
    ASSERT_EQ(run(printWith({"--format", "png"})).status, 0);
    EXPECT_EQ(readText("myfile.png"), readText("plate.png"));
    const CommandRun toOutput = run(printWith({"--format", "png", "-o", "-"}));
    ASSERT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_EQ(toOutput.out, readText("plate.png"));
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(".")) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    // Only the two PNGs remain. The -o - run made no file, and no port file or picture settings
    // file was left behind.
    EXPECT_EQ(files, (std::vector<std::string>{"myfile.png", "plate.png"}));
}

// What pdfinfo says a PDF's page measures, in points; nothing when it
// cannot read it.
std::optional<std::pair<double, double>> pdfPageSize(const std::string& file)
{
    // A nonzero exit from pdfinfo, or output with no "Page size:" line, gives nothing. pdfinfo.out
    // is then kept so the caller can show it.
    if (std::system(("pdfinfo " + file + " > pdfinfo.out 2>&1").c_str()) != 0) {
        return std::nullopt;
    }
    const std::string info = readText("pdfinfo.out");
    const std::size_t at = info.find("Page size:");
    double width = 0;
    double height = 0;
    if (at == std::string::npos || std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height) != 2) {
        return std::nullopt;
    }
    fs::remove("pdfinfo.out");
    return std::make_pair(width, height);
}

TEST_F(CommandRunTest, PdfIsThePrintersPageAtItsResolutionAndSize)
{
    SKIP_OR_FAIL_WITHOUT(IndependentReader::Poppler);
    // The colour each page pixel prints as, by an independent rule per kind
    // of printer.
    const auto ink = [](int c) { return c == 0 ? 0xFFFFFFu : 0u; };
    // Bit 1 of the colour takes away red, bit 2 green and bit 4 blue. Colour 0 is white and colour
    // 7 black.
    const auto cmy = [](int c) {
        return ((c & 1) != 0 ? 0u : 0xFF0000u) | ((c & 2) != 0 ? 0u : 0x00FF00u) | ((c & 4) != 0 ? 0u : 0x0000FFu);
    };
    const auto vga = [](int c) { return VGA_PALETTE[c & 0x0F]; };
    struct Case {
        const char* printer;
        int printerIndex;
        int mode;
        bool landscape;
        int xDpi;
        int yDpi;
        std::uint32_t (*colour)(int);
    };
    // The unary + turns each captureless lambda into the function pointer the colour field holds.
    const Case cases[] = {
        {"lj2", PRINTER_HP_LJ2, 0, false, 75, 75, +ink},
        {"dj500c", PRINTER_HP_DJ500C, 0, true, 75, 75, +cmy},
        {"ep9", PRINTER_EPSON_9_PIN, 0, true, 60, 72, +ink},
        {"pcx", PRINTER_PCX, 0, false, 96, 96, +vga},
    };
    const ScopedKeepingDrivers keeping;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.printer << " mode " << c.mode << (c.landscape ? " landscape" : ""));
        int width = 0;
        int height = 0;
        // The same keeping drivers give the page raster the PDF must show, for each printer, mode
        // and orientation.
        const std::vector<std::uint8_t> page = referencePage(c.printerIndex, c.mode, c.landscape, width, height);
        ASSERT_FALSE(page.empty());

        std::vector<std::string_view> options = {"--printer", c.printer, c.landscape ? "--landscape" : "--portrait",
                                                 "--format", "pdf", "-o", "page.pdf"};
        const std::string modeText = std::to_string(c.mode);
        if (c.printerIndex != PRINTER_PCX) {
            options.insert(options.end(), {"--mode", modeText});
        }
        const CommandRun printed = run(printWith(options));
        ASSERT_EQ(printed.status, 0) << printed.err;
        EXPECT_FALSE(fs::exists("LPT1.PRN")) << "a PDF is made, nothing printed";

        const auto size = pdfPageSize("page.pdf");
        ASSERT_TRUE(size.has_value()) << readText("pdfinfo.out");
        // The page measures the raster at the printer's resolution. For example, 600 pixels at 75
        // dpi is 600 * 72 / 75 = 576 points. ep9 uses different pitches across (60) and down (72).
        EXPECT_NEAR(size->first, width * 72.0 / c.xDpi, 0.01);
        EXPECT_NEAR(size->second, height * 72.0 / c.yDpi, 0.01);

        // Rendered back at four times the printer's resolution (below that
        // Poppler smooths every image), the middle of each 4 x 4 block is the
        // page's pixel, in the colour it prints.
        constexpr int SCALE = 4;
        const std::string render = "pdftoppm -rx " + std::to_string(SCALE * c.xDpi) + " -ry " +
                                   std::to_string(SCALE * c.yDpi) + " -singlefile page.pdf rendered > pdftoppm.out 2>&1";
        ASSERT_EQ(std::system(render.c_str()), 0) << readText("pdftoppm.out");
        const std::optional<NetpbmImage> image = readNetpbm("rendered.ppm", "P6");
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->width, SCALE * width);
        ASSERT_EQ(image->height, SCALE * height);
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The sample is the middle of each 4 by 4 block, three bytes per pixel. Page pixel
                // (3, 1) is read at image (14, 6).
                const std::size_t at = (static_cast<std::size_t>(SCALE * y + SCALE / 2) * image->width +
                                        static_cast<std::size_t>(SCALE * x + SCALE / 2)) * 3;
                const std::uint32_t got = static_cast<std::uint32_t>(image->bytes[at]) << 16 |
                                          static_cast<std::uint32_t>(image->bytes[at + 1]) << 8 | image->bytes[at + 2];
                // The page colour is mapped by the case's own rule, not by anything the command
                // used, and compared as 0xRRGGBB.
                const std::uint32_t want = c.colour(page[static_cast<std::size_t>(y) * width + x]);
                if (got != want && differing++ == 0) {
                    ADD_FAILURE() << "first difference at (" << x << ", " << y << "): " << std::hex << got
                                  << " instead of " << want;
                }
            }
        }
        EXPECT_EQ(differing, 0);
        // Removed so the next case's page size and render come from its own PDF.
        fs::remove("page.pdf");
    }
}

TEST_F(CommandRunTest, APictureThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    const CommandRun unwritable = run(printWith({"--format", "pdf", "-o", "no/such/folder/page.pdf"}));
    EXPECT_EQ(unwritable.status, 1);
    // A picture that cannot be written exits with status 1. The message ends with the system's
    // reason in parentheses.
    EXPECT_EQ(unwritable.err, "tagsmith: the page was not made: cannot write no/such/folder/page.pdf "
                              "(No such file or directory)\n");

    // A write that fails as on a full disk leaves the old picture as it was.
    writeText("plate.png", "an old picture");
    CommandRun tooLarge;
    {
        // The size limit covers only the run. It is lifted before the checks below read and list
        // the directory.
        const ScopedFileSizeLimit limit(100);
        tooLarge = run(printWith({"--format", "png", "-o", "plate.png"}));
    }
    EXPECT_EQ(tooLarge.status, 1);
    // The write stops at the size limit and fails as "File too large". The message for a PNG
    // speaks of the picture, where the PDF message above speaks of the page.
    EXPECT_EQ(tooLarge.err, "tagsmith: the picture was not made: cannot write plate.png (File too large)\n");
    // The old plate.png is left untouched, and the listing shows that no other file was left
    // beside it.
    EXPECT_EQ(readText("plate.png"), "an old picture");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(".")) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"plate.png"});
}

}  // namespace
