// "EP9PIN" and "EP24PIN": Epson ESC/P dot-matrix graphics. The page is cut
// into bands as tall as the print head reaches in one band; each band is sent
// as one or more head passes of bit-image columns, and the paper is moved
// with feeds in the printer's fine vertical unit.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/graph_mode.h"
#include "platform/ports/ports.h"
#include "platform/printers/printer_drivers.h"

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;
constexpr std::uint8_t FF = 0x0C;
constexpr int MAX_FEED_PER_COMMAND = 255;
constexpr int PRINTABLE_WIDTH_TENTHS_IN = 80;   // 8.0 in
constexpr int PRINTABLE_HEIGHT_TENTHS_IN = 105; // 10.5 in

enum class Head { NinePin, TwentyFourPin };

// How one mode lays a band on the paper. Row pass k of a band puts band row
// k + rowPasses * i on pin i (pin 0 is the top one); each row pass is printed
// once per column phase, phase p carrying only the columns c with
// c % columnPhases == p (for commands that refuse horizontally adjacent dots).
// Feeds are in the head's fine unit: 1/216 in (9 pins) or 1/360 in (24 pins).
struct EscpMode {
    int xDpi;
    int yDpi;
    std::array<std::uint8_t, 3> command;  // the graphics command, without nL nH
    int commandLength;
    int rowPasses;
    int columnPhases;
    int feedBetweenPasses;
    int feedAfterBand;
};

// 120 x 144 has no exact form: the odd rows lie 1/144 in below the even ones,
// which 1/216-in feeds cannot express. They are sent 1/216 in below
// (1/432 in too high) on purpose; the band pitch, 24/216 = 16/144 in, is exact.
constexpr EscpMode NINE_PIN_MODES[] = {
    {60, 72, {ESC, 'K', 0}, 2, 1, 1, 0, 24},
    {120, 144, {ESC, 'L', 0}, 2, 2, 1, 1, 23},
    {240, 216, {ESC, 'Z', 0}, 2, 3, 2, 1, 22},
};

// 360 dpi across uses ESC * 40, which refuses horizontally adjacent dots, so
// even and odd columns go in separate phases rather than losing dots.
constexpr EscpMode TWENTY_FOUR_PIN_MODES[] = {
    {180, 180, {ESC, '*', 39}, 3, 1, 1, 0, 48},
    {360, 180, {ESC, '*', 40}, 3, 1, 2, 0, 48},
    {360, 360, {ESC, '*', 40}, 3, 2, 2, 1, 47},
};

class EscpDriver final : public PrinterDriver {
public:
    explicit EscpDriver(Head head) : head_(head) {}

    int open(int modeCode, PageFormat& format) override
    {
        const int mode = graph_mode::modeIndex(modeCode);
        if (mode > 2) {
            return PAGE_INVALID_MODE;
        }
        modeCode_ = modeCode;
        mode_ = head_ == Head::NinePin ? NINE_PIN_MODES[mode] : TWENTY_FOUR_PIN_MODES[mode];
        landscape_ = graph_mode::isLandscape(modeCode);
        const int sheetWidthPx = mode_.xDpi * PRINTABLE_WIDTH_TENTHS_IN / 10;
        const int sheetHeightPx = mode_.yDpi * PRINTABLE_HEIGHT_TENTHS_IN / 10;
        // A landscape page lies across the sheet: its pixels are yDpi wide.
        const int pixelWidthDpi = landscape_ ? mode_.yDpi : mode_.xDpi;
        const int pixelHeightDpi = landscape_ ? mode_.xDpi : mode_.yDpi;
        format.widthPx = landscape_ ? sheetHeightPx : sheetWidthPx;
        format.heightPx = landscape_ ? sheetWidthPx : sheetHeightPx;
        format.xasp = (10000 * pixelHeightDpi + pixelWidthDpi / 2) / pixelWidthDpi;
        format.yasp = 10000;
        format.maxColor = 7;  // the program prints with 0 (page) and 7 (ink)
        format.colorMask = 0xFF;
        return PAGE_OPENED;
    }

    ports::PageResult printPage(const PageRaster& page) override
    {
        const std::unique_ptr<ports::OutputSink> sink = ports::openPort(modeCode_);
        writePage(page, *sink);
        return sink->finish();
    }

private:
    // The sheet as the head sees it: portrait, (column, row) from the top left.
    // A landscape page is turned a quarter to the left: its top row runs up
    // the sheet's left edge.
    struct Sheet {
        const PageRaster& page;
        bool landscape;
        int columns() const { return landscape ? page.heightPx : page.widthPx; }
        int rows() const { return landscape ? page.widthPx : page.heightPx; }
        bool ink(int column, int row) const
        {
            const auto width = static_cast<std::size_t>(page.widthPx);
            if (landscape) {
                return page.pixels[static_cast<std::size_t>(column) * width +
                                   static_cast<std::size_t>(page.widthPx - 1 - row)] != 0;
            }
            return page.pixels[static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column)] != 0;
        }
    };

    void writePage(const PageRaster& page, ports::OutputSink& sink) const
    {
        if (head_ == Head::NinePin) {
            sink.write(std::array<std::uint8_t, 2>{ESC, '@'}.data(), 2);
        } else {
            // Line spacing 1/360 in, so that LF gives the odd half of a feed.
            sink.write(std::array<std::uint8_t, 5>{ESC, '@', ESC, '+', 1}.data(), 5);
        }
        const Sheet sheet{page, landscape_};
        const int pins = head_ == Head::NinePin ? 8 : 24;
        const int bytesPerColumn = pins / 8;
        const int bandRows = pins * mode_.rowPasses;
        std::vector<std::uint8_t> data;
        int pendingFeed = 0;
        bool printedAny = false;
        for (int bandTop = 0; bandTop < sheet.rows() && !sink.stopped(); bandTop += bandRows) {
            if (sink.checkAbort()) {
                if (!printedAny) {
                    sink.dropPage();  // nothing printed yet: no blank sheet
                    return;
                }
                break;  // the page is still ejected
            }
            for (int pass = 0; pass < mode_.rowPasses; ++pass) {
                for (int phase = 0; phase < mode_.columnPhases; ++phase) {
                    data.assign(static_cast<std::size_t>(sheet.columns() * bytesPerColumn), 0);
                    int usedColumns = 0;
                    for (int column = phase; column < sheet.columns(); column += mode_.columnPhases) {
                        for (int pin = 0; pin < pins; ++pin) {
                            const int row = bandTop + pass + mode_.rowPasses * pin;
                            if (row < sheet.rows() && sheet.ink(column, row)) {
                                data[static_cast<std::size_t>(column * bytesPerColumn + pin / 8)] |=
                                    static_cast<std::uint8_t>(0x80 >> (pin % 8));
                                usedColumns = column + 1;
                            }
                        }
                    }
                    if (usedColumns == 0) {
                        continue;  // a blank pass is left out; trailing blank columns are never sent
                    }
                    feed(sink, pendingFeed);
                    pendingFeed = 0;
                    sink.write(mode_.command.data(), static_cast<std::size_t>(mode_.commandLength));
                    sink.put(static_cast<std::uint8_t>(usedColumns & 0xFF));
                    sink.put(static_cast<std::uint8_t>(usedColumns >> 8));
                    sink.write(data.data(), static_cast<std::size_t>(usedColumns * bytesPerColumn));
                    sink.put(CR);
                    printedAny = true;
                }
                pendingFeed += pass + 1 < mode_.rowPasses ? mode_.feedBetweenPasses : mode_.feedAfterBand;
            }
        }
        sink.put(FF);  // the feed still pending is left to the form feed
    }

    // Moves the paper down by units of 1/216 in (9 pins) or 1/360 in (24 pins).
    void feed(ports::OutputSink& sink, int units) const
    {
        int rest = head_ == Head::NinePin ? units : units / 2;  // ESC J counts 1/180 in on 24 pins
        while (rest > 0) {
            const int step = rest < MAX_FEED_PER_COMMAND ? rest : MAX_FEED_PER_COMMAND;
            sink.write(std::array<std::uint8_t, 3>{ESC, 'J', static_cast<std::uint8_t>(step)}.data(), 3);
            rest -= step;
        }
        if (head_ == Head::TwentyFourPin && units % 2 != 0) {
            sink.put(LF);
        }
    }

    Head head_;
    EscpMode mode_ = NINE_PIN_MODES[0];
    int modeCode_ = 0;
    bool landscape_ = false;
};

}  // namespace

std::unique_ptr<PrinterDriver> makeEpson9PinDriver()
{
    return std::make_unique<EscpDriver>(Head::NinePin);
}

std::unique_ptr<PrinterDriver> makeEpson24PinDriver()
{
    return std::make_unique<EscpDriver>(Head::TwentyFourPin);
}
