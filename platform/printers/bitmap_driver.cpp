// "BITMAP": the picture-file target. The page is the 640 x 480, 16-colour
// screen; on closing it is written as a ZSoft PCX file (version 5, RLE) of
// the name, size and colour count the settings file gives.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/run_length.h"
#include "platform/ports/ports.h"
#include "platform/printers/printer_drivers.h"
#include "platform/printers/printer_settings.h"
#include "platform/printers/sheet_rows.h"
#include "platform/base/video.h"

namespace {

constexpr int PAGE_WIDTH_PX = 640;
constexpr int PAGE_HEIGHT_PX = 480;
constexpr int PCX_HEADER_BYTES = 128;
// Written into the header's resolution fields; readers treat them as a hint.
constexpr int PCX_RESOLUTION_DPI = 96;
constexpr int ROWS_BETWEEN_ESC_CHECKS = 16;
constexpr int RLE_MAX_RUN = 63;

// A name written in the current directory and nowhere else.
bool plainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void putWord(std::array<std::uint8_t, PCX_HEADER_BYTES>& header, int offset, int value)
{
    header[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value & 0xFF);
    header[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// One plane's line, run-length encoded on its own (runs never cross lines).
void encodeLine(const std::uint8_t* line, int count, std::vector<std::uint8_t>& out)
{
    int at = 0;
    while (at < count) {
        const std::uint8_t value = line[at];
        const int run =
            static_cast<int>(RepeatLength(line + at, static_cast<std::size_t>(std::min(count - at, RLE_MAX_RUN))));
        if (run > 1 || value >= 0xC0) {
            out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        }
        out.push_back(value);
        at += run;
    }
}

class BitmapDriver final : public PrinterDriver {
public:
    int open(int /*modeCode*/, PageFormat& format) override
    {
        format.widthPx = PAGE_WIDTH_PX;
        format.heightPx = PAGE_HEIGHT_PX;
        format.xasp = 10000;
        format.yasp = 10000;
        format.maxColor = 15;
        format.colorMask = 0x0F;
        return PAGE_OPENED;
    }

    ports::PageResult printPage(const PageRaster& page) override
    {
        const std::optional<PictureTarget> target = ReadPictureTarget();
        if (!target || !plainFileName(target->name) || target->width <= 0 || target->height <= 0 ||
            target->width > 0x7FFF || target->height > 0x7FFF ||
            (target->colors != 2 && target->colors != 16 && target->colors != 256)) {
            // Without a usable settings file there is no picture to write;
            // the program could not write the file, or something else did.
            return {ports::PageOutcome::Failed, ports::SinkError::OpenFailed, PRINTER_SETTINGS_FILE};
        }
        ports::Route route;
        route.kind = ports::Route::Kind::File;
        route.path = target->name;
        const std::unique_ptr<ports::OutputSink> sink = ports::openRoute(ports::destinationFor(std::move(route)));
        writePcx(page, *target, *sink);
        return sink->finish();
    }

private:
    static void writePcx(const PageRaster& page, const PictureTarget& target, ports::OutputSink& sink)
    {
        const int planes = target.colors == 16 ? 4 : 1;
        const int bitsPerPixel = target.colors == 256 ? 8 : 1;
        const int bytesPerLine = ((target.width * bitsPerPixel + 15) / 16) * 2;

        std::array<std::uint8_t, PCX_HEADER_BYTES> header{};
        header[0] = 0x0A;
        header[1] = 5;
        header[2] = 1;
        header[3] = static_cast<std::uint8_t>(bitsPerPixel);
        putWord(header, 8, target.width - 1);
        putWord(header, 10, target.height - 1);
        putWord(header, 12, PCX_RESOLUTION_DPI);
        putWord(header, 14, PCX_RESOLUTION_DPI);
        if (target.colors == 2) {
            // Black and white, for readers that take the header palette.
            for (int i = 3; i < 6; ++i) {
                header[16 + static_cast<std::size_t>(i)] = 0xFF;
            }
        } else {
            for (int i = 0; i < 16; ++i) {
                header[16 + 3 * i] = static_cast<std::uint8_t>(VGA_PALETTE[i] >> 16);
                header[17 + 3 * i] = static_cast<std::uint8_t>(VGA_PALETTE[i] >> 8);
                header[18 + 3 * i] = static_cast<std::uint8_t>(VGA_PALETTE[i]);
            }
        }
        header[65] = static_cast<std::uint8_t>(planes);
        putWord(header, 66, bytesPerLine);
        putWord(header, 68, 1);
        sink.write(header.data(), header.size());

        // The page row cropped, or padded with colour 0, to the asked width.
        std::vector<std::uint8_t> colours(static_cast<std::size_t>(target.width), 0);
        const int copied = std::min(target.width, page.widthPx);
        // One line a plane; the bytes past the pixels (a line is a whole
        // number of 16-bit words) stay 0.
        std::vector<std::vector<std::uint8_t>> lines(
            static_cast<std::size_t>(planes), std::vector<std::uint8_t>(static_cast<std::size_t>(bytesPerLine), 0));
        std::vector<std::uint8_t*> linePointers;
        for (auto& line : lines) {
            linePointers.push_back(line.data());
        }
        std::vector<std::uint8_t> encoded;
        for (int y = 0; y < target.height && !sink.stopped(); ++y) {
            if (y % ROWS_BETWEEN_ESC_CHECKS == 0 && sink.checkAbort()) {
                return;  // the old picture stays: a picture is replaced only when whole
            }
            if (y < page.heightPx) {
                std::copy_n(page.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(page.widthPx), copied,
                            colours.begin());
            } else {
                std::fill(colours.begin(), colours.end(), 0);
            }
            if (bitsPerPixel == 8) {
                std::copy(colours.begin(), colours.end(), lines[0].begin());
            } else if (target.colors == 2) {
                packRowBits(colours.data(), target.width, inkUnless(0), lines[0].data());
            } else {
                packRowPlanes(colours.data(), target.width, planes, linePointers.data());
            }
            encoded.clear();
            for (const auto& line : lines) {
                encodeLine(line.data(), bytesPerLine, encoded);
            }
            sink.write(encoded.data(), encoded.size());
        }
        if (target.colors == 256) {
            // The 16 screen colours, then black for the numbers a 16-colour page never uses.
            std::vector<std::uint8_t> palette(1 + 768, 0);
            palette[0] = 0x0C;
            for (int i = 0; i < 16; ++i) {
                palette[1 + 3 * static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(VGA_PALETTE[i] >> 16);
                palette[2 + 3 * static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(VGA_PALETTE[i] >> 8);
                palette[3 + 3 * static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(VGA_PALETTE[i]);
            }
            sink.write(palette.data(), palette.size());
        }
    }
};

}  // namespace

std::unique_ptr<PrinterDriver> makeBitmapDriver()
{
    return std::make_unique<BitmapDriver>();
}
