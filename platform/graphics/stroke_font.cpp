#include "platform/graphics/stroke_font.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// No measure of a font may go beyond this many font units either way. Glyph
// coordinates are the letters ' ' to '~', -50 to 44 units, so a real font
// stays far inside; the limit keeps every sum and scaled size of a font's
// measures inside an int, whatever a damaged or crafted font file holds.
constexpr int MAX_FONT_UNITS = 255;

// Glyph coordinates are printable ASCII letters; anything else is damage.
constexpr char FIRST_COORDINATE = ' ';
constexpr char LAST_COORDINATE = '~';

bool isCoordinate(char letter)
{
    return letter >= FIRST_COORDINATE && letter <= LAST_COORDINATE;
}

bool parseInt(std::string_view s, int& value)
{
    s = trim(s);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc{} && end == s.data() + s.size();
}

bool parseDouble(std::string_view s, double& value)
{
    std::string copy(trim(s));
    if (copy.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

// The font text one line at a time, without its line end ("\n" or "\r\n").
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // The next line, or false at the end of the text.
    [[nodiscard]] bool next(std::string_view& line)
    {
        if (pos_ >= text_.size()) {
            return false;
        }
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) {
            end = text_.size();
        }
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        pos_ = end + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

struct FontHeader {
    std::string name;
    double scale = 1.0;
    int baseline = 0;
    int cap = 0;
    int descent = 0;
    int height = 0;
    int firstCode = -1;  // the character code of the first glyph record; -1 until the "glyphs" line
};

// The header up to and including its "glyphs" line, or nothing when a line is
// unknown or out of range, a required key or the "glyphs" line is missing, or
// height has no room for cap and descent.
[[nodiscard]] std::optional<FontHeader> parseHeader(LineReader& lines)
{
    FontHeader header;
    bool haveName = false, haveScale = false, haveCap = false, haveHeight = false;
    std::string_view line;
    while (lines.next(line)) {
        const std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        const std::size_t space = content.find(' ');
        const std::string_view key = content.substr(0, space);
        const std::string_view value = space == std::string_view::npos ? std::string_view{} : content.substr(space + 1);
        bool ok = true;
        if (key == "font") {
            header.name = std::string(trim(value));
            haveName = !header.name.empty();
        } else if (key == "scale") {
            ok = parseDouble(value, header.scale) && header.scale > 0.0 && header.scale < 100.0;
            haveScale = ok;
        } else if (key == "baseline") {
            ok = parseInt(value, header.baseline) && header.baseline >= -MAX_FONT_UNITS &&
                 header.baseline <= MAX_FONT_UNITS;
        } else if (key == "cap") {
            ok = parseInt(value, header.cap) && header.cap > 0 && header.cap <= MAX_FONT_UNITS;
            haveCap = ok;
        } else if (key == "descent") {
            ok = parseInt(value, header.descent) && header.descent >= 0 && header.descent <= MAX_FONT_UNITS;
        } else if (key == "height") {
            ok = parseInt(value, header.height) && header.height > 0 && header.height <= MAX_FONT_UNITS;
            haveHeight = ok;
        } else if (key == "glyphs") {
            // The last header line: the records follow. Its value is the
            // first glyph's character code, a whole number from 0 to 255.
            if (!parseInt(value, header.firstCode) || header.firstCode < 0 || header.firstCode > 255) {
                return std::nullopt;
            }
            break;
        } else {
            ok = false;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    if (!haveName || !haveScale || !haveCap || !haveHeight || header.firstCode < 0 ||
        header.height < header.cap + header.descent) {
        return std::nullopt;
    }
    return header;
}

// One glyph record starting at firstLine, continued over further lines until
// it holds all its pairs; nothing when the record is malformed or cut short.
[[nodiscard]] std::optional<StrokeGlyph> parseGlyph(std::string_view firstLine, LineReader& lines)
{
    // Five characters of id (not used: records go by their place), then the
    // three-digit pair count.
    if (firstLine.size() < 8) {
        return std::nullopt;
    }
    int pairs = 0;
    if (!parseInt(firstLine.substr(5, 3), pairs) || pairs < 1) {
        return std::nullopt;
    }
    std::string data(firstLine.substr(8));
    while (data.size() < static_cast<std::size_t>(pairs) * 2) {
        std::string_view more;
        if (!lines.next(more)) {
            return std::nullopt;
        }
        data.append(more);
    }
    if (!isCoordinate(data[0]) || !isCoordinate(data[1])) {
        return std::nullopt;
    }
    StrokeGlyph glyph;
    glyph.present = true;
    glyph.left = data[0] - 'R';
    glyph.right = data[1] - 'R';
    bool penUp = true;
    for (int i = 1; i < pairs; ++i) {
        const char cx = data[static_cast<std::size_t>(2 * i)];
        const char cy = data[static_cast<std::size_t>(2 * i + 1)];
        if (cx == ' ' && cy == 'R') {
            penUp = true;
            continue;
        }
        if (!isCoordinate(cx) || !isCoordinate(cy)) {
            return std::nullopt;
        }
        glyph.points.push_back({static_cast<std::int8_t>(cx - 'R'), static_cast<std::int8_t>(cy - 'R'), penUp});
        penUp = false;
    }
    // A glyph whose extents hold no room although it has strokes (a slip
    // in the source data) takes the room of its strokes and a little space.
    if (glyph.right <= glyph.left && !glyph.points.empty()) {
        int low = glyph.points.front().x;
        int high = low;
        for (const StrokeGlyph::Point& point : glyph.points) {
            low = std::min<int>(low, point.x);
            high = std::max<int>(high, point.x);
        }
        glyph.left = low - 2;
        glyph.right = high + 2;
    }
    return glyph;
}

}  // namespace

std::optional<StrokeFont> StrokeFont::parse(std::string_view text)
{
    LineReader lines(text);
    std::optional<FontHeader> header = parseHeader(lines);
    if (!header) {
        return std::nullopt;
    }
    StrokeFont font;
    font.name_ = std::move(header->name);
    font.scale_ = header->scale;
    font.baseline_ = header->baseline;
    font.cap_ = header->cap;
    font.descent_ = header->descent;
    font.height_ = header->height;

    // One record a character code, from the header's first code upward; blank
    // lines between records are allowed.
    int code = header->firstCode;
    std::string_view line;
    while (lines.next(line)) {
        if (trim(line).empty()) {
            continue;
        }
        if (code > 255) {
            return std::nullopt;
        }
        std::optional<StrokeGlyph> glyph = parseGlyph(line, lines);
        if (!glyph) {
            return std::nullopt;
        }
        font.glyphs_[static_cast<std::size_t>(code)] = std::move(*glyph);
        ++code;
    }
    return font;
}

long StrokeFont::advanceUnits(std::string_view text) const
{
    long units = 0;
    for (unsigned char c : text) {
        if (glyphs_[c].present) {
            units += glyphs_[c].advance();
        }
    }
    return units;
}
