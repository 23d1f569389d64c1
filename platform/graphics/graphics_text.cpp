// Text: the 8 x 8 bitmap font (code page 437) and the stroked fonts.
//
// Placement. The 8 x 8 font's text box is textwidth x textheight pixels; LEFT
// and TOP put its first column and row at the point, RIGHT and BOTTOM its last,
// CENTER its middle (the lower-right of the two middle pixels). A stroked
// text's box runs from the font's ascent above the baseline to its descent
// below; TOP puts the top of the box at the point, BOTTOM its bottom, and
// CENTER centres the capital letters on the point, so that capitals look
// centred whatever the font's descent.
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/graphics/bitmap_font.h"
#include "platform/graphics/graphics_context.h"

namespace gfx {
namespace {

// Character sizes 1..10 of a stroked font as multiples of its own size.
constexpr int SIZE_MULTIPLIERS[11][2] = {
    {1, 1}, {1, 3}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1},
};

const StrokeFont* currentStrokeFont(const GraphicsContext& context)
{
    if (context.text.font == DEFAULT_FONT) {
        return nullptr;
    }
    const auto& font = context.fonts[static_cast<std::size_t>(context.text.font)];
    return font.has_value() ? &*font : nullptr;
}

int bitmapSize(const GraphicsContext& context)
{
    return context.text.charSize < 1 ? 1 : context.text.charSize;
}

// Pixels per font unit along the writing direction and across it.
struct StrokeScale {
    double along;
    double across;
};

StrokeScale strokeScale(const GraphicsContext& context, const StrokeFont& font)
{
    double alongFactor = 0;
    double acrossFactor = 0;
    if (context.text.charSize == 0) {
        alongFactor = static_cast<double>(context.userMultX) / context.userDivX;
        acrossFactor = static_cast<double>(context.userMultY) / context.userDivY;
    } else {
        const auto& multiplier = SIZE_MULTIPLIERS[context.text.charSize];
        alongFactor = acrossFactor = static_cast<double>(multiplier[0]) / multiplier[1];
    }
    return {font.scale() * alongFactor, font.scale() * acrossFactor};
}

// Widths and heights are truncated; the small allowance keeps exact products
// such as 2.0 * 32 from falling a hair short.
int truncatePixels(double value)
{
    return static_cast<int>(std::floor(value + 1e-7));
}

void drawBitmapText(Painter& painter, int x, int y, std::string_view text)
{
    GraphicsContext& context = painter.context();
    const int n = bitmapSize(context);
    const long long length = static_cast<long long>(text.size());
    const long long along = 8LL * n * length;  // extent along the writing direction
    const long long across = 8LL * n;
    const bool vertical = context.text.direction == VERT_DIR;
    const long long boxWidth = vertical ? across : along;
    const long long boxHeight = vertical ? along : across;

    long long left = static_cast<long long>(x) + painter.originX();
    long long top = static_cast<long long>(y) + painter.originY();
    if (context.text.horiz == CENTER_TEXT) {
        left -= boxWidth / 2;
    } else if (context.text.horiz == RIGHT_TEXT) {
        left -= boxWidth - 1;
    }
    if (context.text.vert == CENTER_TEXT) {
        top -= boxHeight / 2;
    } else if (context.text.vert == BOTTOM_TEXT) {
        top -= boxHeight - 1;
    }

    const std::uint8_t value = painter.mask(context.color);
    for (long long i = 0; i < length; ++i) {
        const auto& glyph = BITMAP_FONT_8X8[static_cast<unsigned char>(text[static_cast<std::size_t>(i)])];
        for (int gy = 0; gy < 8; ++gy) {
            const std::uint8_t bits = glyph[gy];
            if (bits == 0) {
                continue;
            }
            for (int gx = 0; gx < 8; ++gx) {
                if ((bits & (0x80u >> gx)) == 0) {
                    continue;
                }
                // Vertical text runs upward: the glyph's top faces left.
                long long px = 0;
                long long py = 0;
                if (vertical) {
                    px = left + static_cast<long long>(gy) * n;
                    py = top + boxHeight - 1 - 8LL * n * i - static_cast<long long>(gx) * n - (n - 1);
                } else {
                    px = left + 8LL * n * i + static_cast<long long>(gx) * n;
                    py = top + static_cast<long long>(gy) * n;
                }
                for (int dy = 0; dy < n; ++dy) {
                    for (int dx = 0; dx < n; ++dx) {
                        painter.plot(px + dx, py + dy, value, false);
                    }
                }
            }
        }
    }
}

void drawStrokeText(Painter& painter, const StrokeFont& font, int x, int y, std::string_view text)
{
    GraphicsContext& context = painter.context();
    const StrokeScale scale = strokeScale(context, font);
    const bool vertical = context.text.direction == VERT_DIR;
    const double width = static_cast<double>(font.advanceUnits(text)) * scale.along;
    const double ascent = static_cast<double>(font.height() - font.descent()) * scale.across;
    const double descent = static_cast<double>(font.descent()) * scale.across;
    const double cap = static_cast<double>(font.capHeight()) * scale.across;

    // Where the text starts along its direction, and where its baseline lies
    // across it, relative to the point.
    double start = 0;
    if (vertical ? context.text.vert == CENTER_TEXT : context.text.horiz == CENTER_TEXT) {
        start = -width / 2;
    } else if (vertical ? context.text.vert == TOP_TEXT : context.text.horiz == RIGHT_TEXT) {
        start = -width;
    }
    const int acrossJustify = vertical ? context.text.horiz : context.text.vert;
    // For vertical text the glyph tops face left (smaller x), so "top" across
    // the text is the left side.
    const bool topSide = vertical ? acrossJustify == LEFT_TEXT : acrossJustify == TOP_TEXT;
    const bool bottomSide = vertical ? acrossJustify == RIGHT_TEXT : acrossJustify == BOTTOM_TEXT;
    double baseline = cap / 2;
    if (topSide) {
        baseline = ascent;
    } else if (bottomSide) {
        baseline = -descent;
    }

    const double originX = static_cast<double>(x) + painter.originX();
    const double originY = static_cast<double>(y) + painter.originY();
    const std::uint8_t value = painter.mask(context.color);
    auto toDevice = [&](double alongUnits, int glyphY, long long& px, long long& py) {
        const double u = start + alongUnits * scale.along;
        const double v = baseline + static_cast<double>(glyphY - font.baseline()) * scale.across;
        if (vertical) {
            px = std::llround(originX + v);
            py = std::llround(originY - u);
        } else {
            px = std::llround(originX + u);
            py = std::llround(originY + v);
        }
    };

    double pen = 0;
    for (unsigned char code : text) {
        const StrokeGlyph& glyph = font.glyph(code);
        if (!glyph.present) {
            continue;
        }
        long long lastX = 0;
        long long lastY = 0;
        for (const StrokeGlyph::Point& point : glyph.points) {
            long long px = 0;
            long long py = 0;
            toDevice(pen + point.x - glyph.left, point.y, px, py);
            if (point.penUp) {
                painter.plot(px, py, value, false);
            } else {
                drawDeviceLine(painter, lastX, lastY, px, py, value, 0xFFFF, NORM_WIDTH, false);
            }
            lastX = px;
            lastY = py;
        }
        pen += glyph.advance();
    }
}

}  // namespace
}  // namespace gfx

using gfx::GraphicsContext;
using gfx::graphicsContext;

void outtextxy(int x, int y, const char* textstring)
{
    GraphicsContext& context = graphicsContext();
    gfx::Painter painter(context);
    if (!painter.valid() || textstring == nullptr) {
        return;
    }
    const std::string_view text(textstring);
    if (const StrokeFont* font = gfx::currentStrokeFont(context)) {
        gfx::drawStrokeText(painter, *font, x, y, text);
    } else {
        gfx::drawBitmapText(painter, x, y, text);
    }
}

void outtext(const char* textstring)
{
    GraphicsContext& context = graphicsContext();
    outtextxy(context.currentX, context.currentY, textstring);
    if (context.text.direction == HORIZ_DIR && context.text.horiz == LEFT_TEXT) {
        context.currentX += textwidth(textstring);
    }
}

int textwidth(const char* textstring)
{
    const GraphicsContext& context = graphicsContext();
    if (textstring == nullptr) {
        return 0;
    }
    const std::string_view text(textstring);
    if (const StrokeFont* font = gfx::currentStrokeFont(context)) {
        return gfx::truncatePixels(static_cast<double>(font->advanceUnits(text)) *
                                   gfx::strokeScale(context, *font).along);
    }
    return 8 * gfx::bitmapSize(context) * static_cast<int>(text.size());
}

int textheight(const char* textstring)
{
    (void)textstring;  // every text of a font has the font's height
    const GraphicsContext& context = graphicsContext();
    if (const StrokeFont* font = gfx::currentStrokeFont(context)) {
        return gfx::truncatePixels(static_cast<double>(font->height()) * gfx::strokeScale(context, *font).across);
    }
    return 8 * gfx::bitmapSize(context);
}
