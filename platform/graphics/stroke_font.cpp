#include "platform/graphics/stroke_font.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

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

}  // namespace

std::optional<StrokeFont> StrokeFont::parse(std::string_view text)
{
    StrokeFont font;
    bool haveName = false, haveScale = false, haveCap = false, haveHeight = false;
    int nextCode = -1;

    std::size_t pos = 0;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size()) {
            return false;
        }
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        pos = end + 1;
        return true;
    };

    std::string_view line;
    // Header.
    while (nextLine(line)) {
        std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        const std::size_t space = content.find(' ');
        const std::string_view key = content.substr(0, space);
        const std::string_view value = space == std::string_view::npos ? std::string_view{} : content.substr(space + 1);
        bool ok = true;
        if (key == "font") {
            font.name_ = std::string(trim(value));
            haveName = !font.name_.empty();
        } else if (key == "scale") {
            ok = parseDouble(value, font.scale_) && font.scale_ > 0.0 && font.scale_ < 100.0;
            haveScale = ok;
        } else if (key == "baseline") {
            ok = parseInt(value, font.baseline_) && font.baseline_ >= -MAX_FONT_UNITS &&
                 font.baseline_ <= MAX_FONT_UNITS;
        } else if (key == "cap") {
            ok = parseInt(value, font.cap_) && font.cap_ > 0 && font.cap_ <= MAX_FONT_UNITS;
            haveCap = ok;
        } else if (key == "descent") {
            ok = parseInt(value, font.descent_) && font.descent_ >= 0 && font.descent_ <= MAX_FONT_UNITS;
        } else if (key == "height") {
            ok = parseInt(value, font.height_) && font.height_ > 0 && font.height_ <= MAX_FONT_UNITS;
            haveHeight = ok;
        } else if (key == "glyphs") {
            ok = parseInt(value, nextCode) && nextCode >= 0 && nextCode < 256;
            break;
        } else {
            ok = false;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    if (!haveName || !haveScale || !haveCap || !haveHeight || nextCode < 0 ||
        font.height_ < font.cap_ + font.descent_) {
        return std::nullopt;
    }

    // Glyph records; a record may continue over several lines.
    while (nextLine(line)) {
        if (trim(line).empty()) {
            continue;
        }
        if (nextCode > 255 || line.size() < 8) {
            return std::nullopt;
        }
        int pairs = 0;
        if (!parseInt(line.substr(5, 3), pairs) || pairs < 1) {
            return std::nullopt;
        }
        std::string data(line.substr(8));
        while (data.size() < static_cast<std::size_t>(pairs) * 2) {
            std::string_view more;
            if (!nextLine(more)) {
                return std::nullopt;
            }
            data.append(more);
        }
        if (!isCoordinate(data[0]) || !isCoordinate(data[1])) {
            return std::nullopt;
        }
        StrokeGlyph& glyph = font.glyphs_[static_cast<std::size_t>(nextCode)];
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
        ++nextCode;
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
