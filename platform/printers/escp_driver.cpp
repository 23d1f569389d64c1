// "EP9PIN" and "EP24PIN": Epson ESC/P dot-matrix graphics. The page is cut
// into bands as tall as the print head reaches in one band; each band is sent
// as one or more head passes of bit-image columns, and the paper is moved
// with feeds in the printer's fine vertical unit. Within a pass the head is
// moved over blank stretches rather than sent blank columns.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/graph_mode.h"
#include "platform/ports/ports.h"
#include "platform/printers/printer_drivers.h"
#include "platform/printers/sheet_rows.h"

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;
constexpr std::uint8_t FF = 0x0C;
constexpr int MAX_FEED_PER_COMMAND = 255;
constexpr int PRINTABLE_WIDTH_TENTHS_IN = 80;   // 8.0 in
constexpr int PRINTABLE_HEIGHT_TENTHS_IN = 105; // 10.5 in

constexpr int POSITION_UNITS_PER_INCH = 60;  // ESC $ nL nH, from the left margin

enum class Head { NinePin, TwentyFourPin };

// A bit-image command without its column count nL nH.
struct GraphicsCommand {
    std::array<std::uint8_t, 3> bytes;
    int length;
};

// How one mode lays a band on the paper. Row pass k of a band puts band row
// k + rowPasses * i on pin i (pin 0 is the top one). Where the mode's density
// refuses horizontally adjacent dots, a row pass is printed once per column
// phase, phase p carrying the columns c with c % columnPhases == p in a
// command of 1 / columnPhases of the density, which takes adjacent dots; an
// odd phase starts one column in, stepped with one blank column of the full
// density (fineStep). Feeds are in the head's fine unit: 1/216 in (9 pins)
// or 1/360 in (24 pins).
struct EscpMode {
    int xDpi;
    int yDpi;
    GraphicsCommand graphics;
    int columnPhases;
    GraphicsCommand fineStep;
    int rowPasses;
    int feedBetweenPasses;
    int feedAfterBand;
};

constexpr GraphicsCommand NONE = {{0, 0, 0}, 0};

// 120 x 144 has no exact form: the odd rows lie 1/144 in below the even ones,
// which 1/216-in feeds cannot express. They are sent 1/216 in below
// (1/432 in too high) on purpose; the band pitch, 24/216 = 16/144 in, is exact.
// 240 dpi across (ESC Z) refuses adjacent dots: each column phase goes at
// 120 dpi (ESC L).
constexpr EscpMode NINE_PIN_MODES[] = {
    {60, 72, {{ESC, 'K', 0}, 2}, 1, NONE, 1, 0, 24},
    {120, 144, {{ESC, 'L', 0}, 2}, 1, NONE, 2, 1, 23},
    {240, 216, {{ESC, 'L', 0}, 2}, 2, {{ESC, 'Z', 0}, 2}, 3, 1, 22},
};

// 360 dpi across (ESC * 40) refuses adjacent dots: each column phase goes at
// 180 dpi (ESC * 39), so no dot is lost and no blank column is sent between.
constexpr EscpMode TWENTY_FOUR_PIN_MODES[] = {
    {180, 180, {{ESC, '*', 39}, 3}, 1, NONE, 1, 0, 48},
    {360, 180, {{ESC, '*', 39}, 3}, 2, {{ESC, '*', 40}, 3}, 1, 0, 48},
    {360, 360, {{ESC, '*', 39}, 3}, 2, {{ESC, '*', 40}, 3}, 2, 1, 47},
};

// One row pass turned into the columns the head prints: bytesPerColumn
// bytes a column, the top pin in bit 7, and for every 8 columns whether any
// of them has a dot, so that blank stretches are passed 8 columns at a time.
struct PassColumns {
    int count = 0;
    int bytesPerColumn = 1;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> inkedEights;

    const std::uint8_t* column(int c) const { return bytes.data() + static_cast<std::size_t>(c * bytesPerColumn); }
    bool blank(int c) const
    {
        for (int i = 0; i < bytesPerColumn; ++i) {
            if (column(c)[i] != 0) {
                return false;
            }
        }
        return true;
    }
};

// One column phase of one row pass, written as the head prints it: the head
// is moved over blank stretches with ESC $ (absolute, 1/60 in from the left
// margin), which is exact at every density here since each is a whole
// multiple of 60 dpi; the phase's columns are sent in bit-image commands.
// A blank stretch is crossed with blank columns instead where those cost
// fewer bytes than a move and a new command.
class PhaseWriter {
public:
    PhaseWriter(const EscpMode& mode, const PassColumns& columns, int phase)
        : mode_(mode), columns_(columns), phase_(phase), step_(mode.columnPhases),
          unitsPerCell_(mode.xDpi / POSITION_UNITS_PER_INCH)
    {
    }

    bool inked() const { return nextInk(phase_) < columns_.count; }

    // Appends the phase's commands and columns to out.
    void write(std::vector<std::uint8_t>& out) const
    {
        int head = 0;  // sheet column, after CR
        int start = nextInk(phase_);
        while (start < columns_.count) {
            int last = start;
            for (int next = nextInk(last + step_); next < columns_.count; next = nextInk(last + step_)) {
                const int gapBytes = ((next - last) / step_ - 1) * columns_.bytesPerColumn;
                if (cellStart(next) >= last + step_ && gapBytes > startBytes(next)) {
                    break;
                }
                last = next;
            }
            head = writeSegment(head, start, last, out);
            start = nextInk(head);
        }
    }

private:
    // The first inked column of the phase at or after from (from in the phase).
    int nextInk(int from) const
    {
        const auto eights = static_cast<int>(columns_.inkedEights.size());
        int column = from;
        while (column < columns_.count) {
            int eight = column / 8;
            if (columns_.inkedEights[static_cast<std::size_t>(eight)] == 0) {
                do {
                    ++eight;
                } while (eight < eights && columns_.inkedEights[static_cast<std::size_t>(eight)] == 0);
                column = eight * 8 + phase_;  // 8 is a whole number of steps
                continue;
            }
            if (!columns_.blank(column)) {
                return column;
            }
            column += step_;
        }
        return columns_.count;
    }

    // The sheet column of the 1/60-in position at or left of column.
    int cellStart(int column) const { return column / unitsPerCell_ * unitsPerCell_; }

    // What starting a new command at inked column costs: the move, the odd
    // phase's step, the command and the blank columns from the position on.
    int startBytes(int column) const
    {
        const int lead = (column - cellStart(column) - phase_) / step_;
        const int stepBytes = phase_ == 0 ? 0 : mode_.fineStep.length + 2 + columns_.bytesPerColumn;
        return 4 + stepBytes + mode_.graphics.length + 2 + lead * columns_.bytesPerColumn;
    }

    // The phase's columns from first to last (both inked), after moving the
    // head there; returns where the head stops.
    int writeSegment(int head, int first, int last, std::vector<std::uint8_t>& out) const
    {
        const int cell = cellStart(first);
        if (cell != head) {
            const int position = cell / unitsPerCell_;
            out.insert(out.end(), {ESC, '$', static_cast<std::uint8_t>(position & 0xFF),
                                   static_cast<std::uint8_t>(position >> 8)});
        }
        head = cell;
        if (phase_ != 0) {
            command(mode_.fineStep, 1, out);
            out.insert(out.end(), static_cast<std::size_t>(columns_.bytesPerColumn), 0);
            head += 1;
        }
        command(mode_.graphics, (last - head) / step_ + 1, out);
        for (int column = head; column <= last; column += step_) {
            out.insert(out.end(), columns_.column(column), columns_.column(column) + columns_.bytesPerColumn);
        }
        return last + step_;
    }

    static void command(const GraphicsCommand& graphics, int count, std::vector<std::uint8_t>& out)
    {
        out.insert(out.end(), graphics.bytes.begin(), graphics.bytes.begin() + graphics.length);
        out.push_back(static_cast<std::uint8_t>(count & 0xFF));
        out.push_back(static_cast<std::uint8_t>(count >> 8));
    }

    const EscpMode& mode_;
    const PassColumns& columns_;
    int phase_;
    int step_;
    int unitsPerCell_;  // sheet columns in 1/60 in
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
    void writePage(const PageRaster& page, ports::OutputSink& sink) const
    {
        if (head_ == Head::NinePin) {
            sink.write(std::array<std::uint8_t, 2>{ESC, '@'}.data(), 2);
        } else {
            // Line spacing 1/360 in, so that LF gives the odd half of a feed.
            sink.write(std::array<std::uint8_t, 5>{ESC, '@', ESC, '+', 1}.data(), 5);
        }
        SheetBits sheet(page, landscape_, inkUnless(0));
        const int columns = sheet.widthPx();
        const int pins = head_ == Head::NinePin ? 8 : 24;
        const int bytesPerColumn = pins / 8;
        const int bandRows = pins * mode_.rowPasses;
        const auto rowBytes = static_cast<std::size_t>(columns + 7) / 8;
        // The band's rows packed 8 dots a byte, and one pass's columns as the
        // head prints them (bytesPerColumn bytes a column, top pin in bit 7).
        std::vector<std::uint8_t> band(static_cast<std::size_t>(bandRows) * rowBytes);
        PassColumns passColumns;
        passColumns.count = columns;
        passColumns.bytesPerColumn = bytesPerColumn;
        passColumns.bytes.resize(8 * rowBytes * static_cast<std::size_t>(bytesPerColumn));
        passColumns.inkedEights.resize(rowBytes);
        std::vector<std::uint8_t> line;
        int pendingFeed = 0;
        bool printedAny = false;
        for (int bandTop = 0; bandTop < sheet.heightPx() && !sink.stopped(); bandTop += bandRows) {
            if (sink.checkAbort()) {
                if (!printedAny) {
                    sink.dropPage();  // nothing printed yet: no blank sheet
                    return;
                }
                break;  // the page is still ejected
            }
            for (int r = 0; r < bandRows; ++r) {
                std::uint8_t* bits = band.data() + static_cast<std::size_t>(r) * rowBytes;
                if (bandTop + r < sheet.heightPx()) {
                    sheet.row(bandTop + r, &bits);
                } else {
                    std::fill(bits, bits + rowBytes, 0);
                }
            }
            for (int pass = 0; pass < mode_.rowPasses; ++pass) {
                turnPass(band, rowBytes, pass, passColumns);
                for (int phase = 0; phase < mode_.columnPhases; ++phase) {
                    const PhaseWriter writer(mode_, passColumns, phase);
                    if (!writer.inked()) {
                        continue;  // a blank pass is left out
                    }
                    feed(sink, pendingFeed);
                    pendingFeed = 0;
                    line.clear();
                    writer.write(line);
                    line.push_back(CR);
                    sink.write(line.data(), line.size());
                    printedAny = true;
                }
                pendingFeed += pass + 1 < mode_.rowPasses ? mode_.feedBetweenPasses : mode_.feedAfterBand;
            }
        }
        sink.put(FF);  // the feed still pending is left to the form feed
    }

    // The columns of row pass `pass` of the band: pin i of a column is band
    // row pass + rowPasses * i.
    void turnPass(const std::vector<std::uint8_t>& band, std::size_t rowBytes, int pass, PassColumns& columns) const
    {
        std::fill(columns.bytes.begin(), columns.bytes.end(), 0);
        std::fill(columns.inkedEights.begin(), columns.inkedEights.end(), 0);
        for (int group = 0; group < columns.bytesPerColumn; ++group) {
            const std::uint8_t* rows[8];
            for (int i = 0; i < 8; ++i) {
                const int row = pass + mode_.rowPasses * (8 * group + i);
                rows[i] = band.data() + static_cast<std::size_t>(row) * rowBytes;
            }
            turnRowsToColumns(rows, rowBytes, columns.bytes.data() + group,
                              static_cast<std::size_t>(columns.bytesPerColumn), columns.inkedEights.data());
        }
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
