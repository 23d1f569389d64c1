// Pixels, lines, rectangles, bars, circles, arcs, ellipses and the flood fill.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/graphics/graphics_context.h"

namespace gfx {

namespace {

// Holds a product of two device distances exactly.
__extension__ typedef __int128 Wide;

}  // namespace

Painter::Painter(GraphicsContext& context) : context_(context)
{
    if (!context.device) {
        context.result = grNoInitGraph;
        return;
    }
    device_ = context.device.get();
    stride_ = static_cast<std::size_t>(device_->widthPx);
    left_ = 0;
    top_ = 0;
    right_ = device_->widthPx - 1;
    bottom_ = device_->heightPx - 1;
    const viewporttype& viewport = context.viewport;
    originX_ = viewport.left;
    originY_ = viewport.top;
    if (viewport.clip != 0) {
        left_ = std::max(left_, viewport.left);
        top_ = std::max(top_, viewport.top);
        right_ = std::min(right_, viewport.right);
        bottom_ = std::min(bottom_, viewport.bottom);
    }
    valid_ = left_ <= right_ && top_ <= bottom_;
    device_->changed();
}

void Painter::fillSpan(long long y, long long x1, long long x2)
{
    if (!valid_ || y < top_ || y > bottom_) {
        return;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    const int from = static_cast<int>(std::max<long long>(x1, left_));
    const int to = static_cast<int>(std::min<long long>(x2, right_));
    if (from > to) {
        return;
    }
    const int row = static_cast<int>(y);
    const std::uint8_t bits = fillPatternRow(context_, row);
    const std::uint8_t fill = mask(context_.fillColor);
    const std::uint8_t background = mask(context_.backgroundColor);
    std::uint8_t* pixel = &at(from, row);
    if (bits == 0xFF || bits == 0x00) {
        std::fill(pixel, pixel + (to - from + 1), bits == 0xFF ? fill : background);
        return;
    }
    std::uint8_t phase[8];
    for (int bit = 0; bit < 8; ++bit) {
        phase[bit] = (bits & (0x80u >> bit)) != 0 ? fill : background;
    }
    for (int x = from; x <= to; ++x, ++pixel) {
        *pixel = phase[x & 7];
    }
}

void drawDeviceLine(Painter& painter, long long x1, long long y1, long long x2, long long y2, std::uint8_t value,
                    unsigned pattern, int thickness, bool xorMode)
{
    if (!painter.valid()) {
        return;
    }
    const long long dx = x2 - x1;
    const long long dy = y2 - y1;
    const long long adx = std::llabs(dx);
    const long long ady = std::llabs(dy);
    const bool xMajor = adx >= ady;
    const long long steps = xMajor ? adx : ady;
    const long long minorSteps = xMajor ? ady : adx;
    const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long majorStart = xMajor ? x1 : y1;
    const long long minorStart = xMajor ? y1 : x1;

    // Step i lies at major = majorStart + majorSign * i and minor = minorStart +
    // minorSign * k(i), k(i) = floor((2 i minorSteps + steps) / (2 steps)): the
    // minor coordinate rounded to the nearest pixel, half-way cases away from the
    // start. Both coordinates grow monotonically with i, so the steps that can
    // touch the clip rectangle form one range, worked out before drawing: a line
    // reaching far outside costs no more than its visible part.
    const int offsets = thickness == THICK_WIDTH ? 1 : 0;
    const long long majorLow = xMajor ? painter.clipLeft() : painter.clipTop();
    const long long majorHigh = xMajor ? painter.clipRight() : painter.clipBottom();
    const long long minorLow = (xMajor ? painter.clipTop() : painter.clipLeft()) - offsets;
    const long long minorHigh = (xMajor ? painter.clipBottom() : painter.clipRight()) + offsets;
    long long first = 0;
    long long last = steps;
    if (majorSign > 0) {
        first = std::max(first, majorLow - majorStart);
        last = std::min(last, majorHigh - majorStart);
    } else {
        first = std::max(first, majorStart - majorHigh);
        last = std::min(last, majorStart - majorLow);
    }
    // The range of k that keeps the minor coordinate inside. Ends may lie a
    // whole int plus a viewport origin away, about 2^32 pixels, so products of
    // two distances reach 2^67 and are taken in 128 bits.
    const long long kLow = minorSign > 0 ? minorLow - minorStart : minorStart - minorHigh;
    const long long kHigh = minorSign > 0 ? minorHigh - minorStart : minorStart - minorLow;
    const long long twoSteps = 2 * std::max(steps, 1LL);
    if (minorSteps == 0) {
        if (kLow > 0 || kHigh < 0) {
            return;
        }
    } else {
        auto ceilDiv = [](Wide numerator, Wide denominator) {
            return numerator >= 0 ? (numerator + denominator - 1) / denominator : -((-numerator) / denominator);
        };
        // k(i) >= kLow  <=>  i >= ceil((2 steps kLow - steps) / (2 minorSteps))
        // k(i) <= kHigh <=>  i <  ceil((2 steps (kHigh + 1) - steps) / (2 minorSteps))
        const Wide lowStep = ceilDiv(Wide{twoSteps} * kLow - steps, Wide{2} * minorSteps);
        const Wide highStep = ceilDiv(Wide{twoSteps} * (kHigh + 1) - steps, Wide{2} * minorSteps) - 1;
        if (lowStep > last || highStep < first) {
            return;
        }
        first = std::max(first, static_cast<long long>(lowStep));
        last = std::min(last, static_cast<long long>(highStep));
    }
    if (first > last) {
        return;
    }
    const Wide numerator = Wide{2} * first * minorSteps + steps;
    long long k = static_cast<long long>(numerator / twoSteps);
    long long remainder = static_cast<long long>(numerator - Wide{k} * twoSteps);
    long long major = majorStart + majorSign * first;

    if (offsets == 0) {
        // Every step of a thin line from first to last lies inside the clip
        // rectangle (both ends do, and both coordinates move one way), so no
        // pixel needs a test of its own: a pointer walks the line, a pixel
        // along the major axis each step and one across whenever k grows.
        // Stroked text spends most of its time here.
        [[maybe_unused]] auto stepInside = [&](long long i) {
            const long long stepMajor = majorStart + majorSign * i;
            const long long stepMinor =
                minorStart + minorSign * static_cast<long long>((Wide{2} * i * minorSteps + steps) / twoSteps);
            return xMajor ? painter.inside(stepMajor, stepMinor) : painter.inside(stepMinor, stepMajor);
        };
        assert(stepInside(first) && stepInside(last) && "drawDeviceLine: the steps drawn leave the clip rectangle");
        const long long minor = minorStart + minorSign * k;
        std::uint8_t* pixel = xMajor ? &painter.at(static_cast<int>(major), static_cast<int>(minor))
                                     : &painter.at(static_cast<int>(minor), static_cast<int>(major));
        const std::ptrdiff_t majorStep = xMajor ? majorSign : majorSign * painter.rowStride();
        const std::ptrdiff_t minorStep = xMajor ? minorSign * painter.rowStride() : minorSign;
        for (long long i = first;; ++i) {
            if ((pattern & (0x8000u >> (i & 15))) != 0) {
                *pixel = xorMode ? static_cast<std::uint8_t>(*pixel ^ value) : value;
            }
            if (i == last) {
                break;  // the pointer never steps past the last pixel drawn
            }
            pixel += majorStep;
            remainder += 2 * minorSteps;
            if (remainder >= twoSteps) {
                remainder -= twoSteps;
                pixel += minorStep;
            }
        }
        return;
    }

    // A thick line's steps may lie just outside across the minor axis, with
    // one of their neighbours inside: each pixel is clipped on its own.
    for (long long i = first; i <= last; ++i) {
        if ((pattern & (0x8000u >> (i & 15))) != 0) {
            const long long minor = minorStart + minorSign * k;
            for (int offset = -offsets; offset <= offsets; ++offset) {
                if (xMajor) {
                    painter.plot(major, minor + offset, value, xorMode);
                } else {
                    painter.plot(minor + offset, major, value, xorMode);
                }
            }
        }
        major += majorSign;
        remainder += 2 * minorSteps;
        if (remainder >= twoSteps) {
            remainder -= twoSteps;
            ++k;
        }
    }
}

namespace {

unsigned currentLinePattern(const GraphicsContext& context)
{
    switch (context.lineStyle) {
    case DOTTED_LINE: return 0xCCCC;
    case CENTER_LINE: return 0xFC78;
    case DASHED_LINE: return 0xF8F8;
    case USERBIT_LINE: return context.lineUserPattern;
    default: return 0xFFFF;
    }
}

// A line in viewport coordinates with the current colour, style, thickness and
// write mode.
void styledLine(Painter& painter, int x1, int y1, int x2, int y2)
{
    if (!painter.valid()) {
        return;  // no device: mask() would read a device that is not there
    }
    GraphicsContext& context = painter.context();
    drawDeviceLine(painter, static_cast<long long>(x1) + painter.originX(), static_cast<long long>(y1) + painter.originY(),
                   static_cast<long long>(x2) + painter.originX(), static_cast<long long>(y2) + painter.originY(),
                   painter.mask(context.color), currentLinePattern(context), context.lineThickness,
                   context.writeMode == XOR_PUT);
}

// The outline points of one quadrant of an ellipse with radii a (x) and b (y),
// as offsets (x right, y up) from the centre, from the top (0, b) clockwise to
// (a, 0). Midpoint algorithm, integer arithmetic scaled by 4.
std::vector<std::pair<int, int>> quadrantPoints(int a, int b)
{
    std::vector<std::pair<int, int>> points;
    if (a == 0 || b == 0) {
        if (a == 0) {
            for (int y = b; y >= 0; --y) {
                points.emplace_back(0, y);
            }
        } else {
            for (int x = 0; x <= a; ++x) {
                points.emplace_back(x, 0);
            }
        }
        return points;
    }
    const long long a2 = static_cast<long long>(a) * a;
    const long long b2 = static_cast<long long>(b) * b;
    long long x = 0;
    long long y = b;
    long long dx = 0;
    long long dy = 2 * a2 * y;
    long long d1 = 4 * b2 - 4 * a2 * b + a2;
    while (dx < dy) {
        points.emplace_back(static_cast<int>(x), static_cast<int>(y));
        ++x;
        dx += 2 * b2;
        if (d1 < 0) {
            d1 += 4 * (dx + b2);
        } else {
            --y;
            dy -= 2 * a2;
            d1 += 4 * (dx - dy + b2);
        }
    }
    long long d2 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        points.emplace_back(static_cast<int>(x), static_cast<int>(y));
        --y;
        dy -= 2 * a2;
        if (d2 > 0) {
            d2 += 4 * (a2 - dy);
        } else {
            ++x;
            dx += 2 * b2;
            d2 += 4 * (dx - dy + a2);
        }
    }
    return points;
}

double normaliseDegrees(double degrees)
{
    double result = std::fmod(degrees, 360.0);
    if (result < 0) {
        result += 360.0;
    }
    return result;
}

// Outline of an ellipse or of the part of it from stangle to endangle
// (degrees, counter-clockwise from the positive x axis), in the current colour
// and line thickness; circles and arcs are always solid and drawn in copy mode.
void drawEllipseOutline(Painter& painter, int cx, int cy, int a, int b, int stangle, int endangle, bool whole)
{
    GraphicsContext& context = painter.context();
    const long long centreX = static_cast<long long>(cx) + painter.originX();
    const long long centreY = static_cast<long long>(cy) + painter.originY();
    const std::uint8_t value = painter.mask(context.color);
    const bool thick = context.lineThickness == THICK_WIDTH;

    const double start = normaliseDegrees(stangle);
    double sweep = normaliseDegrees(static_cast<double>(endangle) - stangle);
    if (sweep == 0.0 && endangle != stangle) {
        sweep = 360.0;
    }
    if (whole) {
        sweep = 360.0;
    }

    auto plotPen = [&](long long x, long long y) {
        painter.plot(x, y, value, false);
        if (thick) {
            painter.plot(x - 1, y, value, false);
            painter.plot(x + 1, y, value, false);
            painter.plot(x, y - 1, value, false);
            painter.plot(x, y + 1, value, false);
        }
    };

    const auto quadrant = quadrantPoints(a, b);
    for (const auto& [qx, qy] : quadrant) {
        const int mirrors[4][2] = {{qx, qy}, {-qx, qy}, {-qx, -qy}, {qx, -qy}};
        for (int m = 0; m < 4; ++m) {
            const int px = mirrors[m][0];
            const int py = mirrors[m][1];
            // Points on an axis appear in two mirrors; plot them once.
            if ((m == 1 || m == 2) && qx == 0) {
                continue;
            }
            if ((m == 2 || m == 3) && qy == 0) {
                continue;
            }
            if (sweep < 360.0) {
                const double angle = normaliseDegrees(
                    std::atan2(static_cast<double>(py) * std::max(a, 1), static_cast<double>(px) * std::max(b, 1)) *
                    180.0 / M_PI);
                const double fromStart = normaliseDegrees(angle - start);
                if (fromStart > sweep + 1e-9) {
                    continue;
                }
            }
            plotPen(centreX + px, centreY - py);
        }
    }

    const double startRadians = start * M_PI / 180.0;
    const double endRadians = (start + sweep) * M_PI / 180.0;
    context.lastArc.x = cx;
    context.lastArc.y = cy;
    context.lastArc.xstart = cx + static_cast<int>(std::lround(a * std::cos(startRadians)));
    context.lastArc.ystart = cy - static_cast<int>(std::lround(b * std::sin(startRadians)));
    context.lastArc.xend = cx + static_cast<int>(std::lround(a * std::cos(endRadians)));
    context.lastArc.yend = cy - static_cast<int>(std::lround(b * std::sin(endRadians)));
}

// Radii are limited so that the ellipse arithmetic stays inside 64 bits; no
// device is that large.
constexpr int MAX_RADIUS = 30000;

// The vertical radius that makes a circle of the given radius look round on
// the device.
int aspectRadius(const GraphicsContext& context, int radius)
{
    const long long xasp = context.device->xasp;
    const long long yasp = context.device->yasp;
    return static_cast<int>(std::min<long long>((static_cast<long long>(radius) * xasp + yasp / 2) / yasp, MAX_RADIUS));
}

}  // namespace
}  // namespace gfx

using gfx::GraphicsContext;
using gfx::graphicsContext;
using gfx::Painter;

// ---------------------------------------------------------------------------
// Clearing and pixels

void cleardevice()
{
    GraphicsContext& context = graphicsContext();
    if (!context.device) {
        context.result = grNoInitGraph;
        return;
    }
    gfx::Device& device = *context.device;
    const auto value = static_cast<std::uint8_t>(static_cast<std::uint8_t>(context.backgroundColor) & device.colorMask);
    std::fill(device.pixels, device.pixels + static_cast<std::size_t>(device.widthPx) * device.heightPx, value);
    device.changed();
    context.currentX = 0;
    context.currentY = 0;
}

void clearviewport()
{
    GraphicsContext& context = graphicsContext();
    Painter painter(context);
    if (painter.valid()) {
        const viewporttype& viewport = context.viewport;
        const std::uint8_t value = painter.mask(context.backgroundColor);
        for (int y = viewport.top; y <= viewport.bottom; ++y) {
            for (int x = viewport.left; x <= viewport.right; ++x) {
                painter.plot(x, y, value, false);
            }
        }
    }
    context.currentX = 0;
    context.currentY = 0;
}

void putpixel(int x, int y, int color)
{
    GraphicsContext& context = graphicsContext();
    Painter painter(context);
    if (painter.valid()) {
        painter.plot(static_cast<long long>(x) + painter.originX(), static_cast<long long>(y) + painter.originY(),
                     painter.mask(color), false);
    }
}

unsigned getpixel(int x, int y)
{
    const GraphicsContext& context = graphicsContext();
    if (!context.device) {
        return 0;
    }
    const gfx::Device& device = *context.device;
    const long long deviceX = static_cast<long long>(x) + context.viewport.left;
    const long long deviceY = static_cast<long long>(y) + context.viewport.top;
    if (deviceX < 0 || deviceY < 0 || deviceX >= device.widthPx || deviceY >= device.heightPx) {
        return 0;
    }
    return device.pixels[static_cast<std::size_t>(deviceY) * static_cast<std::size_t>(device.widthPx) +
                         static_cast<std::size_t>(deviceX)];
}

// ---------------------------------------------------------------------------
// Lines

void moveto(int x, int y)
{
    GraphicsContext& context = graphicsContext();
    context.currentX = x;
    context.currentY = y;
}

void moverel(int dx, int dy)
{
    GraphicsContext& context = graphicsContext();
    context.currentX += dx;
    context.currentY += dy;
}

void line(int x1, int y1, int x2, int y2)
{
    Painter painter(graphicsContext());
    gfx::styledLine(painter, x1, y1, x2, y2);
}

void lineto(int x, int y)
{
    GraphicsContext& context = graphicsContext();
    Painter painter(context);
    gfx::styledLine(painter, context.currentX, context.currentY, x, y);
    context.currentX = x;
    context.currentY = y;
}

void linerel(int dx, int dy)
{
    GraphicsContext& context = graphicsContext();
    lineto(context.currentX + dx, context.currentY + dy);
}

void rectangle(int left, int top, int right, int bottom)
{
    GraphicsContext& context = graphicsContext();
    Painter painter(context);
    if (!painter.valid()) {
        return;
    }
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    if (context.lineThickness == THICK_WIDTH) {
        gfx::styledLine(painter, left, top, right, top);
        gfx::styledLine(painter, right, top, right, bottom);
        gfx::styledLine(painter, right, bottom, left, bottom);
        gfx::styledLine(painter, left, bottom, left, top);
        return;
    }
    // Thin rectangles touch every pixel once, so XOR_PUT leaves no gaps at the
    // corners.
    gfx::styledLine(painter, left, top, right, top);
    if (bottom != top) {
        gfx::styledLine(painter, left, bottom, right, bottom);
    }
    if (bottom - top > 1) {
        gfx::styledLine(painter, left, top + 1, left, bottom - 1);
        if (right != left) {
            gfx::styledLine(painter, right, top + 1, right, bottom - 1);
        }
    }
}

// ---------------------------------------------------------------------------
// Bars

void bar(int left, int top, int right, int bottom)
{
    GraphicsContext& context = graphicsContext();
    Painter painter(context);
    if (!painter.valid()) {
        return;
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    const long long deviceTop = std::max<long long>(static_cast<long long>(top) + painter.originY(), painter.clipTop());
    const long long deviceBottom =
        std::min<long long>(static_cast<long long>(bottom) + painter.originY(), painter.clipBottom());
    for (long long y = deviceTop; y <= deviceBottom; ++y) {
        painter.fillSpan(y, static_cast<long long>(left) + painter.originX(),
                         static_cast<long long>(right) + painter.originX());
    }
}

void bar3d(int left, int top, int right, int bottom, int depth, int topflag)
{
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    bar(left, top, right, bottom);
    GraphicsContext& context = graphicsContext();
    Painter painter(context);
    if (!painter.valid()) {
        return;
    }
    // XOR_PUT is for lines and rectangles only: the outline goes in copy mode.
    const int writeMode = context.writeMode;
    context.writeMode = COPY_PUT;
    gfx::styledLine(painter, left, top, right, top);
    gfx::styledLine(painter, right, top, right, bottom);
    gfx::styledLine(painter, right, bottom, left, bottom);
    gfx::styledLine(painter, left, bottom, left, top);
    if (depth > 0) {
        gfx::styledLine(painter, right, top, right + depth, top - depth);
        gfx::styledLine(painter, right + depth, top - depth, right + depth, bottom - depth);
        gfx::styledLine(painter, right + depth, bottom - depth, right, bottom);
        if (topflag != 0) {
            gfx::styledLine(painter, left, top, left + depth, top - depth);
            gfx::styledLine(painter, left + depth, top - depth, right + depth, top - depth);
        }
    }
    context.writeMode = writeMode;
}

// ---------------------------------------------------------------------------
// Circles, arcs and ellipses

void circle(int x, int y, int radius)
{
    GraphicsContext& context = graphicsContext();
    Painter painter(context);
    if (!painter.valid() || radius < 0) {
        return;
    }
    radius = std::min(radius, gfx::MAX_RADIUS);
    gfx::drawEllipseOutline(painter, x, y, radius, gfx::aspectRadius(context, radius), 0, 360, true);
}

void arc(int x, int y, int stangle, int endangle, int radius)
{
    GraphicsContext& context = graphicsContext();
    Painter painter(context);
    if (!painter.valid() || radius < 0) {
        return;
    }
    radius = std::min(radius, gfx::MAX_RADIUS);
    gfx::drawEllipseOutline(painter, x, y, radius, gfx::aspectRadius(context, radius), stangle, endangle, false);
}

void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius)
{
    Painter painter(graphicsContext());
    if (!painter.valid() || xradius < 0 || yradius < 0) {
        return;
    }
    gfx::drawEllipseOutline(painter, x, y, std::min(xradius, gfx::MAX_RADIUS), std::min(yradius, gfx::MAX_RADIUS),
                            stangle, endangle, false);
}

void fillellipse(int x, int y, int xradius, int yradius)
{
    GraphicsContext& context = graphicsContext();
    Painter painter(context);
    if (!painter.valid() || xradius < 0 || yradius < 0) {
        return;
    }
    xradius = std::min(xradius, gfx::MAX_RADIUS);
    yradius = std::min(yradius, gfx::MAX_RADIUS);
    // Each row is filled out to the outline, which is then drawn over it.
    std::vector<int> halfWidth(static_cast<std::size_t>(yradius) + 1, -1);
    for (const auto& [qx, qy] : gfx::quadrantPoints(xradius, yradius)) {
        halfWidth[static_cast<std::size_t>(qy)] = std::max(halfWidth[static_cast<std::size_t>(qy)], qx);
    }
    const long long centreX = static_cast<long long>(x) + painter.originX();
    const long long centreY = static_cast<long long>(y) + painter.originY();
    for (int row = 0; row <= yradius; ++row) {
        const int half = halfWidth[static_cast<std::size_t>(row)];
        if (half < 0) {
            continue;
        }
        painter.fillSpan(centreY - row, centreX - half, centreX + half);
        if (row != 0) {
            painter.fillSpan(centreY + row, centreX - half, centreX + half);
        }
    }
    gfx::drawEllipseOutline(painter, x, y, xradius, yradius, 0, 360, true);
}

void getarccoords(arccoordstype* arccoords)
{
    if (arccoords != nullptr) {
        *arccoords = graphicsContext().lastArc;
    }
}

// ---------------------------------------------------------------------------
// Flood fill
//
// The region is every pixel 4-connected to the seed, inside the clip
// rectangle, whose colour differs from the border colour. A visited map decides
// membership on the picture as it was before the fill, so a pattern that paints
// the border colour can neither stop the fill early nor make it run forever.

namespace gfx {
namespace {

// Which pixels of the clip rectangle the fill has taken: one bit a pixel, one
// row of words a device row, each row made when the fill first reaches it, so
// a small fill on a big page touches little memory. Running out of memory
// throws std::bad_alloc, which the fill turns into grNoFloodMem.
class VisitedRows {
public:
    VisitedRows(int left, int top, int right, int bottom)
        : left_(left),
          top_(top),
          wordsPerRow_((static_cast<std::size_t>(right - left + 1) + 63) / 64),
          rowStart_(static_cast<std::size_t>(bottom - top + 1), NO_ROW)
    {
    }

    [[nodiscard]] bool contains(int x, int y) const
    {
        const std::ptrdiff_t start = rowStart_[static_cast<std::size_t>(y - top_)];
        if (start == NO_ROW) {
            return false;
        }
        const std::size_t column = static_cast<std::size_t>(x - left_);
        return ((pool_[static_cast<std::size_t>(start) + column / 64] >> (column % 64)) & 1u) != 0;
    }

    // Marks the pixels from..to (inclusive) of row y.
    void mark(int from, int to, int y)
    {
        std::uint64_t* words = row(y);
        std::size_t column = static_cast<std::size_t>(from - left_);
        const std::size_t end = static_cast<std::size_t>(to - left_);
        while (column <= end) {
            const std::size_t bit = column % 64;
            const std::size_t count = std::min<std::size_t>(64 - bit, end - column + 1);
            const std::uint64_t bits = count == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << count) - 1) << bit;
            words[column / 64] |= bits;
            column += count;
        }
    }

private:
    static constexpr std::ptrdiff_t NO_ROW = -1;

    // The words of row y, made clear on first use. Rows live in one pool, so
    // the pointer is good only until the next row is made.
    std::uint64_t* row(int y)
    {
        std::ptrdiff_t& start = rowStart_[static_cast<std::size_t>(y - top_)];
        if (start == NO_ROW) {
            start = static_cast<std::ptrdiff_t>(pool_.size());
            pool_.resize(pool_.size() + wordsPerRow_, 0);
        }
        return pool_.data() + start;
    }

    int left_;
    int top_;
    std::size_t wordsPerRow_;
    std::vector<std::ptrdiff_t> rowStart_;  // offset of each row in pool_, or NO_ROW
    std::vector<std::uint64_t> pool_;
};

}  // namespace
}  // namespace gfx

void floodfill(int x, int y, int border)
{
    GraphicsContext& context = graphicsContext();
    Painter painter(context);
    if (!painter.valid()) {
        return;
    }
    const long long seedX = static_cast<long long>(x) + painter.originX();
    const long long seedY = static_cast<long long>(y) + painter.originY();
    if (!painter.inside(seedX, seedY)) {
        return;
    }
    const std::uint8_t borderValue = painter.mask(border);
    if (painter.at(static_cast<int>(seedX), static_cast<int>(seedY)) == borderValue) {
        return;
    }

    try {
        gfx::VisitedRows visited(painter.clipLeft(), painter.clipTop(), painter.clipRight(), painter.clipBottom());
        auto fillable = [&](int px, int py) { return painter.at(px, py) != borderValue && !visited.contains(px, py); };

        struct Span {
            int y, x1, x2;
        };
        std::vector<Span> pending;

        // Grows the run through (px, py) to the left and right, paints it and
        // queues it for its neighbours; returns the run's right end.
        auto takeRun = [&](int px, int py) {
            int from = px;
            int to = px;
            while (from > painter.clipLeft() && fillable(from - 1, py)) {
                --from;
            }
            while (to < painter.clipRight() && fillable(to + 1, py)) {
                ++to;
            }
            visited.mark(from, to, py);
            painter.fillSpan(py, from, to);
            pending.push_back({py, from, to});
            return to;
        };

        // The seed's run, then every run that touches a taken run from above
        // or below, until none is left.
        takeRun(static_cast<int>(seedX), static_cast<int>(seedY));
        while (!pending.empty()) {
            const Span span = pending.back();
            pending.pop_back();
            for (int neighbour : {span.y - 1, span.y + 1}) {
                if (neighbour < painter.clipTop() || neighbour > painter.clipBottom()) {
                    continue;
                }
                for (int px = span.x1; px <= span.x2; ++px) {
                    if (fillable(px, neighbour)) {
                        px = takeRun(px, neighbour);
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        context.result = grNoFloodMem;
    }
}
