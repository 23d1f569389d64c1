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
#include <string>
#include <vector>

#include "platform/base/graph_mode.h"
#include "platform/ports/ports.h"
#include "platform/base/run_length.h"
#include "platform/printers/printer_drivers.h"

namespace {

constexpr int ROWS_BETWEEN_ESC_CHECKS = 16;
constexpr char ESC = 0x1B;
constexpr char FORM_FEED = 0x0C;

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

// Writes PCL commands and raster planes to a sink.
class PclWriter {
public:
    PclWriter(ports::OutputSink& sink, int compression, bool trimZeros)
        : sink_(sink), compression_(compression), trimZeros_(trimZeros)
    {
    }

    // ESC, then the command as written ("*t300R").
    void command(const std::string& text)
    {
        sink_.put(static_cast<std::uint8_t>(ESC));
        sink_.write(text);
    }

    // One plane of a row: final 'V' stays on the row, 'W' ends it.
    void plane(const std::vector<std::uint8_t>& bits, char final)
    {
        std::size_t count = bits.size();
        if (trimZeros_) {
            while (count > 0 && bits[count - 1] == 0) {
                --count;
            }
        }
        encoded_.clear();
        if (compression_ == 2) {
            // Runs stop at 127: printers of this age take no longer ones.
            EncodeRunLength(bits.data(), count, 127, encoded_);
        } else {
            encoded_.assign(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(count));
        }
        command("*b" + std::to_string(encoded_.size()) + final);
        sink_.write(encoded_.data(), encoded_.size());
    }

private:
    ports::OutputSink& sink_;
    int compression_;
    bool trimZeros_;
    std::vector<std::uint8_t> encoded_;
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
        // Zero data is white except in the PaintJet's 3- and 4-plane palettes.
        const bool zeroIsWhite = model_ != Model::PaintJet || mode_.planes == 1;
        const int compression = model_ == Model::DeskJet500 || model_ == Model::DeskJet500Color ? 2 : 0;
        PclWriter writer(*sink, compression, zeroIsWhite);
        writeHeader(writer);
        const int rowsSent = writeRaster(page, writer, *sink);
        if (sink->aborted() && rowsSent == 0) {
            sink->dropPage();  // nothing printed yet: no blank sheet
        } else {
            writer.command("*rB");
            sink->put(static_cast<std::uint8_t>(FORM_FEED));
            writer.command("E");
        }
        return sink->finish();
    }

private:
    void writeHeader(PclWriter& writer) const
    {
        const std::string dpi = std::to_string(mode_.dpi);
        writer.command("E");
        if (model_ == Model::PaintJet) {
            writer.command("&l0L");
            writer.command("*t" + dpi + "R");
            writer.command("*r" + std::to_string(mode_.planes) + "U");
            writer.command("*r" + std::to_string(mode_.widthPx) + "S");
            if (mode_.planes == 4) {
                for (int i = 0; i < 16; ++i) {
                    const Rgb& c = PAINTJET_COLORS[i];
                    writer.command("*v" + std::to_string(paintJetLevel(c.red, PAINTJET_LOW.red, PAINTJET_HIGH.red)) + "A");
                    writer.command("*v" + std::to_string(paintJetLevel(c.green, PAINTJET_LOW.green, PAINTJET_HIGH.green)) + "B");
                    writer.command("*v" + std::to_string(paintJetLevel(c.blue, PAINTJET_LOW.blue, PAINTJET_HIGH.blue)) + "C");
                    writer.command("*v" + std::to_string(i) + "I");
                }
            }
            writer.command("*b0M");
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
            writer.command("*b2M");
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

    // Plane bits of a colour number (bit k for plane k).
    int planeBits(std::uint8_t color) const
    {
        const int masked = color & mode_.colorMask;
        if (mode_.planes > 1) {
            return masked;
        }
        if (mode_.pageColor >= 0) {
            return masked != mode_.pageColor ? 1 : 0;
        }
        return masked != 0 ? 1 : 0;
    }

    // The rows sent before the page ended or was stopped.
    int writeRaster(const PageRaster& page, PclWriter& writer, ports::OutputSink& sink) const
    {
        const int width = landscape_ ? page.heightPx : page.widthPx;
        const int height = landscape_ ? page.widthPx : page.heightPx;
        const auto rowBytes = static_cast<std::size_t>(width + 7) / 8;
        std::vector<std::vector<std::uint8_t>> planes(static_cast<std::size_t>(mode_.planes),
                                                      std::vector<std::uint8_t>(rowBytes));
        const auto stride = static_cast<std::size_t>(page.widthPx);
        int y = 0;
        for (; y < height && !sink.stopped(); ++y) {
            if (y % ROWS_BETWEEN_ESC_CHECKS == 0 && sink.checkAbort()) {
                break;  // the page still ends properly
            }
            for (auto& plane : planes) {
                std::fill(plane.begin(), plane.end(), 0);
            }
            for (int x = 0; x < width; ++x) {
                // Portrait (x, y) is landscape (page width - 1 - y, x).
                const std::size_t at = landscape_
                                           ? static_cast<std::size_t>(x) * stride + static_cast<std::size_t>(page.widthPx - 1 - y)
                                           : static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x);
                const int bits = planeBits(page.pixels[at]);
                if (bits == 0) {
                    continue;
                }
                const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
                for (int p = 0; p < mode_.planes; ++p) {
                    if ((bits >> p) & 1) {
                        planes[static_cast<std::size_t>(p)][static_cast<std::size_t>(x / 8)] |= mask;
                    }
                }
            }
            for (int p = 0; p < mode_.planes; ++p) {
                writer.plane(planes[static_cast<std::size_t>(p)], p + 1 == mode_.planes ? 'W' : 'V');
            }
        }
        return y;
    }

    Model model_;
    PclMode mode_{};
    int modeCode_ = 0;
    bool landscape_ = false;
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
