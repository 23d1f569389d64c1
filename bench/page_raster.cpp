// page_raster: the page raster that `tagsmith print` prints, written out as a
// PostScript image, so that another program (Ghostscript, for the comparison
// in compare_ghostscript.py) can print the very same pixels.
//
//   page_raster PAGE.ps [--pnm PAGE.pnm] print [the options of tagsmith print, without -o]
//
// The print options go through the program's own command line and print job
// (ParseCommandLine, RunCommand), exactly as `tagsmith print` runs them; only
// the printer drivers in the catalogue are replaced by ones that open as the
// real driver opens (the same page format) and keep the finished raster
// instead of encoding it. Nothing is sent to a port or written to a picture.
//
// PAGE.ps is the sheet as the printer's head or raster sees it: a landscape
// page is turned a quarter to the left onto a portrait sheet, as the drivers
// turn it. Its page size is that sheet at the mode's resolution, and every
// pixel is the colour the printer would print for it: black and white
// (1 bit) for the two-colour pages, 16 greys for the PostScript grayscale
// mode, and an indexed RGB image for the colour pages and the picture. The
// image data is binary and uncompressed, the cheapest form for an
// interpreter to read.
//
// --pnm writes the same pixels as a PGM (1-bit and grey pages) or PPM
// (colour) picture, for checking what an interpreter makes of PAGE.ps.
//
// Standard output gets one line describing the sheet:
//   width=W height=H xdpi=X ydpi=Y
// Exit status: 0 written, 1 the page or a file could not be made, 2 bad
// arguments.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/graph_mode.h"
#include "platform/base/video.h"
#include "platform/graphics/graphics.h"
#include "platform/printers/printer_driver.h"
#include "platform/printers/printer_drivers.h"
#include "print/printed_look.h"
#include "settings/printer_config.h"
#include "shell/command_line.h"

namespace {

constexpr int EXIT_WRITTEN = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE =
    "Usage: page_raster PAGE.ps [--pnm PAGE.pnm] print [tagsmith print options, without -o]\n";

// ---------------------------------------------------------------------------
// The capture

struct CapturedPage {
    bool opened = false;
    bool printed = false;
    int printer = 0;
    int modeCode = 0;
    int widthPx = 0;
    int heightPx = 0;
    std::vector<std::uint8_t> pixels;
};

// Filled by the one page the print job closes.
CapturedPage captured;

// Opens as the real driver does, so the page is drawn on the same format
// (size, colour mask, paper colour); keeps the finished page.
class CapturingDriver final : public PrinterDriver {
public:
    CapturingDriver(int printer, std::unique_ptr<PrinterDriver> real) : printer_(printer), real_(std::move(real)) {}

    int open(int modeCode, PageFormat& format) override
    {
        const int status = real_->open(modeCode, format);
        if (status == PAGE_OPENED) {
            captured.opened = true;
            captured.printer = printer_;
            captured.modeCode = modeCode;
        }
        return status;
    }

    ports::PageResult printPage(const PageRaster& page) override
    {
        captured.printed = true;
        captured.widthPx = page.widthPx;
        captured.heightPx = page.heightPx;
        captured.pixels.assign(page.pixels, page.pixels + static_cast<std::size_t>(page.widthPx) *
                                                              static_cast<std::size_t>(page.heightPx));
        return {ports::PageOutcome::Printed, ports::SinkError::None, "the page raster"};
    }

private:
    int printer_;
    std::unique_ptr<PrinterDriver> real_;
};

struct DriverEntry {
    const char* name;  // as the print job installs it
    PrinterDriverFactory real;
};

// By printer index (settings/printer_config.h).
constexpr std::array<DriverEntry, PRINTER_COUNT> DRIVERS = {{
    {"HPLJ2", &makeLaserJet2Driver},
    {"DJ500B", &makeDeskJet500Driver},
    {"DJ500C", &makeDeskJet500ColorDriver},
    {"HPPJ", &makePaintJetDriver},
    {"PSBGI", &makePostScriptDriver},
    {"EP9PIN", &makeEpson9PinDriver},
    {"EP24PIN", &makeEpson24PinDriver},
    {"BITMAP", &makeBitmapDriver},
}};

template <int PRINTER>
std::unique_ptr<PrinterDriver> makeCapturingDriver()
{
    return std::make_unique<CapturingDriver>(PRINTER, DRIVERS[PRINTER].real());
}

template <int... PRINTERS>
void addCapturingDrivers(std::integer_sequence<int, PRINTERS...>)
{
    (addPrinterDriver(DRIVERS[PRINTERS].name, &makeCapturingDriver<PRINTERS>), ...);
}

// ---------------------------------------------------------------------------
// The sheet

// The page as the printer lays it on the paper, one sample per pixel.
struct Sheet {
    int widthPx = 0;
    int heightPx = 0;
    std::vector<std::uint8_t> samples;
};

Sheet sheetOf(const CapturedPage& page, const PrintedColours& colours)
{
    const bool landscape = page.printer != PRINTER_PCX && graph_mode::isLandscape(page.modeCode);
    Sheet sheet;
    sheet.widthPx = landscape ? page.heightPx : page.widthPx;
    sheet.heightPx = landscape ? page.widthPx : page.heightPx;
    sheet.samples.resize(page.pixels.size());
    const auto stride = static_cast<std::size_t>(page.widthPx);
    for (int y = 0; y < sheet.heightPx; ++y) {
        for (int x = 0; x < sheet.widthPx; ++x) {
            // Turned a quarter to the left: sheet (x, y) is page (width - 1 - y, x).
            const std::size_t from =
                landscape ? static_cast<std::size_t>(x) * stride + (stride - 1 - static_cast<std::size_t>(y))
                          : static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x);
            sheet.samples[static_cast<std::size_t>(y) * static_cast<std::size_t>(sheet.widthPx) +
                          static_cast<std::size_t>(x)] = colours.sample[page.pixels[from]];
        }
    }
    return sheet;
}

// Rows packed high bits first, each row from a fresh byte.
std::vector<std::uint8_t> packedRows(const Sheet& sheet, int bitsPerSample)
{
    const std::size_t rowBytes =
        (static_cast<std::size_t>(sheet.widthPx) * static_cast<std::size_t>(bitsPerSample) + 7) / 8;
    std::vector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(sheet.heightPx), 0);
    const int perByte = 8 / bitsPerSample;
    for (int y = 0; y < sheet.heightPx; ++y) {
        std::uint8_t* row = packed.data() + rowBytes * static_cast<std::size_t>(y);
        const std::uint8_t* samples =
            sheet.samples.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(sheet.widthPx);
        for (int x = 0; x < sheet.widthPx; ++x) {
            const int shift = 8 - bitsPerSample * (x % perByte + 1);
            row[x / perByte] |= static_cast<std::uint8_t>(samples[x] << shift);
        }
    }
    return packed;
}

std::string points(int pixels, int dpi)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", pixels * 72.0 / dpi);
    return text;
}

std::string hexPalette(const std::array<std::uint32_t, 16>& rgb)
{
    std::string text = "<";
    char digits[8];
    for (const std::uint32_t colour : rgb) {
        std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(colour));
        text += digits;
    }
    return text + ">";
}

[[nodiscard]] bool writePostScript(const std::string& path, const Sheet& sheet, const PrintedColours& colours,
                                   PrintResolution resolution)
{
    const int bitsPerSample = colours.samples == InkSamples::Mono ? 1 : 4;
    const std::string w = std::to_string(sheet.widthPx);
    const std::string h = std::to_string(sheet.heightPx);
    const std::string widthPt = points(sheet.widthPx, resolution.xDpi);
    const std::string heightPt = points(sheet.heightPx, resolution.yDpi);
    const int boxWidthPt = (sheet.widthPx * 72 + resolution.xDpi - 1) / resolution.xDpi;
    const int boxHeightPt = (sheet.heightPx * 72 + resolution.yDpi - 1) / resolution.yDpi;

    std::string text;
    text += "%!PS-Adobe-3.0\n";
    text += "%%Creator: (Tagsmith page_raster)\n";
    text += "%%LanguageLevel: 2\n";
    text += "%%Pages: 1\n";
    text += "%%BoundingBox: 0 0 " + std::to_string(boxWidthPt) + ' ' + std::to_string(boxHeightPt) + '\n';
    text += "%%HiResBoundingBox: 0 0 " + widthPt + ' ' + heightPt + '\n';
    text += "%%EndComments\n";
    text += "%%Page: 1 1\n";
    text += "<< /PageSize [" + widthPt + ' ' + heightPt + "] >> setpagedevice\n";
    text += widthPt + ' ' + heightPt + " scale\n";
    if (colours.samples == InkSamples::Palette) {
        text += "[/Indexed /DeviceRGB 15 " + hexPalette(colours.rgb) + "] setcolorspace\n";
    } else {
        text += "/DeviceGray setcolorspace\n";
    }
    const std::string decode = colours.samples == InkSamples::Palette ? "[0 15]" : "[0 1]";
    text += "<< /ImageType 1 /Width " + w + " /Height " + h + " /BitsPerComponent " + std::to_string(bitsPerSample) +
            " /Decode " + decode + " /ImageMatrix [" + w + " 0 0 -" + h + " 0 " + h +
            "] /DataSource currentfile >> image\n";

    const std::vector<std::uint8_t> data = packedRows(sheet, bitsPerSample);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    const std::string end = "\nshowpage\n%%Trailer\n%%EOF\n";
    file.write(end.data(), static_cast<std::streamsize>(end.size()));
    file.close();
    return !file.fail();
}

// PGM for the 1-bit and grey pages, PPM for the colour ones; 8 bits a sample.
[[nodiscard]] bool writePnm(const std::string& path, const Sheet& sheet, const PrintedColours& colours)
{
    const bool colour = colours.samples == InkSamples::Palette;
    std::vector<std::uint8_t> data;
    data.reserve(sheet.samples.size() * (colour ? 3 : 1));
    for (const std::uint8_t sample : sheet.samples) {
        if (colour) {
            const std::uint32_t rgb = colours.rgb[sample];
            data.push_back(static_cast<std::uint8_t>(rgb >> 16));
            data.push_back(static_cast<std::uint8_t>(rgb >> 8));
            data.push_back(static_cast<std::uint8_t>(rgb));
        } else {
            data.push_back(static_cast<std::uint8_t>(colours.samples == InkSamples::Mono ? sample * 255 : sample * 17));
        }
    }
    const std::string header = std::string(colour ? "P6\n" : "P5\n") + std::to_string(sheet.widthPx) + ' ' +
                               std::to_string(sheet.heightPx) + "\n255\n";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(header.data(), static_cast<std::streamsize>(header.size()));
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    file.close();
    return !file.fail();
}

int usage(const char* problem)
{
    std::fprintf(stderr, "page_raster: %s\n%s", problem, USAGE);
    return EXIT_USAGE;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (arguments.empty() || arguments.front() == "print") {
        return usage("the PostScript file comes first");
    }
    const std::string postScriptPath(arguments.front());
    std::optional<std::string> pnmPath;
    std::size_t printAt = 1;
    if (arguments.size() > 2 && arguments[1] == "--pnm") {
        pnmPath = std::string(arguments[2]);
        printAt = 3;
    }
    if (printAt >= arguments.size() || arguments[printAt] != "print") {
        return usage("the print options start with \"print\"");
    }
    const std::vector<std::string_view> printArguments(arguments.begin() + static_cast<std::ptrdiff_t>(printAt),
                                                       arguments.end());
    const Command command = ParseCommandLine(printArguments);
    if (command.kind == CommandKind::Refused) {
        std::fprintf(stderr, "page_raster: %s\n", command.error.c_str());
        return EXIT_USAGE;
    }
    if (command.kind != CommandKind::Print) {
        return usage("only print makes a page");
    }
    if (command.print.output) {
        return usage("-o has no place here: the page goes to the PostScript file");
    }

    // As the program starts: the display driver and the fonts it has built in.
    if (registerbgidriver(&EGAVGA_driver) < 0 || registerbgifont(&small_font) < 0 ||
        registerbgifont(&triplex_font) < 0) {
        std::fprintf(stderr, "page_raster: the built-in graphics driver or fonts would not register\n");
        return EXIT_FAILED;
    }
    addCapturingDrivers(std::make_integer_sequence<int, PRINTER_COUNT>());
    // The job's own messages (a page not printed) go to standard error.
    const int status = RunCommand(command, stdout, stderr);
    if (status != EXIT_PRINTED || !captured.printed) {
        std::fprintf(stderr, "page_raster: the print job made no page\n");
        return EXIT_FAILED;
    }

    const int mode = graph_mode::modeIndex(captured.modeCode);
    const PrintResolution resolution = PrintedResolution(captured.printer, mode);
    const PrintedColours colours = PrintedColoursOf(captured.printer, mode);
    const Sheet sheet = sheetOf(captured, colours);
    if (!writePostScript(postScriptPath, sheet, colours, resolution)) {
        std::fprintf(stderr, "page_raster: cannot write %s\n", postScriptPath.c_str());
        return EXIT_FAILED;
    }
    if (pnmPath && !writePnm(*pnmPath, sheet, colours)) {
        std::fprintf(stderr, "page_raster: cannot write %s\n", pnmPath->c_str());
        return EXIT_FAILED;
    }
    std::printf("width=%d height=%d xdpi=%d ydpi=%d\n", sheet.widthPx, sheet.heightPx, resolution.xDpi,
                resolution.yDpi);
    return EXIT_WRITTEN;
}
