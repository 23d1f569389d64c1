// Speed of the graphics library's drawing operations on the two devices the
// program draws on: the 640 x 480 16-colour VGA screen and a 300 DPI US Letter
// printer page (2550 x 3300 pixels, colour numbers kept as given).
//
// Every benchmark opens its device in a fresh graphics context, checks once
// that the operation really drew what it should (a benchmark of an operation
// that does nothing is skipped with an error instead of reporting a fine
// time), and then times the operation alone. Each timed iteration reads a
// pixel back so that the drawing cannot be dropped.
//
// Items: pixels for bars, flood fills and images; lines for lines; characters
// for text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_checks.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "platform/printers/printer_driver.h"

namespace {

using benchcheck::expect;
using benchcheck::pixelMismatch;

enum class Target { Screen, Page };

constexpr int PAGE_WIDTH = 2550;   // 8.5 inches at 300 DPI
constexpr int PAGE_HEIGHT = 3300;  // 11 inches at 300 DPI

// The letter page of a 300 DPI printer. The finished page goes nowhere: only
// the drawing is measured.
class BenchPage final : public PrinterDriver {
public:
    int open(int, PageFormat& format) override
    {
        format.widthPx = PAGE_WIDTH;
        format.heightPx = PAGE_HEIGHT;
        format.xasp = 10000;
        format.yasp = 10000;
        format.maxColor = 255;
        format.colorMask = 0xFF;
        return grOk;
    }
    ports::PageResult printPage(const PageRaster&) override { return {}; }
};

std::unique_ptr<PrinterDriver> makeBenchPage()
{
    return std::make_unique<BenchPage>();
}

// A colour number for the target: the screen's own 16 colours, and on the page
// the same colour with high bits set, which the page must keep.
int ink(Target target, int colour)
{
    return target == Target::Page ? colour | 0xA0 : colour;
}

// One device, open in a graphics context of its own for the life of the
// session, with the display driver and the built-in fonts registered.
class Session {
public:
    explicit Session(Target target) : scope_(*context_)
    {
        registerbgidriver(&EGAVGA_driver);
        registerbgifont(&triplex_font);
        registerbgifont(&small_font);
        if (target == Target::Screen) {
            int driver = VGA;
            int mode = VGAHI;
            initgraph(&driver, &mode, "");
        } else {
            addPrinterDriver("BENCHPAGE", &makeBenchPage);
            int driver = installuserdriver("BENCHPAGE", nullptr);
            int mode = 0;
            initgraph(&driver, &mode, "");
        }
        const int result = graphresult();
        const int wantWidth = target == Target::Screen ? 640 : PAGE_WIDTH;
        const int wantHeight = target == Target::Screen ? 480 : PAGE_HEIGHT;
        if (result != grOk) {
            error_ = std::string("initgraph failed: ") + grapherrormsg(result);
        } else if (getmaxx() + 1 != wantWidth || getmaxy() + 1 != wantHeight) {
            error_ = "device is " + std::to_string(getmaxx() + 1) + " x " + std::to_string(getmaxy() + 1) +
                     ", expected " + std::to_string(wantWidth) + " x " + std::to_string(wantHeight);
        }
    }
    ~Session() { closegraph(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Skips the benchmark when the device did not open as asked.
    bool ready(benchmark::State& state) const
    {
        if (!error_.empty()) {
            state.SkipWithError(error_.c_str());
            return false;
        }
        return true;
    }

private:
    std::unique_ptr<gfx::GraphicsContext> context_ = std::make_unique<gfx::GraphicsContext>();
    gfx::ScopedGraphicsContext scope_;
    std::string error_;
};

// ---------------------------------------------------------------------------
// 1. A bar over the whole device.

void BM_Bar(benchmark::State& state, Target target, int pattern)
{
    Session session(target);
    if (!session.ready(state)) {
        return;
    }
    const int maxX = getmaxx();
    const int maxY = getmaxy();
    const int colours[2] = {ink(target, YELLOW), ink(target, LIGHTBLUE)};
    const int background = ink(target, BLUE);
    setbkcolor(background);

    // A solid bar paints every pixel; WIDE_DOT_FILL sets one pixel in
    // sixteen (bits in four rows of eight), the rest taking the background.
    setfillstyle(pattern, colours[1]);
    bar(0, 0, maxX, maxY);
    std::int64_t filled = 0;
    std::int64_t other = 0;
    for (int y = 0; y <= maxY; ++y) {
        for (int x = 0; x <= maxX; ++x) {
            const unsigned value = getpixel(x, y);
            filled += value == static_cast<unsigned>(colours[1]) ? 1 : 0;
            other += value != static_cast<unsigned>(colours[1]) && value != static_cast<unsigned>(background) ? 1 : 0;
        }
    }
    const auto area = static_cast<std::int64_t>(maxX + 1) * (maxY + 1);
    const bool coverageOk = pattern == SOLID_FILL ? filled == area : std::llabs(filled * 16 - area) * 100 <= area;
    if (!expect(state, coverageOk && other == 0 && getpixel(0, 0) == static_cast<unsigned>(colours[1]),
                "bar painted " + std::to_string(filled) + " of " + std::to_string(area) +
                    " pixels in the fill colour and " + std::to_string(other) + " in neither colour")) {
        return;
    }

    std::size_t n = 0;
    for (auto _ : state) {
        setfillstyle(pattern, colours[n++ & 1]);
        bar(0, 0, maxX, maxY);
        benchmark::DoNotOptimize(getpixel(maxX, maxY));
    }
    const int last = colours[(n - 1) & 1];
    if (!expect(state, getpixel(0, 0) == static_cast<unsigned>(last),
                pixelMismatch("bar", 0, 0, getpixel(0, 0), last))) {
        return;
    }
    const auto pixels = static_cast<std::int64_t>(maxX + 1) * (maxY + 1);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * pixels);
    state.counters["px/op"] = static_cast<double>(pixels);
}

// ---------------------------------------------------------------------------
// 2. 1,000 lines of assorted directions and lengths.

struct Segment {
    int x1, y1, x2, y2;
};

// A fixed set of lines across a device of the given size: a third short (up
// to 5% of the diagonal), a third medium (up to 30%), a third long (up to the
// whole diagonal); every eighth exactly horizontal, vertical or diagonal, the
// rest at any angle. End points are kept on the device.
std::vector<Segment> assortedLines(int width, int height, int count)
{
    std::mt19937 random(20240601u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double diagonal = std::hypot(width, height);
    const double reach[3] = {0.05, 0.30, 1.0};
    std::vector<Segment> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int x1 = static_cast<int>(unit(random) * width);
        const int y1 = static_cast<int>(unit(random) * height);
        double angle = unit(random) * 2 * std::numbers::pi;
        if (i % 8 == 0) {
            angle = static_cast<double>((i / 8) % 8) * std::numbers::pi / 4;
        }
        const double length = std::max(2.0, reach[i % 3] * diagonal * unit(random));
        const int x2 = std::clamp(static_cast<int>(std::lround(x1 + length * std::cos(angle))), 0, width - 1);
        const int y2 = std::clamp(static_cast<int>(std::lround(y1 + length * std::sin(angle))), 0, height - 1);
        lines.push_back({x1, y1, x2, y2});
    }
    return lines;
}

void BM_Lines(benchmark::State& state, Target target, int thickness)
{
    Session session(target);
    if (!session.ready(state)) {
        return;
    }
    const int width = getmaxx() + 1;
    const int height = getmaxy() + 1;
    const std::vector<Segment> lines = assortedLines(width, height, 1000);
    std::int64_t steps = 0;  // pixels along the lines, counted once per line
    for (const Segment& s : lines) {
        steps += std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)) + 1;
    }
    const int colours[2] = {ink(target, WHITE), ink(target, LIGHTRED)};
    setlinestyle(SOLID_LINE, 0, thickness);
    cleardevice();

    std::size_t n = 0;
    for (auto _ : state) {
        setcolor(colours[n++ & 1]);
        for (const Segment& s : lines) {
            line(s.x1, s.y1, s.x2, s.y2);
        }
        benchmark::DoNotOptimize(getpixel(lines.back().x2, lines.back().y2));
    }

    // Both ends of the last line carry the last colour, and so does the pixel
    // beside the middle of a horizontal line when the line is thick.
    const int last = colours[(n - 1) & 1];
    const Segment& end = lines.back();
    if (!expect(state,
                getpixel(end.x1, end.y1) == static_cast<unsigned>(last) &&
                    getpixel(end.x2, end.y2) == static_cast<unsigned>(last),
                pixelMismatch("line end", end.x2, end.y2, getpixel(end.x2, end.y2), last))) {
        return;
    }
    if (thickness == THICK_WIDTH) {
        setcolor(ink(target, GREEN));
        line(10, 20, 60, 20);
        if (!expect(state,
                    getpixel(35, 19) == static_cast<unsigned>(ink(target, GREEN)) &&
                        getpixel(35, 21) == static_cast<unsigned>(ink(target, GREEN)),
                    pixelMismatch("thick line", 35, 19, getpixel(35, 19), ink(target, GREEN)))) {
            return;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(lines.size()));
    // Pixels plotted: a thick line plots three per step, less the few that a
    // line along the device edge loses to clipping.
    state.counters["px/op"] = static_cast<double>(steps * (thickness == THICK_WIDTH ? 3 : 1));
}

// ---------------------------------------------------------------------------
// 3. Flood fill of a region bounded by a rectangle.

// Fills the inside of a rectangle outline whose inside is width x height
// pixels, top-left inside pixel at (left, top).
void BM_FloodFill(benchmark::State& state, Target target, int left, int top, int width, int height)
{
    Session session(target);
    if (!session.ready(state)) {
        return;
    }
    const int border = ink(target, WHITE);
    const int background = ink(target, BLACK);
    const int colours[2] = {ink(target, LIGHTGREEN), ink(target, MAGENTA)};
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    setbkcolor(background);
    cleardevice();
    setcolor(border);
    rectangle(left - 1, top - 1, right + 1, bottom + 1);
    const int seedX = left + width / 2;
    const int seedY = top + height / 2;

    // One fill reaches all four inside corners and nothing outside the
    // outline; later fills cover the same region whatever colour it holds.
    setfillstyle(SOLID_FILL, colours[1]);
    floodfill(seedX, seedY, border);
    const bool outsideOnDevice = right + 2 <= getmaxx();
    if (!expect(state,
                getpixel(left, top) == static_cast<unsigned>(colours[1]) &&
                    getpixel(right, bottom) == static_cast<unsigned>(colours[1]) &&
                    getpixel(left, bottom) == static_cast<unsigned>(colours[1]) &&
                    getpixel(right, top) == static_cast<unsigned>(colours[1]) &&
                    getpixel(right + 1, bottom) == static_cast<unsigned>(border) &&
                    (!outsideOnDevice || getpixel(right + 2, bottom) == static_cast<unsigned>(background)),
                pixelMismatch("floodfill", right, bottom, getpixel(right, bottom), colours[1]))) {
        return;
    }

    std::size_t n = 0;
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, colours[n++ & 1]);
        floodfill(seedX, seedY, border);
        benchmark::DoNotOptimize(getpixel(right, bottom));
    }
    const int last = colours[(n - 1) & 1];
    if (!expect(state, getpixel(left, top) == static_cast<unsigned>(last),
                pixelMismatch("floodfill", left, top, getpixel(left, top), last))) {
        return;
    }
    const auto pixels = static_cast<std::int64_t>(width) * height;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * pixels);
    state.counters["px/op"] = static_cast<double>(pixels);
}

// ---------------------------------------------------------------------------
// 4. getimage then putimage of a 300 x 200 area.

void BM_GetPutImage(benchmark::State& state, Target target)
{
    Session session(target);
    if (!session.ready(state)) {
        return;
    }
    constexpr int WIDTH = 300;
    constexpr int HEIGHT = 200;
    const int fromX = 17;  // not on a byte boundary of the image rows
    const int fromY = 23;
    const int toX = 331;
    const int toY = 251;

    // Source: every one of the 16 colours in stripes crossed with a pattern,
    // so that all four planes of the block vary.
    cleardevice();
    for (int colour = 0; colour < 16; ++colour) {
        setfillstyle(colour % 2 == 0 ? SOLID_FILL : HATCH_FILL, colour);
        setbkcolor(15 - colour);
        bar(fromX + colour * 19, fromY, fromX + colour * 19 + 18, fromY + HEIGHT - 1);
    }
    const unsigned size = imagesize(fromX, fromY, fromX + WIDTH - 1, fromY + HEIGHT - 1);
    if (!expect(state, size != 0xFFFF && graphresult() == grOk, "imagesize refused a 300 x 200 block")) {
        return;
    }
    std::vector<std::uint8_t> block(size);

    getimage(fromX, fromY, fromX + WIDTH - 1, fromY + HEIGHT - 1, block.data());
    putimage(toX, toY, block.data(), COPY_PUT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const unsigned want = getpixel(fromX + x, fromY + y);
            const unsigned got = getpixel(toX + x, toY + y);
            if (want != got) {
                expect(state, false, pixelMismatch("putimage", toX + x, toY + y, got, static_cast<int>(want)));
                return;
            }
        }
    }

    for (auto _ : state) {
        getimage(fromX, fromY, fromX + WIDTH - 1, fromY + HEIGHT - 1, block.data());
        putimage(toX, toY, block.data(), COPY_PUT);
        benchmark::DoNotOptimize(getpixel(toX + WIDTH - 1, toY + HEIGHT - 1));
    }
    const auto pixels = static_cast<std::int64_t>(WIDTH) * HEIGHT;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * pixels);
    state.counters["px/op"] = static_cast<double>(pixels);
}

// ---------------------------------------------------------------------------
// 5. The licence: a ten-letter text in the bold stroked font fitted to a
// height, drawn five times a pixel apart to embolden it.

constexpr const char* LICENCE = "ABCDEFGHWM";

void BM_Licence(benchmark::State& state, Target target, int heightPx)
{
    Session session(target);
    if (!session.ready(state)) {
        return;
    }
    settextstyle(BOLD_FONT, HORIZ_DIR, 0);
    textsettingstype settings{};
    gettextsettings(&settings);
    if (!expect(state, settings.font == BOLD_FONT,
                "BOLD.CHR not found (current directory or data/ beside the program)")) {
        return;
    }
    setusercharsize(1, 1, 1, 1);
    const int unitHeight = textheight("H");
    const int ysize = heightPx * 100 / unitHeight;
    setusercharsize(ysize, 100, ysize, 100);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    const int fitted = textheight("H");
    if (!expect(state, std::abs(fitted - heightPx) * 100 <= heightPx,
                "text fitted to " + std::to_string(heightPx) + " pixels is " + std::to_string(fitted) + " high")) {
        return;
    }
    const int textWidth = textwidth(LICENCE);
    const int background = ink(target, BLACK);
    const int colour = ink(target, LIGHTCYAN);
    setbkcolor(background);
    setcolor(colour);
    const int cx = (getmaxx() + 1) / 2;
    const int cy = (getmaxy() + 1) / 2;
    constexpr int OFFSETS[5][2] = {{0, 0}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    auto drawLicence = [&] {
        for (const auto& offset : OFFSETS) {
            outtextxy(cx + offset[0], cy + offset[1], LICENCE);
        }
    };

    // The drawn text lies in the band of the fitted height around the centre,
    // its capitals reach over half that height, and each letter on the device
    // inks at least as many pixels as the band is high.
    cleardevice();
    drawLicence();
    const int bandTop = std::max(0, cy - fitted / 2 - 2);
    const int bandBottom = std::min(getmaxy(), cy + fitted / 2 + 2);
    const int bandLeft = std::max(0, cx - textWidth / 2 - 2);
    const int bandRight = std::min(getmaxx(), cx + textWidth / 2 + 2);
    std::int64_t inked = 0;
    std::int64_t strayInk = 0;
    int inkTop = getmaxy() + 1;
    int inkBottom = -1;
    for (int y = 0; y <= getmaxy(); ++y) {
        for (int x = bandLeft; x <= bandRight; ++x) {
            if (getpixel(x, y) != static_cast<unsigned>(colour)) {
                continue;
            }
            inkTop = std::min(inkTop, y);
            inkBottom = std::max(inkBottom, y);
            if (y >= bandTop && y <= bandBottom) {
                ++inked;
            } else {
                ++strayInk;
            }
        }
    }
    const auto visibleLetters =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(bandRight - bandLeft) * 10 / std::max(1, textWidth));
    const std::int64_t leastInk = visibleLetters * fitted;
    const int inkHeight = inkBottom - inkTop + 1;
    if (!expect(state, inked >= leastInk && strayInk == 0 && inkHeight * 2 >= fitted,
                "licence inked " + std::to_string(inked) + " pixels in its band (expected at least " +
                    std::to_string(leastInk) + "), " + std::to_string(strayInk) + " outside it, over " +
                    std::to_string(inkHeight) + " rows")) {
        return;
    }

    for (auto _ : state) {
        drawLicence();
        benchmark::DoNotOptimize(getpixel(cx, cy));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 5 * 10);
    state.counters["text_w"] = textWidth;
    state.counters["text_h"] = fitted;
    state.counters["inked_px"] = static_cast<double>(inked);
}

// ---------------------------------------------------------------------------

BENCHMARK_CAPTURE(BM_Bar, screen_solid, Target::Screen, SOLID_FILL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bar, screen_wide_dot, Target::Screen, WIDE_DOT_FILL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bar, page_solid, Target::Page, SOLID_FILL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bar, page_wide_dot, Target::Page, WIDE_DOT_FILL)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_Lines, screen_thin, Target::Screen, NORM_WIDTH)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Lines, screen_thick, Target::Screen, THICK_WIDTH)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Lines, page_thin, Target::Page, NORM_WIDTH)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Lines, page_thick, Target::Page, THICK_WIDTH)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_FloodFill, screen_300x200, Target::Screen, 170, 140, 300, 200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FloodFill, page_300x200, Target::Page, 1125, 1550, 300, 200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FloodFill, page_whole, Target::Page, 1, 1, PAGE_WIDTH - 2, PAGE_HEIGHT - 2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_GetPutImage, screen_300x200, Target::Screen)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetPutImage, page_300x200, Target::Page)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_Licence, screen_177px, Target::Screen, 177)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Licence, page_177px, Target::Page, 177)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Licence, page_half_height, Target::Page, PAGE_HEIGHT / 2)->Unit(benchmark::kMicrosecond);

}  // namespace
