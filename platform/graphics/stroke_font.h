// Stroked (vector) fonts. The data format is text: a few "key value" header
// lines, then the line "glyphs N" and glyph records in the Hershey text format,
// one record per character code from N upward. A record is a five-character id,
// a three-digit count of coordinate pairs, then the pairs: the first pair holds
// the glyph's left and right extents, each further pair a point, " R" lifting
// the pen. Coordinates are letters, 'R' being zero; y grows downward.
//
// Header keys (all in font units unless said otherwise):
//   font NAME      four-letter font name ("TRIP", "LITT", "BOLD")
//   scale S        pixels per font unit at the font's own size (size 4)
//   baseline B     the y of the baseline
//   cap C          height of a capital letter above the baseline
//   descent D      depth of descenders below the baseline
//   height H       what textheight reports; at least cap + descent
//
// A font whose header or glyph records fall outside these rules is refused
// whole: scale between 0 and 100 (neither included), cap and height 1 to 255,
// descent 0 to 255, baseline -255 to 255, and every coordinate letter a
// printable ASCII character (' ' to '~').
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StrokeGlyph {
    bool present = false;
    int left = 0;
    int right = 0;
    // Polylines in font units; a point with penUp set starts a new polyline.
    struct Point {
        std::int8_t x;
        std::int8_t y;
        bool penUp;
    };
    std::vector<Point> points;
    int advance() const { return right - left; }
};

class StrokeFont {
public:
    // The font the text describes, or nothing when it is not a valid font.
    [[nodiscard]] static std::optional<StrokeFont> parse(std::string_view text);

    const std::string& name() const { return name_; }
    double scale() const { return scale_; }
    int baseline() const { return baseline_; }
    int capHeight() const { return cap_; }
    int descent() const { return descent_; }
    int height() const { return height_; }
    const StrokeGlyph& glyph(unsigned char code) const { return glyphs_[code]; }

    // Sum of the advances of the glyphs of text, in font units.
    long advanceUnits(std::string_view text) const;

private:
    std::string name_;
    double scale_ = 1.0;
    int baseline_ = 0;
    int cap_ = 0;
    int descent_ = 0;
    int height_ = 0;
    std::array<StrokeGlyph, 256> glyphs_{};
};
