/*
 * Turns the program's arguments into a Command and runs the commands that need no window.
 * ParseCommandLine sends window options to parseWindow and print's options to parsePrint.
 * parsePrint checks the texts through fieldText against the main screen's field rules, and checks
 * printer names, modes and states; anything wrong becomes a Refused command with one message.
 * RunCommand prints help, the version or the printer list, reports a refusal, or hands the
 * PrintRequest to print. print loads printer.cfg into the shared printerConfig, makes a headless
 * machine current, and either runs the print job into a port or -o route, or makes a PNG or PDF
 * through makePicture and writePicture.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "plate/screen_plate.h"
#include "plate/state_table.h"
#include "platform/base/codepage437.h"
#include "platform/base/replacement_file.h"
#include "platform/base/video.h"
#include "platform/host/scripted_host.h"
#include "platform/pc/pc.h"
#include "platform/ports/ports.h"
#include "pressroom/press_choices.h"
#include "pressroom/press_labels.h"
#include "print/print_job.h"
#include "print/printed_look.h"
#include "print/printer_exchange.h"
#include "settings/printer_config.h"
#include "shell/export_module.h"
#include "shell/main_screen.h"

#ifndef TAGSMITH_VERSION
#error "the build names the version (TAGSMITH_VERSION)"
#endif

namespace {

// Written to out by RunCommand for --help, so its wording must follow the checks made below
// (option names, lengths, exit statuses).
constexpr const char* USAGE =
    "Usage: tagsmith [--fill]        design and print a plate in the window\n"
    "       tagsmith --desktop [--fill]\n"
    "                                the same, working in $XDG_DATA_HOME/tagsmith\n"
    "                                (~/.local/share/tagsmith), made on first start\n"
    "       tagsmith --help | --version\n"
    "       tagsmith print [--state XX] [--licence TEXT] [--year TEXT] [--month TEXT]\n"
    "                      [--top TEXT] [--bottom TEXT]\n"
    "                      [--printer lj2|dj500|dj500c|pj|ps|ep9|ep24|pcx] [--mode N]\n"
    "                      [--portrait|--landscape] [--format png|pdf] [-o FILE|-]\n"
    "       tagsmith print --list\n"
    "\n"
    "The window reads and writes its files (printer.cfg, ports.cfg, myfile.pcx, the\n"
    "port files) in the current directory, or with --desktop in the desktop folder.\n"
    "In the window, F11 or Alt+Enter toggles full screen, and F12 switches between\n"
    "whole-factor scaling (every pixel the same size) and filling the window\n"
    "(smoothed to any size); --fill starts with the second.\n"
    "\n"
    "print makes the page the PRINT button makes, without the window. Choices left\n"
    "out come from printer.cfg in the current directory (never written), or the\n"
    "defaults. Texts follow the main screen's fields: State 2 characters, Licence 10,\n"
    "Year 4, Month 3 (these four in capitals), Top and Bottom frame 20 each.\n"
    "--mode N is the mode's place in the printer's list, from 0 (see --list).\n"
    "Without -o the data goes where PRINT sends it: the chosen port (ports.cfg),\n"
    "or myfile.pcx for pcx. -o - writes to standard output.\n"
    "--format png makes the plate as the main screen shows it, as a PNG picture\n"
    "(myfile.png without -o; it takes no printer, mode or orientation). --format pdf\n"
    "makes the printer's page as it would print, at the printer's resolution and\n"
    "orientation, as a one-page PDF (myfile.pdf without -o).\n"
    "\n"
    "Exit status: 0 printed, 1 the page was not printed, 2 bad arguments.\n";

// The command line's names for the printers, by printer index.
constexpr std::array<std::string_view, PRINTER_COUNT> PRINTER_NAMES = {
    "lj2", "dj500", "dj500c", "pj", "ps", "ep9", "ep24", "pcx",
};

// Ties one print option to the plate text it fills, the label used in its error messages and the
// field rule that limits its length and case.
struct TextOption {
    std::string_view name;
    // Index into PrintRequest::texts, through a cast to std::size_t.
    PlateText text;
    const char* label;  // as the main screen labels the field
    // Only upperCase and chars are read here: the first capitalises a to z, the second caps the
    // length in code page 437 bytes.
    PlateFieldRule rule;
};

// The main screen's fields, in its focus order, with its own rules.
constexpr std::array<TextOption, PLATE_TEXT_COUNT> TEXT_OPTIONS = {{
    {"--state", PlateText::State, "State", PLATE_FIELD_RULES[0]},
    {"--licence", PlateText::Licence, "Licence", PLATE_FIELD_RULES[1]},
    {"--year", PlateText::Year, "Year", PLATE_FIELD_RULES[2]},
    {"--month", PlateText::Month, "Month", PLATE_FIELD_RULES[3]},
    {"--top", PlateText::TopFrame, "Top Frame", PLATE_FIELD_RULES[4]},
    {"--bottom", PlateText::BottomFrame, "Bottom Frame", PLATE_FIELD_RULES[5]},
}};

// The text as the field would hold it after typing it, or an error.
std::optional<std::string> fieldText(const TextOption& option, std::string_view typed, std::string& error)
{
    // Built one byte per character, so its size is the character count the field's capacity is
    // compared with.
    std::string text;
    for (std::size_t at = 0; at < typed.size();) {
        // Advances at past one UTF-8 sequence; a malformed sequence gives no character and is
        // refused as untypeable, like a character outside code page 437.
        const std::optional<char32_t> character = pc::nextUtf8CodePoint(typed, at);
        const std::optional<std::uint8_t> code = character ? pc::cp437FromUnicode(*character) : std::nullopt;
        if (!code) {
            error = std::string(option.label) + " \"" + std::string(typed) +
                    "\" holds a character that cannot be typed on the plate";
            return std::nullopt;
        }
        // Code page 437 gives plain ASCII letters their ASCII codes, so the a to z test below sees
        // the same letters the user typed.
        char c = static_cast<char>(*code);
        // Only a to z, as the field turns them; accented letters stay as typed.
        if (option.rule.upperCase && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        text += c;
    }
    // Checked after conversion, so a multi-byte UTF-8 character still counts as one: a 3-character
    // field takes "é12", since é is one code page 437 byte.
    const auto capacity = static_cast<std::size_t>(option.rule.chars);
    if (text.size() > capacity) {
        error = std::string(option.label) + " \"" + std::string(typed) + "\" is longer than its " +
                std::to_string(capacity) + " characters";
        return std::nullopt;
    }
    return text;
}

// Accepts only a whole decimal int filling the text: "3x", " 3", "+3", "" and values past int's
// range all give nullopt, while "-1" parses and is refused later by modeOffered.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit without failing, so the end pointer check is what
    // rejects trailing characters.
    if (problem != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Modes are numbered from 0 in the printer's list, so a printer with 3 modes offers 0, 1 and 2.
bool modeOffered(int printer, int mode)
{
    return mode >= 0 && mode < MODE_COUNT[printer];
}

// For a printer with 3 modes asked for mode 5 this reads "has no mode 5 (its modes are 0 to 2)"; a
// printer with no modes gets the shorter message, since "0 to -1" would mean nothing.
std::string modeRefusal(int printer, int mode)
{
    const int count = MODE_COUNT[printer];
    if (count == 0) {
        return std::string("printer ") + std::string(PRINTER_NAMES[static_cast<std::size_t>(printer)]) +
               " has no modes";
    }
    return "printer " + std::string(PRINTER_NAMES[static_cast<std::size_t>(printer)]) + " has no mode " +
           std::to_string(mode) + " (its modes are 0 to " + std::to_string(count - 1) + ")";
}

// Every parse failure goes through here so the error holds just the problem; RunCommand adds the
// "tagsmith: " prefix.
Command refuse(std::string error)
{
    Command command;
    command.kind = CommandKind::Refused;
    command.error = std::move(error);
    return command;
}

// Takes the arguments after "print", each option followed by its value, in any order; a repeated
// option keeps its last value. The value is taken even if it starts with "--", so "--top --bottom"
// makes "--bottom" the top text.
Command parsePrint(std::span<const std::string_view> arguments)
{
    Command command;
    command.kind = CommandKind::Print;
    PrintRequest& request = command.print;
    // --list is only decided after the loop, so it is refused alongside any other option whatever
    // their order.
    bool list = false;
    // Set by every option that takes a value and by orientation; --list may come only with itself.
    bool printChoiceGiven = false;
    bool printerChoiceGiven = false;  // a choice a PNG of the screen's plate has no use for
    std::optional<int> mode;
    std::string_view typedState;  // for the message: the field holds code page 437
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        if (option == "--list") {
            list = true;
            continue;
        }
        if (option == "--portrait" || option == "--landscape") {
            request.landscape = option == "--landscape";
            printChoiceGiven = true;
            printerChoiceGiven = true;
            continue;
        }
        const TextOption* text = nullptr;
        // Option names are distinct, so at most one candidate matches.
        for (const TextOption& candidate : TEXT_OPTIONS) {
            if (option == candidate.name) {
                text = &candidate;
            }
        }
        const bool takesValue = text != nullptr || option == "--printer" || option == "--mode" ||
                                option == "--format" || option == "-o";
        if (!takesValue) {
            return refuse("unknown option \"" + std::string(option) + "\" for print (see tagsmith --help)");
        }
        if (i + 1 >= arguments.size()) {
            return refuse(std::string(option) + " needs a value");
        }
        // The pre-increment skips the value so the loop's ++i lands on the next option.
        const std::string_view value = arguments[++i];
        printChoiceGiven = true;
        if (text != nullptr) {
            std::string error;
            std::optional<std::string> held = fieldText(*text, value, error);
            if (!held) {
                return refuse(error);
            }
            request.texts[static_cast<std::size_t>(text->text)] = std::move(*held);
            if (text->text == PlateText::State) {
                // The raw argument is kept because the held text is capitalised code page 437, and
                // the refusal should echo what was typed.
                typedState = value;
            }
        } else if (option == "--printer") {
            std::optional<int> printer;
            for (std::size_t p = 0; p < PRINTER_NAMES.size(); ++p) {
                if (value == PRINTER_NAMES[p]) {
                    printer = static_cast<int>(p);
                }
            }
            if (!printer) {
                return refuse("unknown printer \"" + std::string(value) +
                              "\" (lj2, dj500, dj500c, pj, ps, ep9, ep24 or pcx)");
            }
            request.printer = printer;
            // --format does not set this, so "--format png --format pdf --printer lj2" is
            // accepted: the last format wins and only PNG refuses printer choices.
            printerChoiceGiven = true;
        } else if (option == "--format") {
            if (value != "png" && value != "pdf") {
                return refuse("unknown format \"" + std::string(value) + "\" (png or pdf)");
            }
            // With no --format the request keeps PrintFormat::Printer and sends the printer's
            // data.
            request.format = value == "png" ? PrintFormat::Png : PrintFormat::Pdf;
        } else if (option == "--mode") {
            printerChoiceGiven = true;
            mode = wholeNumber(value);
            if (!mode) {
                return refuse("mode \"" + std::string(value) + "\" is not a number (see tagsmith print --list)");
            }
        } else {
            if (value.empty()) {
                return refuse("-o needs a file name, or - for standard output");
            }
            request.output = std::string(value);
        }
    }
    // After the loop, so an unknown option or a missing value is reported before the --list clash.
    if (list) {
        if (printChoiceGiven) {
            return refuse("--list takes no other option");
        }
        command.kind = CommandKind::List;
        return command;
    }
    if (request.format == PrintFormat::Png && printerChoiceGiven) {
        return refuse("--format png is the screen's plate: it takes no --printer, --mode or orientation");
    }
    // A mode can be checked here only when --printer names the printer; otherwise print() checks
    // it once printer.cfg has supplied one.
    if (mode && request.printer && !modeOffered(*request.printer, *mode)) {
        return refuse(modeRefusal(*request.printer, *mode));
    }
    request.mode = mode;
    const std::string& state = request.text(PlateText::State);
    // An empty State is allowed (a plate of no state); a non-empty one must be found by FindState,
    // which returns a negative index for no match.
    if (!state.empty() && FindState(state.c_str()) < 0) {
        return refuse("State \"" + std::string(typedState) + "\" names no state");
    }
    return command;
}

// The window's options, in either order, each at most once.
Command parseWindow(std::span<const std::string_view> arguments)
{
    // kind stays Window by default; a refusal replaces the whole command.
    Command command;
    for (const std::string_view option : arguments) {
        // A second --desktop or a second --fill fails these tests and falls to the refusal, which
        // names the first argument as the one taking no others.
        if (option == "--desktop" && !command.desktop) {
            command.desktop = true;
        } else if (option == "--fill" && command.scaling == host::Scaling::Whole) {
            command.scaling = host::Scaling::Fill;
        } else {
            return refuse(std::string(arguments.front()) + " takes no other argument but --desktop or --fill");
        }
    }
    return command;
}

// Where -o sends the page. Standard output is written in place; so is
// anything that is not an ordinary file (a device, a FIFO); an ordinary file
// is replaced whole or not at all.
ports::Route outputRoute(const std::string& output)
{
    // Descriptor routes write to STDOUT_FILENO in place; path here is only the name used in
    // messages.
    ports::Route route;
    if (output == "-" || output == "/dev/stdout") {
        route.kind = ports::Route::Kind::Descriptor;
        route.descriptor = STDOUT_FILENO;
        route.path = "standard output";
        return route;
    }
    struct stat status {};
    // stat follows links, so a link to a device is a Device; a path that does not exist yet, or
    // cannot be stat'ed, is treated as an ordinary file to be replaced whole.
    const bool special = ::stat(output.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
    route.kind = special ? ports::Route::Kind::Device : ports::Route::Kind::File;
    route.path = output;
    return route;
}

std::string notPrintedReason(const PageReport& report, const std::string& destination)
{
    // Checked first: a driver that never opened leaves the page result with nothing to report.
    if (report.driverStatus < 0) {
        return "the printer driver would not open (graphics error " + std::to_string(report.driverStatus) + ")";
    }
    const ports::PageResult& page = report.page;
    // An aborted page is not a write failure, so its sink error is not consulted.
    if (page.outcome == ports::PageOutcome::Aborted) {
        return "printing was stopped";
    }
    switch (page.error) {
    case ports::SinkError::DiskFull: return "no room left on the disk for " + destination;
    case ports::SinkError::CommandFailed: return "the print command " + destination + " failed";
    case ports::SinkError::NotResponding: return destination + " is not responding";
    // These and any error without its own wording share the generic message after the switch.
    case ports::SinkError::OpenFailed:
    case ports::SinkError::WriteFailed:
    case ports::SinkError::None: break;
    }
    return "cannot write " + destination;
}

void listPrinters(std::FILE* out)
{
    for (int printer = 0; printer < PRINTER_COUNT; ++printer) {
        // %-7s pads the short name to 7 columns so the labels line up; the names are string
        // literals, so data() is null-terminated.
        std::fprintf(out, "%-7s %s\n", PRINTER_NAMES[static_cast<std::size_t>(printer)].data(),
                     PRINTER_LABELS[static_cast<std::size_t>(printer)]);
        // A printer with no modes prints only its own line.
        for (int mode = 0; mode < MODE_COUNT[printer]; ++mode) {
            std::fprintf(out, "          --mode %d  %s\n", mode,
                         MODE_LABELS[static_cast<std::size_t>(printer)][static_cast<std::size_t>(mode)]);
        }
    }
}

// The picture's bytes where -o says (or the default name in the current
// directory): standard output as they come, a device or FIFO in place, an
// ordinary file whole or not at all. Answers 0, or the errno of the failure.
int writePicture(const std::vector<std::uint8_t>& bytes, const std::string& output, std::FILE* out)
{
    // "-" writes through out, the stream RunCommand was given, and flushes so a failed flush also
    // counts as failure.
    if (output == "-") {
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
        // Falls back to EIO when the failing call left errno at 0, so a failure never reads as the
        // success value 0.
        return written ? 0 : (errno != 0 ? errno : EIO);
    }
    struct stat status {};
    // Devices and FIFOs cannot be replaced, so they are opened and written in place, as
    // outputRoute does for printer data.
    if (::stat(output.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        std::FILE* file = std::fopen(output.c_str(), "wb");
        if (file == nullptr) {
            return errno;
        }
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        const int closed = std::fclose(file);
        return written && closed == 0 ? 0 : (errno != 0 ? errno : EIO);
    }
    // Bytes go to a replacement that takes the file's place only on commit, so a failed write
    // leaves any old file as it was.
    ReplacementFile file(output);
    if (file.write(bytes.data(), bytes.size()) && file.commit()) {
        return 0;
    }
    return file.error() != 0 ? file.error() : EIO;
}

// The colour numbers of the plate's band of the screen, cut from a
// 640 x 480 picture.
std::vector<std::uint8_t> plateBand(const KeptPage& page)
{
    // The band runs from top to bottom and left to right inclusive, so a left of 10 and a right of
    // 19 copy 10 pixels from each row.
    const PlateArea area = ScreenPlateArea();
    const auto width = static_cast<std::size_t>(page.widthPx);
    std::vector<std::uint8_t> band;
    for (int y = area.top; y <= area.bottom; ++y) {
        // Pixels are one colour number per byte, row after row, widthPx to a row.
        const auto row = page.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width);
        band.insert(band.end(), row + area.left, row + area.right + 1);
    }
    // Row-major, (right - left + 1) wide and (bottom - top + 1) high, the size makePicture gives
    // it.
    return band;
}

// print --format: the plate as a PNG of the screen's plate, or the
// printer's page as a PDF, made from the very raster the driver would be
// handed.
int makePicture(const PrintRequest& request, int printer, int mode, std::FILE* out, std::FILE* err)
{
    const bool png = request.format == PrintFormat::Png;
    // The default names are in the current directory.
    const std::string output = request.output.value_or(png ? "myfile.png" : "myfile.pdf");
    // Used only in messages, where "-" alone would be unclear.
    const std::string destination = output == "-" ? std::string("standard output") : output;
    const auto fail = [&](const std::string& reason) {
        std::fprintf(err, "tagsmith: the %s was not made: %s\n", png ? "picture" : "page", reason.c_str());
        return EXIT_PRINT_FAILED;
    };
    PrintTarget target;
    // PNG ignores the chosen printer: it always renders through the PCX driver's mode 0, whose
    // raster is the screen's 640 x 480 picture that plateBand cuts from.
    if (png) {
        // The screen's plate: the picture target draws it as the main screen does.
        InstallPrinterDriver(PRINTER_PCX);
        target = {PRINTER_PCX, 0, GraphModeCode(PRINTER_PCX, 0, false, -1)};
    } else {
        // Uses the printer and mode print() stored through StorePressChoices.
        target = ChoosePrintTarget();
    }
    // Texts are passed as C strings pointing into request, which outlives the call.
    const auto text = [&](PlateText which) { return request.text(which).c_str(); };
    const KeptPage page =
        KeepPlatePage(target, text(PlateText::State), text(PlateText::Licence), text(PlateText::Year),
                      text(PlateText::Month), text(PlateText::TopFrame), text(PlateText::BottomFrame));
    // The picture's settings file has been read; a script's folder is not
    // left holding it.
    ClearSettings();
    // An empty raster is reported as a driver that would not open, with whatever status the page
    // holds.
    if (page.driverStatus < 0 || page.pixels.empty()) {
        return fail("the printer driver would not open (graphics error " + std::to_string(page.driverStatus) + ")");
    }

    std::array<std::uint32_t, 256> rgb{};
    std::vector<std::uint8_t> band;
    // Starts as the whole page, which is what the PDF branch encodes; the PNG branch replaces it
    // with the plate band.
    IndexedPicture picture{page.pixels.data(), page.widthPx, page.heightPx, rgb};
    PrintResolution resolution;
    if (png) {
        for (std::size_t c = 0; c < rgb.size(); ++c) {
            // Only the low four bits pick the colour, so index 17 shows as colour 1 and all 256
            // entries map onto the 16 VGA colours.
            rgb[c] = VGA_PALETTE[c & 0x0F];
        }
        band = plateBand(page);
        const PlateArea area = ScreenPlateArea();
        picture = {band.data(), area.right - area.left + 1, area.bottom - area.top + 1, rgb};
    } else {
        rgb = PrintedRgb(PrintedColoursOf(printer, mode));
        // PNG leaves resolution default-constructed; the PDF takes its page size from the raster
        // at the printer's dots per inch.
        resolution = PrintedResolution(printer, mode);
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!EncodePicture(picture, png ? PictureFormat::Png : PictureFormat::Pdf, resolution.xDpi, resolution.yDpi,
                       bytes, &error)) {
        return fail(error);
    }
    const int written = writePicture(bytes, output, out);
    // A full disk gets the same wording the printer path uses for it; other errors carry
    // strerror's text.
    if (written == ENOSPC) {
        return fail("no room left on the disk for " + destination);
    }
    if (written != 0) {
        return fail("cannot write " + destination + " (" + std::strerror(written) + ")");
    }
    return EXIT_PRINTED;
}

// Shares printerConfig with the rest of the program; it is reset and reloaded on each call, so a
// second run starts from printer.cfg again.
int print(const PrintRequest& request, std::FILE* out, std::FILE* err)
{
    const auto fail = [&](int status, const std::string& message) {
        std::fprintf(err, "tagsmith: %s\n", message.c_str());
        return status;
    };
    // The settings as PRINT finds them at the start of a run; none is ever saved.
    printerConfig = PrinterConfig{};
    (void)LoadPrinterConfig(printerConfig);
    // Driver numbers belong to one run: none is installed in this one.
    for (std::int16_t& number : printerConfig.driverNumber) {
        // Zeroed so the print job installs its own driver rather than trusting numbers recorded by
        // another run.
        number = 0;
    }
    const int printer = request.printer.value_or(printerConfig.ChosenPrinter());
    // PCX with no --mode takes mode 0 rather than the mode recorded for it.
    const int mode = request.mode.value_or(printer == PRINTER_PCX ? 0 : printerConfig.ChosenMode(printer));
    // Reached for a parsed command only when the printer came from printer.cfg, since a named
    // printer's mode was checked in parsePrint; the appended note says so.
    if (request.mode && !modeOffered(printer, mode)) {
        return fail(EXIT_BAD_ARGUMENTS, modeRefusal(printer, mode) + " (the printer comes from printer.cfg)");
    }
    // An orientation left out keeps printer.cfg's value.
    if (request.landscape) {
        printerConfig.landscape = *request.landscape ? 1 : 0;
    }
    // The print colours are worked out as leaving the press room would for
    // this printer and mode, for the state on this plate (or, for a plate of
    // no state, the last state printer.cfg recorded, as PRINT at the start
    // of a run would).
    const std::string& state = request.text(PlateText::State);
    if (!state.empty()) {
        // parsePrint refused unknown states, so for a parsed command this index is not negative.
        printerConfig.stateIndex = FindState(state.c_str());
    }
    // Must come after printer, mode and state are settled, and before any page is made, since
    // ChoosePrintTarget reads the choices stored here.
    StorePressChoices(printer, mode);

    // A machine with no window, no sound and no pointer; nothing waits for a
    // key, and printing never looks for Esc there.
    host::ScriptedHost headless;
    headless.setHasPointer(false);
    pc::Machine machine(headless);
    // Makes the machine current until print returns, which is why no other machine may be current
    // when RunCommand runs.
    pc::ScopedMachine useMachine(machine);

    if (request.format != PrintFormat::Printer) {
        // After the machine is made, so the picture is rendered on the same headless machine.
        return makePicture(request, printer, mode, out, err);
    }

    std::optional<ports::ScopedDestination> destination;
    std::string destinationName;
    if (request.output) {
        const ports::Route route = outputRoute(*request.output);
        destinationName = route.kind == ports::Route::Kind::Descriptor ? route.path : *request.output;
        // The destination stays in force until print returns, covering PrintPlatePage; without -o
        // the job's own port or myfile.pcx is used.
        destination.emplace(route);
    }
    const PrintTarget target = ChoosePrintTarget();
    const auto text = [&](PlateText which) { return request.text(which).c_str(); };
    const PageReport report =
        PrintPlatePage(target, text(PlateText::State), text(PlateText::Licence), text(PlateText::Year),
                       text(PlateText::Month), text(PlateText::TopFrame), text(PlateText::BottomFrame));
    // The settings are cleared only for PCX, the target that reads the picture's settings file.
    if (target.printer == PRINTER_PCX) {
        // The picture's settings file has been read; a script's folder is
        // not left holding it.
        ClearSettings();
    }
    if (!report.printed()) {
        if (destinationName.empty()) {
            // Without -o the page result names where it tried to send the data.
            destinationName = report.page.destination;
        }
        return fail(EXIT_PRINT_FAILED, "the page was not printed: " + notPrintedReason(report, destinationName));
    }
    return EXIT_PRINTED;
}

}  // namespace

const char* ProgramVersion()
{
    return TAGSMITH_VERSION;
}

Command ParseCommandLine(std::span<const std::string_view> arguments)
{
    if (arguments.empty()) {
        // A default Command is the Window kind, so no arguments opens the window.
        return {};
    }
    const std::string_view first = arguments.front();
    if (arguments.size() == 1 && (first == "--help" || first == "-h")) {
        // kind, print and error are set; desktop and scaling keep their defaults.
        return {CommandKind::Help, {}, {}};
    }
    if (arguments.size() == 1 && first == "--version") {
        return {CommandKind::Version, {}, {}};
    }
    // Either window option may come first; parseWindow accepts the pair in either order.
    if (first == "--desktop" || first == "--fill") {
        return parseWindow(arguments);
    }
    if (first == "print") {
        // "print" itself is dropped, so parsePrint sees only options and values.
        return parsePrint(arguments.subspan(1));
    }
    // These words were accepted alone above, so reaching here means other arguments came with
    // them.
    if (first == "--help" || first == "-h" || first == "--version") {
        return refuse(std::string(first) + " takes no other argument");
    }
    return refuse("unknown command or option \"" + std::string(first) + "\" (see tagsmith --help)");
}

int RunCommand(const Command& command, std::FILE* out, std::FILE* err)
{
    switch (command.kind) {
    case CommandKind::Help:
        std::fputs(USAGE, out);
        // A failed flush (a closed or full output) exits 1, since the text did not get out.
        return std::fflush(out) == 0 ? EXIT_PRINTED : EXIT_PRINT_FAILED;
    case CommandKind::Version:
        std::fprintf(out, "tagsmith %s\n", ProgramVersion());
        return std::fflush(out) == 0 ? EXIT_PRINTED : EXIT_PRINT_FAILED;
    case CommandKind::List:
        listPrinters(out);
        return std::fflush(out) == 0 ? EXIT_PRINTED : EXIT_PRINT_FAILED;
    case CommandKind::Print:
        return print(command.print, out, err);
    case CommandKind::Refused:
        std::fprintf(err, "tagsmith: %s\n", command.error.c_str());
        return EXIT_BAD_ARGUMENTS;
    case CommandKind::Window:
        // Window is run by the caller, not here; reaching the line below means a Window command
        // was passed in.
        break;
    }
    std::fprintf(err, "tagsmith: internal error: the window is not a command\n");
    return EXIT_BAD_ARGUMENTS;
}
