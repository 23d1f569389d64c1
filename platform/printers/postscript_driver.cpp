// "PSBGI": the page as one Level 2 PostScript image on a US Letter sheet,
// sent to the port in the graph-mode code. The raster goes through
// RunLengthDecode and ASCII85Decode, so the file stays 7-bit clean text; a
// grey-scale page is sent in as few bits a sample as its grey levels need.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/graph_mode.h"
#include "platform/ports/ports.h"
#include "platform/base/run_length.h"
#include "platform/printers/printer_drivers.h"
#include "platform/printers/sheet_rows.h"

namespace {

constexpr int MODE_TWO_COLOR = 0;
constexpr int MODE_GRAYSCALE = 1;
constexpr int ROWS_BETWEEN_ESC_CHECKS = 16;
constexpr std::size_t ASCII85_LINE_CHARS = 76;

int pointsFromPixels(int pixels)
{
    return pixels * 72 / POSTSCRIPT_DPI;
}

// ASCII85 text written as the bytes come, in lines of limited length.
class Ascii85Writer {
public:
    explicit Ascii85Writer(ports::OutputSink& sink) : sink_(sink) {}

    void write(const std::vector<std::uint8_t>& bytes)
    {
        for (const std::uint8_t byte : bytes) {
            group_[groupSize_++] = byte;
            if (groupSize_ == 4) {
                emitGroup(4);
                groupSize_ = 0;
            }
        }
        sink_.write(text_);
        text_.clear();
    }

    // Writes the last partial group and the end marker "~>".
    void finish()
    {
        if (groupSize_ > 0) {
            for (int i = groupSize_; i < 4; ++i) {
                group_[static_cast<std::size_t>(i)] = 0;
            }
            emitGroup(groupSize_);
            groupSize_ = 0;
        }
        text_ += "~>\n";
        sink_.write(text_);
        text_.clear();
    }

private:
    void emitGroup(int bytes)
    {
        const std::uint32_t value = (std::uint32_t{group_[0]} << 24) | (std::uint32_t{group_[1]} << 16) |
                                    (std::uint32_t{group_[2]} << 8) | std::uint32_t{group_[3]};
        if (bytes == 4 && value == 0) {
            emitChar('z');
            return;
        }
        char digits[5];
        std::uint32_t rest = value;
        for (int i = 4; i >= 0; --i) {
            digits[i] = static_cast<char>('!' + rest % 85);
            rest /= 85;
        }
        for (int i = 0; i <= bytes; ++i) {
            emitChar(digits[i]);
        }
    }

    void emitChar(char c)
    {
        if (lineChars_ == ASCII85_LINE_CHARS) {
            text_ += '\n';
            lineChars_ = 0;
        }
        // A line starting with '%' could be taken for a comment by document
        // managers; the decoder skips the blank.
        if (lineChars_ == 0 && c == '%') {
            text_ += ' ';
            ++lineChars_;
        }
        text_ += c;
        ++lineChars_;
    }

    ports::OutputSink& sink_;
    std::uint8_t group_[4] = {};
    int groupSize_ = 0;
    std::size_t lineChars_ = 0;
    std::string text_;
};

// How the page's pixels become image samples. "2 Color": one bit, 1 (white)
// where the colour is 0. "16 Grayscale ": an index into the grey levels the
// page really uses (a level is the colour's low four bits, 0 white to 15
// black), in 1, 2 or 4 bits, whichever is the fewest that hold them; the
// Indexed colour space turns an index back into its grey, so the picture is
// the same as with every level sent.
struct Samples {
    int bitsPerSample = 1;
    std::vector<int> levels;  // grey levels by index, lowest first; empty for 2 colours
};

// The grey levels (colour number & 15) of the page, lowest first. Pages are
// mostly long stretches of one colour, passed 32 pixels at a time.
std::vector<int> usedLevels(const PageRaster& page)
{
    constexpr std::size_t CHUNK = 32;
    std::array<bool, 256> seen{};
    const std::size_t count = static_cast<std::size_t>(page.widthPx) * static_cast<std::size_t>(page.heightPx);
    const std::uint8_t* pixels = page.pixels;
    // Always seen: last, the colour a chunk passed over repeats.
    std::uint8_t last = count > 0 ? pixels[0] : 0;
    seen[last] = count > 0;
    std::array<std::uint8_t, CHUNK> lastChunk{};
    lastChunk.fill(last);
    const auto note = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            seen[pixels[i]] = true;
        }
        last = pixels[to - 1];
        lastChunk.fill(last);
    };
    std::size_t at = 0;
    for (; at + CHUNK <= count; at += CHUNK) {
        if (std::memcmp(pixels + at, lastChunk.data(), CHUNK) != 0) {
            note(at, at + CHUNK);
        }
    }
    if (at < count) {
        note(at, count);
    }
    std::array<bool, 16> levelSeen{};
    for (std::size_t colour = 0; colour < seen.size(); ++colour) {
        levelSeen[colour & 0x0F] = levelSeen[colour & 0x0F] || seen[colour];
    }
    std::vector<int> levels;
    for (int level = 0; level < 16; ++level) {
        if (levelSeen[static_cast<std::size_t>(level)]) {
            levels.push_back(level);
        }
    }
    return levels;
}

Samples samplesFor(const PageRaster& page, bool grayscale)
{
    Samples samples;
    if (!grayscale) {
        return samples;
    }
    samples.levels = usedLevels(page);
    const std::size_t count = samples.levels.size();
    samples.bitsPerSample = count <= 2 ? 1 : count <= 4 ? 2 : 4;
    return samples;
}

// The grey a level prints: 0 white (255) to 15 black (0).
int greyOf(int level)
{
    return 255 - 17 * level;
}

class PostScriptDriver final : public PrinterDriver {
public:
    int open(int modeCode, PageFormat& format) override
    {
        const int mode = graph_mode::modeIndex(modeCode);
        if (mode != MODE_TWO_COLOR && mode != MODE_GRAYSCALE) {
            return PAGE_INVALID_MODE;
        }
        modeCode_ = modeCode;
        grayscale_ = mode == MODE_GRAYSCALE;
        landscape_ = graph_mode::isLandscape(modeCode);
        format.widthPx = landscape_ ? POSTSCRIPT_LONG_SIDE_PX : POSTSCRIPT_SHORT_SIDE_PX;
        format.heightPx = landscape_ ? POSTSCRIPT_SHORT_SIDE_PX : POSTSCRIPT_LONG_SIDE_PX;
        format.xasp = 10000;
        format.yasp = 10000;
        format.maxColor = grayscale_ ? 15 : 1;
        format.colorMask = 0xFF;  // 63 and the like are mapped when printing
        return PAGE_OPENED;
    }

    ports::PageResult printPage(const PageRaster& page) override
    {
        const std::unique_ptr<ports::OutputSink> sink = ports::openPort(modeCode_);
        writeDocument(page, *sink);
        return sink->finish();
    }

private:
    void writeDocument(const PageRaster& page, ports::OutputSink& sink) const
    {
        const int widthPt = pointsFromPixels(page.widthPx);
        const int heightPt = pointsFromPixels(page.heightPx);
        // Bounding box on the portrait sheet: a landscape picture is turned a
        // quarter to the left, so its height runs across the sheet.
        const int boxWidthPt = landscape_ ? heightPt : widthPt;
        const int boxHeightPt = landscape_ ? widthPt : heightPt;
        const int left = landscape_ ? POSTSCRIPT_SHEET_WIDTH_PT - POSTSCRIPT_MARGIN_PT - boxWidthPt
                                    : POSTSCRIPT_MARGIN_PT;
        const int bottom = POSTSCRIPT_MARGIN_PT;
        const Samples samples = samplesFor(page, grayscale_);

        std::string text;
        text += "%!PS-Adobe-3.0\n";
        text += "%%Creator: (Tagsmith)\n";
        text += "%%Title: (Licence plate)\n";
        text += "%%LanguageLevel: 2\n";
        text += "%%DocumentData: Clean7Bit\n";
        text += "%%Pages: 1\n";
        text += "%%BoundingBox: " + std::to_string(left) + ' ' + std::to_string(bottom) + ' ' +
                std::to_string(left + boxWidthPt) + ' ' + std::to_string(bottom + boxHeightPt) + '\n';
        text += landscape_ ? "%%Orientation: Landscape\n" : "%%Orientation: Portrait\n";
        text += "%%EndComments\n";
        text += "%%Page: 1 1\n";
        text += "gsave\n";
        if (landscape_) {
            text += std::to_string(POSTSCRIPT_SHEET_WIDTH_PT) + " 0 translate 90 rotate\n";
        }
        text += std::to_string(POSTSCRIPT_MARGIN_PT) + ' ' + std::to_string(POSTSCRIPT_MARGIN_PT) + " translate\n";
        text += std::to_string(widthPt) + ' ' + std::to_string(heightPt) + " scale\n";
        std::string decode = "[0 1]";
        if (samples.levels.empty()) {
            text += "/DeviceGray setcolorspace\n";
        } else {
            // One grey per index; indices past the levels used repeat the last.
            const int entries = 1 << samples.bitsPerSample;
            static const char* const HEX = "0123456789ABCDEF";
            std::string lookup;
            for (int i = 0; i < entries; ++i) {
                const int grey = greyOf(
                    samples.levels[std::min<std::size_t>(static_cast<std::size_t>(i), samples.levels.size() - 1)]);
                lookup += HEX[grey >> 4];
                lookup += HEX[grey & 15];
            }
            text += "[/Indexed /DeviceGray " + std::to_string(entries - 1) + " <" + lookup + ">] setcolorspace\n";
            decode = "[0 " + std::to_string(entries - 1) + "]";
        }
        // The filters are made inside the procedure so that they start reading
        // right after the procedure's name; emptying them afterwards leaves the
        // file just past the data's end marker, however the image ended.
        const std::string w = std::to_string(page.widthPx);
        const std::string h = std::to_string(page.heightPx);
        text += "/TagsmithPlate {\n";
        text += "  /TagsmithText currentfile /ASCII85Decode filter def\n";
        text += "  /TagsmithRows TagsmithText /RunLengthDecode filter def\n";
        text += "  << /ImageType 1 /Width " + w + " /Height " + h + " /BitsPerComponent " +
                std::to_string(samples.bitsPerSample) + " /Decode " + decode + " /ImageMatrix [" + w + " 0 0 -" + h +
                " 0 " + h + "] /DataSource TagsmithRows >> image\n";
        text += "  TagsmithRows flushfile TagsmithText flushfile\n";
        text += "} def\n";
        text += "TagsmithPlate\n";
        sink.write(text);

        if (!writeImageData(page, samples, sink)) {
            sink.dropPage();  // stopped before a row was sent: no blank sheet
            return;
        }
        sink.write("grestore\nshowpage\n%%Trailer\n%%EOF\n");
    }

    // One row at a time: samples packed high bits first, each row from a
    // fresh byte. False when Esc stopped the page before its first row.
    static bool writeImageData(const PageRaster& page, const Samples& samples, ports::OutputSink& sink)
    {
        const int bits = samples.bitsPerSample;
        const std::size_t rowBytes = (static_cast<std::size_t>(page.widthPx) * static_cast<std::size_t>(bits) + 7) / 8;
        // The sample of each colour number, for 2 and 4 bits.
        std::array<std::uint8_t, 256> indexOf{};
        for (int colour = 0; colour < 256; ++colour) {
            const auto level = std::find(samples.levels.begin(), samples.levels.end(), colour & 0x0F);
            indexOf[static_cast<std::size_t>(colour)] = static_cast<std::uint8_t>(level - samples.levels.begin());
        }
        // One bit: white where the colour is 0 (2 colours), or the index of
        // the lighter (0) or darker (1) of at most two levels.
        const BitTest oneBit = samples.levels.empty() ? BitTest{0xFF, 0, BitTest::When::Equals}
                               : samples.levels.size() == 2
                                   ? BitTest{0x0F, static_cast<std::uint8_t>(samples.levels[1]), BitTest::When::Equals}
                                   : BitTest{0x00, 0, BitTest::When::Differs};  // one level: index 0 everywhere

        std::vector<std::uint8_t> row(rowBytes);
        std::vector<std::uint8_t> encoded;
        Ascii85Writer ascii85(sink);
        for (int y = 0; y < page.heightPx && !sink.stopped(); ++y) {
            if (y % ROWS_BETWEEN_ESC_CHECKS == 0 && sink.checkAbort()) {
                if (y == 0) {
                    return false;
                }
                break;  // end the data here; the document still closes properly
            }
            const std::uint8_t* pixels =
                page.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(page.widthPx);
            if (bits == 1) {
                packRowBits(pixels, page.widthPx, oneBit, row.data());
            } else {
                packSamples(pixels, page.widthPx, bits, indexOf, row);
            }
            encoded.clear();
            EncodeRunLength(row.data(), row.size(), 128, encoded);
            ascii85.write(encoded);
        }
        ascii85.write({128});  // end of the run-length data
        ascii85.finish();
        return true;
    }

    // 2 or 4 bits a sample, the first pixel in the high bits of a byte.
    static void packSamples(const std::uint8_t* pixels, int count, int bits,
                            const std::array<std::uint8_t, 256>& indexOf, std::vector<std::uint8_t>& row)
    {
        std::fill(row.begin(), row.end(), 0);
        const int perByte = 8 / bits;
        for (int x = 0; x < count; ++x) {
            const int shift = 8 - bits * (x % perByte + 1);
            row[static_cast<std::size_t>(x / perByte)] |=
                static_cast<std::uint8_t>(indexOf[pixels[x]] << shift);
        }
    }

    int modeCode_ = 0;
    bool grayscale_ = false;
    bool landscape_ = false;
};

}  // namespace

std::unique_ptr<PrinterDriver> makePostScriptDriver()
{
    return std::make_unique<PostScriptDriver>();
}
