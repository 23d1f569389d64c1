// "HPLJ2", "DJ500B", "DJ500C" and "HPPJ": the page as PCL raster graphics on a
// US Letter sheet, sent to the port in the graph-mode code. One writer serves
// the four printers; what differs between them (page size, planes, colour
// meaning, compression, set-up commands) is in a small table per printer.
//
// None of these printers rotates raster data, so a landscape page is turned a
// quarter to the left onto a portrait raster here, as the PostScript driver
// turns its picture: the landscape page's top edge runs up the sheet's left.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/graph_mode.h"
#include "platform/ports/ports.h"
#include "platform/base/run_length.h"
#include "platform/printers/pcl_compression.h"
#include "platform/printers/printer_drivers.h"
#include "platform/printers/sheet_rows.h"

namespace {

constexpr int ROWS_BETWEEN_ESC_CHECKS = 16;
constexpr char ESC = 0x1B;
constexpr char FORM_FEED = 0x0C;
constexpr int DECIPOINTS_PER_INCH = 720;

enum class Model { LaserJet2, DeskJet500, DeskJet500Color, PaintJet };

// One graph mode of one printer: the portrait page and how a colour number
// becomes plane bits (bit k of the result goes to plane k, plane 0 sent first).
struct PclMode {
    int dpi = 0;
    int widthPx = 0;   // portrait
    int heightPx = 0;  // portrait
    int planes = 1;
    int maxColor = 1;
    std::uint8_t colorMask = 0xFF;
    int pageColor = -1;  // one plane, ink everywhere but here; -1: ink where not 0
};

// Printable areas (US Letter): LaserJet about 1/6 in from every edge,
// 8.17 x 10.67 in; DeskJet 8 x 10 1/3 in; PaintJet 8 x 10.5 in.
constexpr PclMode MONO_MODES[2][4] = {
    {{75, 612, 800}, {100, 816, 1066}, {150, 1225, 1600}, {300, 2450, 3200}},
    {{75, 600, 775}, {100, 800, 1033}, {150, 1200, 1550}, {300, 2400, 3100}},
};
constexpr PclMode COLOR_MODES[4] = {
    {75, 600, 775, 3, 7, 0x07},
    {100, 800, 1033, 3, 7, 0x07},
    {150, 1200, 1550, 3, 7, 0x07},
    {300, 2400, 3100, 3, 7, 0x07},
};
// "90 DPI 2 Color" (page 15), "90 DPI 16 Color", "180 DPI 2 Color" (page 7),
// "180 DPI 8 Color".
constexpr PclMode PAINTJET_MODES[4] = {
    {90, 720, 945, 1, 15, 0x0F, 15},
    {90, 720, 945, 4, 15, 0x0F},
    {180, 1440, 1890, 1, 7, 0x07, 7},
    {180, 1440, 1890, 3, 7, 0x07},
};

// The 16-entry PaintJet colour map the program's colour numbers index, in
// 0..255 per component: 0..6 as the fixed 8-colour palette (bit 0 red, bit 1
// green, bit 2 blue), then the lighter and darker colours the press room maps
// the screen's colours to; 15 is white.
struct Rgb {
    int red, green, blue;
};
constexpr Rgb PAINTJET_COLORS[16] = {
    {0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
    {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 128, 128},
    {255, 128, 0},   {170, 85, 0},    {85, 85, 85},    {170, 170, 170},
    {255, 128, 255}, {128, 128, 255}, {255, 255, 128}, {255, 255, 255},
};
// The PaintJet's own ranges per component (black about 4/4/6, white 90/88/85).
constexpr Rgb PAINTJET_LOW = {4, 4, 6};
constexpr Rgb PAINTJET_HIGH = {90, 88, 85};

int paintJetLevel(int component, int low, int high)
{
    return low + (high - low) * component / 255;
}

// Writes PCL commands and raster planes to a sink. With chained rows the
// raster commands (ESC*b: rows, planes, compression, moves down) are sent as
// one combined escape, each command ending in a lower-case letter, as the
// inkjets take them; it is closed by restating the compression method with
// an upper-case M before any other command. A row that repeats its seed row
// is then "vvw". Without, every command is whole.
class PclWriter {
public:
    enum class Rows { Whole, Chained };

    PclWriter(ports::OutputSink& sink, Rows rows, int method)
        : sink_(sink), chained_(rows == Rows::Chained), method_(method)
    {
    }

    // ESC, then the command as written ("*t300R").
    void command(const std::string& text)
    {
        closeChain();
        sink_.put(static_cast<std::uint8_t>(ESC));
        sink_.write(text);
    }

    // One plane of a row, already encoded: final 'V' stays on the row, 'W' ends it.
    void plane(const std::vector<std::uint8_t>& data, char final)
    {
        rasterCommand(static_cast<int>(data.size()), final);
        sink_.write(data.data(), data.size());
    }

    void method(int method)
    {
        if (method != method_) {
            method_ = method;
            rasterCommand(method, 'M');
        }
    }
    int method() const { return method_; }

    // Moves down rows raster rows, which clears the seed rows.
    void skipRows(int rows) { rasterCommand(rows, 'Y'); }

    void closeChain()
    {
        if (chainOpen_) {
            sink_.write(std::to_string(method_) + 'M');
            chainOpen_ = false;
        }
    }

private:
    void rasterCommand(int value, char final)
    {
        if (!chained_) {
            command("*b" + std::to_string(value) + final);
            return;
        }
        if (!chainOpen_) {
            sink_.put(static_cast<std::uint8_t>(ESC));
            sink_.write("*b");
            chainOpen_ = true;
        }
        // A value of 0 goes without its digit, as PCL allows.
        sink_.write((value != 0 ? std::to_string(value) : std::string()) + static_cast<char>(final - 'A' + 'a'));
    }

    ports::OutputSink& sink_;
    bool chained_;
    bool chainOpen_ = false;
    int method_;
};

// Encodes planes in the printer's compression and sends them. The DeskJet
// 500 takes each row in whichever of PackBits and delta row is shorter,
// counting the switch between them.
class RowEncoder {
public:
    RowEncoder(PclWriter& writer, Model model, bool trimZeros) : writer_(writer), model_(model), trimZeros_(trimZeros)
    {
    }

    void plane(std::span<const std::uint8_t> bits, const std::vector<std::uint8_t>& seed, char final)
    {
        std::size_t count = bits.size();
        if (trimZeros_) {
            while (count > 0 && bits[count - 1] == 0) {
                --count;
            }
        }
        encoded_.clear();
        switch (writer_.method()) {
        case 0: encoded_.assign(bits.data(), bits.data() + count); break;
        case 1: encodeRunPairs(bits.data(), count, encoded_); break;
        case 9: encodeCompressedDelta(bits.data(), seed.data(), bits.size(), encoded_); break;
        default: {
            // Runs stop at 127: printers of this age take no longer ones.
            EncodeRunLength(bits.data(), count, 127, encoded_);
            if (model_ != Model::DeskJet500) {
                break;
            }
            delta_.clear();
            encodeDeltaRow(bits.data(), seed.data(), bits.size(), delta_);
            // A switch costs the method and its letter in the chain.
            const std::size_t switchBytes = 2;
            const std::size_t packBitsBytes = encoded_.size() + (writer_.method() == 2 ? 0 : switchBytes);
            const std::size_t deltaBytes = delta_.size() + (writer_.method() == 3 ? 0 : switchBytes);
            if (deltaBytes < packBitsBytes) {
                writer_.method(3);
                encoded_.swap(delta_);
            } else {
                writer_.method(2);
            }
        }
        }
        writer_.plane(encoded_, final);
    }

private:
    PclWriter& writer_;
    Model model_;
    bool trimZeros_;
    std::vector<std::uint8_t> encoded_;
    std::vector<std::uint8_t> delta_;
};

class PclDriver final : public PrinterDriver {
public:
    explicit PclDriver(Model model) : model_(model) {}

    int open(int modeCode, PageFormat& format) override
    {
        const int index = graph_mode::modeIndex(modeCode);
        if (index > 3) {
            return PAGE_INVALID_MODE;
        }
        switch (model_) {
        case Model::LaserJet2: mode_ = MONO_MODES[0][index]; break;
        case Model::DeskJet500: mode_ = MONO_MODES[1][index]; break;
        case Model::DeskJet500Color: mode_ = COLOR_MODES[index]; break;
        case Model::PaintJet: mode_ = PAINTJET_MODES[index]; break;
        }
        modeCode_ = modeCode;
        landscape_ = graph_mode::isLandscape(modeCode);
        format.widthPx = landscape_ ? mode_.heightPx : mode_.widthPx;
        format.heightPx = landscape_ ? mode_.widthPx : mode_.heightPx;
        format.xasp = 10000;
        format.yasp = 10000;
        format.maxColor = mode_.maxColor;
        format.colorMask = mode_.colorMask;
        format.paperColor = static_cast<std::uint8_t>(paperColor());
        return PAGE_OPENED;
    }

    ports::PageResult printPage(const PageRaster& page) override
    {
        const std::unique_ptr<ports::OutputSink> sink = ports::openPort(modeCode_);
        // The inkjets take the raster commands chained; the LaserJet II is
        // sent every command whole, as it always was.
        PclWriter writer(*sink, model_ == Model::LaserJet2 ? PclWriter::Rows::Whole : PclWriter::Rows::Chained,
                         firstMethod());
        rasterWidthPx_ = rasterWidth(page);
        writeHeader(writer);
        const int rowsRead = writeRaster(page, writer, *sink);
        if (sink->aborted() && rowsRead == 0) {
            sink->dropPage();  // nothing printed yet: no blank sheet
        } else {
            writer.command("*rB");
            sink->put(static_cast<std::uint8_t>(FORM_FEED));
            writer.command("E");
        }
        return sink->finish();
    }

private:
    // The compression each printer starts with: the LaserJet II has none;
    // the DeskJet 500 picks TIFF PackBits (2) or delta row (3) row by row;
    // the DeskJet 500C sends compressed delta rows (9), as Ghostscript's
    // DeskJet 500C driver does; the PaintJet run-length pairs (1).
    int firstMethod() const
    {
        switch (model_) {
        case Model::LaserJet2: return 0;
        case Model::DeskJet500: return 2;
        case Model::DeskJet500Color: return 9;
        case Model::PaintJet: return 1;
        }
        return 0;
    }

    void writeHeader(PclWriter& writer) const
    {
        const std::string dpi = std::to_string(mode_.dpi);
        const std::string method = std::to_string(firstMethod());
        writer.command("E");
        if (model_ == Model::PaintJet) {
            writer.command("&l0L");
            writer.command("*t" + dpi + "R");
            writer.command("*r" + std::to_string(mode_.planes) + "U");
            writer.command("*r" + std::to_string(rasterWidthPx_) + "S");
            if (mode_.planes == 4) {
                for (int i = 0; i < 16; ++i) {
                    const Rgb& c = PAINTJET_COLORS[i];
                    writer.command("*v" + std::to_string(paintJetLevel(c.red, PAINTJET_LOW.red, PAINTJET_HIGH.red)) + "A");
                    writer.command("*v" + std::to_string(paintJetLevel(c.green, PAINTJET_LOW.green, PAINTJET_HIGH.green)) + "B");
                    writer.command("*v" + std::to_string(paintJetLevel(c.blue, PAINTJET_LOW.blue, PAINTJET_HIGH.blue)) + "C");
                    writer.command("*v" + std::to_string(i) + "I");
                }
            }
            writer.command("*b" + method + "M");
            writer.command("*r1A");
            return;
        }
        writer.command("&l0O");
        if (model_ != Model::LaserJet2) {
            writer.command("&l2A");  // Letter
        }
        writer.command("&l0L");
        writer.command("&l0E");
        writer.command("*p0x0Y");
        // After the reset and any end of raster: the DeskJets forget both.
        writer.command("*t" + dpi + "R");
        if (model_ == Model::DeskJet500Color) {
            writer.command("*r-3U");
            writer.command("*r" + std::to_string(mode_.widthPx) + "S");
        }
        if (model_ != Model::LaserJet2) {
            writer.command("*b" + method + "M");
        }
        writer.command("*r1A");
    }

    // Unprinted paper: white in the colour numbering of the mode. Where one
    // plane prints ink everywhere but one colour, that colour; in the
    // PaintJet's palettes the colour whose bits are all set (white); in the
    // DeskJets' numbering 0.
    int paperColor() const
    {
        if (mode_.pageColor >= 0) {
            return mode_.pageColor;
        }
        return model_ == Model::PaintJet ? mode_.maxColor : 0;
    }

    // The PaintJet's colour modes print paper as ones in every plane, so
    // their raster ends at the byte holding the page's rightmost colour, and
    // the sheet right of it is left as it is. The others send the whole width.
    int rasterWidth(const PageRaster& page) const
    {
        if (model_ != Model::PaintJet || mode_.planes == 1) {
            return mode_.widthPx;
        }
        const auto planeBits = static_cast<std::uint8_t>((1u << mode_.planes) - 1);
        const int used = usedSheetWidth(page, landscape_, inkUnless(static_cast<std::uint8_t>(paperColor()), planeBits));
        return used == 0 ? mode_.widthPx : std::min(mode_.widthPx, (used + 7) / 8 * 8);
    }

    // Which pixels set a bit in plane p: one plane prints ink wherever the
    // colour is not the page's; several planes take the colour's bits.
    BitTest planeTest(int p) const
    {
        if (mode_.planes > 1) {
            return colourBit(p);
        }
        return inkUnless(static_cast<std::uint8_t>(mode_.pageColor >= 0 ? mode_.pageColor : 0), mode_.colorMask);
    }

    // Blank rows: the PaintJet moves down over every stretch of paper
    // (ESC&a+#V in decipoints), so its colour modes, where paper is all
    // ones, never send white. The DeskJets move down (ESC*b#Y) over seven or
    // more blank rows and send shorter stretches as rows, since every move
    // costs them head motion. The LaserJet II sends every row.
    int shortestSkip() const
    {
        switch (model_) {
        case Model::LaserJet2: return 0;
        case Model::DeskJet500:
        case Model::DeskJet500Color: return 7;
        case Model::PaintJet: return 1;
        }
        return 0;
    }

    // The rows read before the page ended or was stopped.
    int writeRaster(const PageRaster& page, PclWriter& writer, ports::OutputSink& sink) const
    {
        SheetBits sheet = mode_.planes > 1 ? SheetBits(page, landscape_, mode_.planes)
                                           : SheetBits(page, landscape_, planeTest(0));
        const int width = sheet.widthPx();
        const auto rowBytes = static_cast<std::size_t>(width + 7) / 8;
        const auto planeCount = static_cast<std::size_t>(mode_.planes);
        // Zero data is white except in the PaintJet's 3- and 4-plane palettes.
        const bool trimZeros = model_ != Model::PaintJet || mode_.planes == 1;

        std::vector<std::vector<std::uint8_t>> planes(planeCount, std::vector<std::uint8_t>(rowBytes));
        std::vector<std::uint8_t*> planePointers;
        for (auto& plane : planes) {
            planePointers.push_back(plane.data());
        }
        std::vector<std::vector<std::uint8_t>> seeds(planeCount, std::vector<std::uint8_t>(rowBytes, 0));
        std::vector<std::vector<std::uint8_t>> paper(planeCount, std::vector<std::uint8_t>(rowBytes));
        const std::vector<std::uint8_t> paperRow(static_cast<std::size_t>(width),
                                                 static_cast<std::uint8_t>(paperColor()));
        for (std::size_t p = 0; p < planeCount; ++p) {
            packRowBits(paperRow.data(), width, planeTest(static_cast<int>(p)), paper[p].data());
        }
        RowEncoder encoder(writer, model_, trimZeros);
        const auto sentBytes = static_cast<std::size_t>(rasterWidthPx_ + 7) / 8;
        // Planes whose seed row is paper: where paper is zeros, a row may
        // leave out its last planes while they stay paper, since the printer
        // fills the planes it is not sent with zeros.
        std::vector<bool> paperSeed(planeCount, true);

        const bool mayLeaveOut = trimZeros && planeCount > 1;
        std::vector<bool> isPaper(planeCount, false);  // of the row being sent

        const auto sendRow = [&](const std::vector<std::vector<std::uint8_t>>& row) {
            if (mayLeaveOut) {
                for (std::size_t p = 0; p < planeCount; ++p) {
                    isPaper[p] = row[p] == paper[p];
                }
            }
            std::size_t sent = planeCount;
            while (mayLeaveOut && sent > 1 && paperSeed[sent - 1] && isPaper[sent - 1]) {
                --sent;
            }
            for (std::size_t p = 0; p < sent; ++p) {
                encoder.plane(std::span(row[p]).first(sentBytes), seeds[p], p + 1 == sent ? 'W' : 'V');
                seeds[p] = row[p];
                paperSeed[p] = isPaper[p];
            }
        };
        int blankRows = 0;
        const auto sendBlankRows = [&] {
            if (blankRows == 0) {
                return;
            }
            if (model_ == Model::PaintJet) {
                writer.command("&a+" + std::to_string(blankRows * DECIPOINTS_PER_INCH / mode_.dpi) + "V");
            } else if (blankRows >= shortestSkip()) {
                writer.skipRows(blankRows);
                for (auto& seed : seeds) {
                    std::fill(seed.begin(), seed.end(), 0);
                }
                std::fill(paperSeed.begin(), paperSeed.end(), true);
            } else {
                for (int i = 0; i < blankRows; ++i) {
                    sendRow(paper);
                }
            }
            blankRows = 0;
        };

        int y = 0;
        for (; y < sheet.heightPx() && !sink.stopped(); ++y) {
            if (y % ROWS_BETWEEN_ESC_CHECKS == 0 && sink.checkAbort()) {
                break;  // the page still ends properly
            }
            sheet.row(y, planePointers.data());
            bool blank = true;
            for (std::size_t p = 0; p < planeCount && blank; ++p) {
                blank = planes[p] == paper[p];
            }
            if (blank && shortestSkip() > 0) {
                ++blankRows;
                continue;
            }
            sendBlankRows();
            sendRow(planes);
        }
        // Blank rows at the foot of the page are not sent: the page is ejected.
        writer.closeChain();
        return y;
    }

    Model model_;
    PclMode mode_{};
    int modeCode_ = 0;
    bool landscape_ = false;
    int rasterWidthPx_ = 0;
};

}  // namespace

std::unique_ptr<PrinterDriver> makeLaserJet2Driver()
{
    return std::make_unique<PclDriver>(Model::LaserJet2);
}

std::unique_ptr<PrinterDriver> makeDeskJet500Driver()
{
    return std::make_unique<PclDriver>(Model::DeskJet500);
}

std::unique_ptr<PrinterDriver> makeDeskJet500ColorDriver()
{
    return std::make_unique<PclDriver>(Model::DeskJet500Color);
}

std::unique_ptr<PrinterDriver> makePaintJetDriver()
{
    return std::make_unique<PclDriver>(Model::PaintJet);
}
