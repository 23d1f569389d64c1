// Pixels, lines, rectangles, bars, circles, arcs and ellipses; viewports,
// clipping and the XOR write mode.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>
#include <set>
#include <utility>

#include "tests/support/graphics_test.h"

namespace gfxtest {
namespace {

using ShapeTest = ScreenTest;
using Points = std::set<std::pair<int, int>>;

Points pixelsOf(const Picture& picture, std::uint8_t background = 0)
{
    Points points;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) != background) {
                points.insert({x, y});
            }
        }
    }
    return points;
}

// ---------------------------------------------------------------------------
// Pixels and the viewport

TEST_F(ShapeTest, PixelsAreRelativeToTheViewportAndClippedToIt)
{
    setviewport(100, 50, 199, 149, 1);
    putpixel(0, 0, RED);
    putpixel(99, 99, GREEN);
    putpixel(100, 0, BLUE);   // just right of the viewport
    putpixel(0, -1, YELLOW);  // just above it
    EXPECT_EQ(getpixel(0, 0), unsigned{RED});
    EXPECT_EQ(getpixel(100, 0), 0u);

    Picture expected(640, 480);
    expected.at(100, 50) = RED;
    expected.at(199, 149) = GREEN;
    EXPECT_TRUE(samePicture(snapshot(), expected));

    setviewport(100, 50, 199, 149, 0);
    putpixel(100, 0, BLUE);
    putpixel(-200, 0, YELLOW);  // off the device even without clipping
    expected.at(200, 50) = BLUE;
    EXPECT_TRUE(samePicture(snapshot(), expected));
}

TEST_F(ShapeTest, ClearingPaintsTheBackgroundColourAndMovesThePositionHome)
{
    bar(0, 0, 639, 479);
    setviewport(10, 20, 29, 39, 0);
    moveto(5, 5);
    setbkcolor(CYAN);
    clearviewport();
    Picture expected = blank(WHITE);
    expected.fillBox(10, 20, 29, 39, CYAN);
    EXPECT_TRUE(samePicture(snapshot(), expected));
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);

    moveto(5, 5);
    cleardevice();
    EXPECT_EQ(snapshot().count(CYAN), 640 * 480);
    EXPECT_EQ(getx(), 0) << "clearing the screen moves the position home too";
    EXPECT_EQ(gety(), 0);
}

// Drawing in a viewport gives the same pixels as drawing at its origin offset
// with the whole screen as viewport. The origin is not a multiple of eight, so
// this also shows that fill patterns stay anchored to the screen.
TEST_F(ShapeTest, DrawingInAViewportMatchesDrawingAtItsOffset)
{
    const int ox = 133;
    const int oy = 71;
    auto scene = [](int dx, int dy) {
        setcolor(LIGHTRED);
        line(dx + 3, dy + 5, dx + 170, dy + 60);
        setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
        rectangle(dx + 10, dy + 80, dx + 120, dy + 140);
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        setfillstyle(XHATCH_FILL, GREEN);
        setbkcolor(BLUE);
        bar(dx + 20, dy + 90, dx + 110, dy + 130);
        bar3d(dx + 200, dy + 100, dx + 260, dy + 160, 12, 1);
        circle(dx + 300, dy + 60, 45);
        arc(dx + 300, dy + 60, 30, 200, 30);
        fillellipse(dx + 60, dy + 220, 40, 25);
        ellipse(dx + 200, dy + 220, 90, 300, 50, 20);
        setfillstyle(INTERLEAVE_FILL, MAGENTA);
        floodfill(dx + 300, dy + 60, LIGHTRED);
        outtextxy(dx + 150, dy + 260, "ABC");
        moveto(dx + 5, dy + 280);
        lineto(dx + 100, dy + 300);
        linerel(40, -10);
    };
    const Picture atOffset = drawnBy([&] { scene(ox, oy); });
    const Picture inViewport = drawnBy([&] {
        setviewport(ox, oy, 639, 479, 1);
        scene(0, 0);
    });
    EXPECT_TRUE(samePicture(inViewport, atOffset));
    EXPECT_GT(640 * 480 - atOffset.count(0), 5000) << "the scene draws something";
}

// With clipping on, a viewport shows exactly the part of the unclipped drawing
// that lies inside it and nothing outside.
TEST_F(ShapeTest, ClippingKeepsExactlyThePartInsideTheViewport)
{
    const Box view{150, 100, 349, 259};
    struct Case {
        const char* name;
        std::function<void()> draw;  // in viewport coordinates
    };
    const std::vector<Case> cases = {
        {"line", [] { line(-50, -40, 260, 200); }},
        {"steep thick line", [] { setlinestyle(SOLID_LINE, 0, THICK_WIDTH); line(30, -100, 60, 300); }},
        {"rectangle", [] { rectangle(-20, 30, 230, 140); }},
        {"bar", [] { setfillstyle(SLASH_FILL, RED); bar(-40, -40, 100, 80); }},
        {"bar3d", [] { bar3d(150, 100, 260, 200, 30, 1); }},
        {"circle", [] { circle(0, 80, 60); }},
        {"thick arc", [] { setlinestyle(SOLID_LINE, 0, THICK_WIDTH); arc(190, 80, 300, 120, 50); }},
        {"fillellipse", [] { fillellipse(200, 160, 70, 40); }},
        {"text", [] { settextstyle(DEFAULT_FONT, HORIZ_DIR, 3); outtextxy(-10, -10, "CLIP"); }},
        {"stroked text", [] { settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4); outtextxy(150, 140, "Edge"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture unclipped = drawnBy([&] {
            setviewport(view.left, view.top, view.right, view.bottom, 0);
            c.draw();
        });
        const Picture clipped = drawnBy([&] {
            setviewport(view.left, view.top, view.right, view.bottom, 1);
            c.draw();
        });
        Picture expected = blank();
        for (int y = view.top; y <= view.bottom; ++y) {
            for (int x = view.left; x <= view.right; ++x) {
                expected.at(x, y) = unclipped.at(x, y);
            }
        }
        EXPECT_TRUE(samePicture(clipped, expected));
        EXPECT_FALSE(samePicture(unclipped, expected)) << "the drawing crosses the viewport's edge";
    }
}

// Lines from and to points inside, on, just beside and far beyond the edges of
// a viewport, thin, thick and dashed: clipping must keep exactly the pixels of
// the unclipped line that lie inside, with the dash pattern in step.
TEST_F(ShapeTest, ClippedLinesMatchTheUnclippedLineInsideTheViewport)
{
    openPage(400, 320);  // small, as there are many lines to compare
    const Box view{200, 150, 299, 229};  // 100 x 80
    const std::pair<int, int> points[] = {
        {0, 0},    {99, 79},   {50, 40},    {-1, 10},   {100, 40},   {30, -1},
        {60, 80},  {-50, -30}, {150, 120},  {-300, 45}, {250, -200}, {10, 300},
    };
    struct Style {
        const char* name;
        int style;
        int thickness;
    };
    const Style styles[] = {{"thin", SOLID_LINE, NORM_WIDTH},
                            {"thick", SOLID_LINE, THICK_WIDTH},
                            {"dashed", DASHED_LINE, NORM_WIDTH}};
    // Thick lines whose middle runs just outside an edge.
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> lines = {
        {{-10, -1}, {120, -1}}, {{-10, 80}, {120, 81}}, {{-1, -10}, {-1, 90}}, {{100, 90}, {101, -10}},
        {{-40, -2}, {140, 0}},  {{-40, 82}, {140, 80}}, {{-2, -40}, {0, 120}}, {{102, -40}, {99, 120}},
    };
    for (const auto& from : points) {
        for (const auto& to : points) {
            lines.push_back({from, to});
        }
    }
    for (const Style& style : styles) {
        for (const auto& [from, to] : lines) {
            SCOPED_TRACE(::testing::Message() << style.name << " line " << from.first << "," << from.second << " to "
                                              << to.first << "," << to.second);
            auto draw = [&](int clip) {
                return drawnBy([&] {
                    setviewport(view.left, view.top, view.right, view.bottom, clip);
                    setlinestyle(style.style, 0, style.thickness);
                    line(from.first, from.second, to.first, to.second);
                });
            };
            const Picture unclipped = draw(0);
            Picture expected = blank();
            for (int y = view.top; y <= view.bottom; ++y) {
                for (int x = view.left; x <= view.right; ++x) {
                    expected.at(x, y) = unclipped.at(x, y);
                }
            }
            ASSERT_TRUE(samePicture(draw(1), expected));
        }
    }
}

// ---------------------------------------------------------------------------
// Lines

// Each step along the major axis has exactly one pixel, within half a pixel of
// the true line, and both end points are drawn.
TEST_F(ShapeTest, LinesFollowTheTrueLineInEveryDirection)
{
    const int cx = 320;
    const int cy = 240;
    const std::pair<int, int> ends[] = {
        {100, 0}, {100, 37}, {100, 100}, {37, 100}, {0, 100}, {-37, 100}, {-100, 100}, {-100, 37},
        {-100, 0}, {-100, -37}, {-100, -100}, {-37, -100}, {0, -100}, {37, -100}, {100, -100}, {100, -37},
        {7, 3}, {3, 7}, {1, 0}, {0, 0}, {199, 1}, {1, 199},
    };
    for (const auto& [dx, dy] : ends) {
        SCOPED_TRACE(::testing::Message() << "line to offset " << dx << "," << dy);
        const Points drawn = pixelsOf(drawnBy([&] { line(cx, cy, cx + dx, cy + dy); }));
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int steps = std::max(std::abs(dx), std::abs(dy));
        EXPECT_EQ(static_cast<int>(drawn.size()), steps + 1);
        EXPECT_TRUE(drawn.count({cx, cy}));
        EXPECT_TRUE(drawn.count({cx + dx, cy + dy}));
        for (const auto& [x, y] : drawn) {
            const double major = xMajor ? x - cx : y - cy;
            const double minor = xMajor ? y - cy : x - cx;
            const double ideal = steps == 0 ? 0.0 : major * (xMajor ? dy : dx) / (xMajor ? dx : dy);
            EXPECT_LE(std::abs(minor - ideal), 0.5) << "pixel " << x << "," << y;
        }
    }
}

TEST_F(ShapeTest, HalfwayPixelsRoundAwayFromTheStart)
{
    // From (0,0) to (4,2) the true line passes half-way between rows at x = 1
    // and x = 3.
    const Points forward = pixelsOf(drawnBy([] { line(0, 0, 4, 2); }));
    EXPECT_EQ(forward, (Points{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
    const Points backward = pixelsOf(drawnBy([] { line(4, 2, 0, 0); }));
    EXPECT_EQ(backward, (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
}

TEST_F(ShapeTest, AThickLineIsThreeLinesAcrossItsMinorAxis)
{
    const std::pair<int, int> ends[][2] = {
        {{50, 100}, {250, 160}},  // mostly horizontal
        {{50, 100}, {110, 300}},  // mostly vertical
        {{300, 300}, {100, 100}}, // diagonal, drawn right to left
        {{40, 40}, {40, 40}},     // a single point
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(::testing::Message() << e[0].first << "," << e[0].second << " to " << e[1].first << ","
                                          << e[1].second);
        const Picture thin = drawnBy([&] { line(e[0].first, e[0].second, e[1].first, e[1].second); });
        const Picture thick = drawnBy([&] {
            setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
            line(e[0].first, e[0].second, e[1].first, e[1].second);
        });
        const bool xMajor = std::abs(e[1].first - e[0].first) >= std::abs(e[1].second - e[0].second);
        Picture expected = blank();
        for (const auto& [x, y] : pixelsOf(thin)) {
            for (int k = -1; k <= 1; ++k) {
                expected.set(xMajor ? x : x + k, xMajor ? y + k : y, WHITE);
            }
        }
        EXPECT_TRUE(samePicture(thick, expected));
    }
}

TEST_F(ShapeTest, LineStylesRepeatTheirPatternFromBitFifteen)
{
    struct Case {
        int style;
        unsigned userPattern;
        unsigned expectedPattern;
    };
    const Case cases[] = {
        {SOLID_LINE, 0, 0xFFFF},      {DOTTED_LINE, 0, 0xCCCC},         {CENTER_LINE, 0, 0xFC78},
        {DASHED_LINE, 0, 0xF8F8},     {USERBIT_LINE, 0x8001, 0x8001},   {USERBIT_LINE, 0x12345, 0x2345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " pattern " << std::hex << c.userPattern);
        const Picture drawn = drawnBy([&] {
            setlinestyle(c.style, c.userPattern, NORM_WIDTH);
            line(10, 20, 49, 20);     // 40 pixels to the right
            line(100, 80, 100, 41);   // 40 pixels upward: the pattern restarts
        });
        Picture expected = blank();
        for (int i = 0; i < 40; ++i) {
            if ((c.expectedPattern >> (15 - i % 16)) & 1u) {
                expected.at(10 + i, 20) = WHITE;
                expected.at(100, 80 - i) = WHITE;
            }
        }
        EXPECT_TRUE(samePicture(drawn, expected));
    }
}

// A line worked out and clipped one pixel at a time, deliberately simply:
// step i of the s = max(|dx|, |dy|) steps lies i pixels along the major axis
// and floor((2 i m + s) / 2 s) along the minor one (m the minor distance), is
// drawn when pattern bit 15 - i % 16 is set, and on a thick line takes the
// pixels either side across the minor axis too. Device coordinates.
void drawReferenceLine(Picture& picture, const Box& clip, int x1, int y1, int x2, int y2, std::uint8_t colour,
                       unsigned pattern, bool thick, bool xorMode)
{
    const long long dx = x2 - x1;
    const long long dy = y2 - y1;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    const long long minorSteps = std::min(std::llabs(dx), std::llabs(dy));
    const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    for (long long i = 0; i <= steps; ++i) {
        if (((pattern >> (15 - i % 16)) & 1u) == 0) {
            continue;
        }
        const long long k = steps == 0 ? 0 : (2 * i * minorSteps + steps) / (2 * steps);
        const long long major = (xMajor ? x1 : y1) + majorSign * i;
        const long long minor = (xMajor ? y1 : x1) + minorSign * k;
        for (int offset = thick ? -1 : 0; offset <= (thick ? 1 : 0); ++offset) {
            const long long x = xMajor ? major : minor + offset;
            const long long y = xMajor ? minor + offset : major;
            if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom) {
                std::uint8_t& pixel = picture.at(static_cast<int>(x), static_cast<int>(y));
                pixel = xorMode ? static_cast<std::uint8_t>(pixel ^ colour) : colour;
            }
        }
    }
}

// A thin line is clipped once as a whole and then drawn without a test per
// pixel. Against the reference, over a busy picture: every direction, long
// runs and single points, lines along and across each edge of a clipping
// viewport and of the device, in three patterns, thin and thick, in copy and
// XOR mode.
TEST_F(GraphicsTest, LinesMatchAPixelByPixelReference)
{
    registerAll();
    openPage(200, 150);
    struct View {
        const char* name;
        Box box;
        int clip;
    };
    const View views[] = {
        {"clipping viewport", {30, 20, 169, 129}, 1},
        {"whole device", {0, 0, 199, 149}, 1},
        {"unclipped viewport at the device's corner", {60, 40, 199, 149}, 0},
    };
    // In viewport coordinates; the viewports' boxes are 140 x 110 or more.
    const int lines[][4] = {
        {-30, 20, 170, 47},  {170, 90, -25, 70},  {40, -20, 61, 130},  {100, 125, 80, -15}, {-10, -10, 120, 120},
        {130, -5, -5, 130},  {-5, 0, 150, 0},     {150, 109, -5, 109}, {0, -5, 0, 115},     {139, 115, 139, -5},
        {10, 10, 17, 13},    {50, 50, 50, 50},    {5, 60, 135, 63},    {-100000, 40, 100000, 41},
        {-50, -50, -10, -5},
    };
    struct Style {
        int style;
        unsigned pattern;
    };
    const Style styles[] = {{SOLID_LINE, 0xFFFF}, {DASHED_LINE, 0xF8F8}, {USERBIT_LINE, 0xA3E1}};
    constexpr std::uint8_t COLOUR = LIGHTGREEN;

    gfx::Device& device = *context.device;
    for (int i = 0; i < device.widthPx * device.heightPx; ++i) {
        device.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / device.widthPx * 3) % 16);
    }
    const Picture busy = snapshot();
    for (const View& view : views) {
        const Box deviceBox{0, 0, device.widthPx - 1, device.heightPx - 1};
        const Box clip = view.clip != 0 ? view.box : deviceBox;
        for (const auto& l : lines) {
            for (const Style& style : styles) {
                for (const int thickness : {NORM_WIDTH, THICK_WIDTH}) {
                    for (const int mode : {COPY_PUT, XOR_PUT}) {
                        std::copy(busy.pixels.begin(), busy.pixels.end(), device.pixels);
                        setviewport(view.box.left, view.box.top, view.box.right, view.box.bottom, view.clip);
                        setlinestyle(style.style, style.pattern, thickness);
                        setwritemode(mode);
                        setcolor(COLOUR);
                        line(l[0], l[1], l[2], l[3]);
                        Picture expected = busy;
                        drawReferenceLine(expected, clip, l[0] + view.box.left, l[1] + view.box.top,
                                          l[2] + view.box.left, l[3] + view.box.top, COLOUR, style.pattern,
                                          thickness == THICK_WIDTH, mode == XOR_PUT);
                        ASSERT_TRUE(samePicture(snapshot(), expected))
                            << view.name << ": line " << l[0] << "," << l[1] << " to " << l[2] << "," << l[3]
                            << ", pattern " << std::hex << style.pattern << std::dec << ", thickness " << thickness
                            << (mode == XOR_PUT ? ", XOR" : ", copy");
                    }
                }
            }
        }
    }
}

TEST_F(ShapeTest, SetlinestyleRefusesUnknownStylesAndThicknesses)
{
    setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
    const int bad[][2] = {{SOLID_LINE, 0}, {SOLID_LINE, 2}, {SOLID_LINE, 4}, {SOLID_LINE, -1},
                          {USERBIT_LINE + 1, NORM_WIDTH}, {-1, NORM_WIDTH}};
    for (const auto& b : bad) {
        SCOPED_TRACE(::testing::Message() << "style " << b[0] << " thickness " << b[1]);
        setlinestyle(b[0], 0xFFFF, b[1]);
        EXPECT_EQ(graphresult(), grError);
        linesettingstype settings{};
        getlinesettings(&settings);
        EXPECT_EQ(settings.linestyle, DASHED_LINE);
        EXPECT_EQ(settings.thickness, THICK_WIDTH);
    }
}

TEST_F(ShapeTest, LinetoAndLinerelDrawFromAndMoveTheCurrentPosition)
{
    const Picture polyline = drawnBy([] {
        setviewport(20, 10, 639, 479, 1);
        moveto(10, 10);
        lineto(60, 10);
        linerel(0, 30);
        moverel(5, 5);
        linerel(-20, 20);
        EXPECT_EQ(getx(), 45);
        EXPECT_EQ(gety(), 65);
    });
    const Picture lines = drawnBy([] {
        line(30, 20, 80, 20);
        line(80, 20, 80, 50);
        line(85, 55, 65, 75);
    });
    EXPECT_TRUE(samePicture(polyline, lines));
}

// ---------------------------------------------------------------------------
// The XOR write mode

TEST_F(ShapeTest, XorLinesAndRectanglesDrawnTwiceRestoreThePicture)
{
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const std::vector<Case> cases = {
        {"line", [] { line(10, 10, 300, 200); }},
        {"thick line", [] { setlinestyle(SOLID_LINE, 0, THICK_WIDTH); line(10, 200, 300, 20); }},
        {"lineto", [] { moveto(40, 40); lineto(400, 90); }},
        {"linerel", [] { moveto(40, 40); linerel(-30, 300); }},
        {"rectangle", [] { rectangle(50, 60, 250, 180); }},
        {"dashed rectangle", [] { setlinestyle(DASHED_LINE, 0, NORM_WIDTH); rectangle(50, 60, 250, 180); }},
    };
    paintBusyPicture();
    const Picture background = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setwritemode(XOR_PUT);
        setcolor(LIGHTGREEN);
        c.draw();
        EXPECT_FALSE(samePicture(snapshot(), background)) << "the first drawing shows";
        c.draw();
        EXPECT_TRUE(samePicture(snapshot(), background));
        graphdefaults();
    }
}

// A thin rectangle touches each of its pixels once, so in XOR mode on a black
// screen it draws the same outline as in copy mode, whatever its shape.
TEST_F(ShapeTest, AThinXorRectangleTouchesEachPixelOnce)
{
    const int sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {2, 6}, {6, 2}, {3, 3}, {40, 25}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(::testing::Message() << s[0] << " x " << s[1]);
        const int right = 100 + s[0] - 1;
        const int bottom = 100 + s[1] - 1;
        const Picture xored = drawnBy([&] {
            setwritemode(XOR_PUT);
            rectangle(100, 100, right, bottom);
        });
        Picture expected = blank();
        expected.outlineBox(100, 100, right, bottom, WHITE);
        EXPECT_TRUE(samePicture(xored, expected));
    }
}

// XOR_PUT is for lines and rectangles only: everything else draws in copy mode,
// so drawing it twice in XOR mode gives what drawing it once gives.
TEST_F(ShapeTest, OtherShapesIgnoreTheXorWriteMode)
{
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const std::vector<Case> cases = {
        {"putpixel", [] { putpixel(30, 30, YELLOW); }},
        {"bar", [] { bar(20, 20, 120, 90); }},
        {"bar3d", [] { bar3d(20, 20, 120, 90, 0, 0); }},
        {"bar3d with depth", [] { bar3d(20, 40, 120, 90, 15, 1); }},
        {"circle", [] { circle(100, 100, 50); }},
        {"arc", [] { arc(100, 100, 10, 250, 50); }},
        {"ellipse", [] { ellipse(100, 100, 0, 360, 70, 30); }},
        {"fillellipse", [] { fillellipse(100, 100, 70, 30); }},
        {"text", [] { outtextxy(10, 10, "XOR"); }},
        {"stroked text", [] { settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4); outtextxy(10, 10, "XOR"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = [&](int mode, int times) {
            return drawnBy([&] {
                setfillstyle(SOLID_FILL, LIGHTGRAY);
                bar(0, 0, 200, 200);
                setcolor(LIGHTRED);
                setfillstyle(SOLID_FILL, BLUE);
                setwritemode(mode);
                for (int i = 0; i < times; ++i) {
                    c.draw();
                }
            });
        };
        EXPECT_TRUE(samePicture(scene(XOR_PUT, 2), scene(COPY_PUT, 1)));
    }
}

// ---------------------------------------------------------------------------
// Rectangles and bars

TEST_F(ShapeTest, RectangleEdgesAreInclusiveInAnyCornerOrder)
{
    Picture expected = blank();
    expected.outlineBox(10, 20, 30, 40, WHITE);
    EXPECT_TRUE(samePicture(drawnBy([] { rectangle(10, 20, 30, 40); }), expected));
    EXPECT_TRUE(samePicture(drawnBy([] { rectangle(30, 40, 10, 20); }), expected));
}

TEST_F(ShapeTest, AThickRectangleCoversEachEdgeAndItsNeighbours)
{
    const Picture drawn = drawnBy([] {
        setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
        rectangle(10, 20, 30, 40);
    });
    // Four thick lines: the top and bottom ones three rows high from the left
    // to the right edge, the sides three columns wide from the top to the bottom.
    Picture expected = blank();
    expected.fillBox(10, 19, 30, 21, WHITE);
    expected.fillBox(10, 39, 30, 41, WHITE);
    expected.fillBox(9, 20, 11, 40, WHITE);
    expected.fillBox(29, 20, 31, 40, WHITE);
    EXPECT_TRUE(samePicture(drawn, expected));
}

TEST_F(ShapeTest, BarFillsInclusiveWithoutAnOutline)
{
    Picture expected = blank();
    expected.fillBox(10, 20, 30, 40, GREEN);
    auto drawBar = [](int l, int t, int r, int b) {
        return [=] {
            setcolor(RED);
            setfillstyle(SOLID_FILL, GREEN);
            bar(l, t, r, b);
        };
    };
    EXPECT_TRUE(samePicture(drawnBy(drawBar(10, 20, 30, 40)), expected));
    EXPECT_TRUE(samePicture(drawnBy(drawBar(30, 40, 10, 20)), expected));
    Picture single = blank();
    single.at(5, 5) = GREEN;
    EXPECT_TRUE(samePicture(drawnBy(drawBar(5, 5, 5, 5)), single));
}

TEST_F(ShapeTest, Bar3dWithoutDepthIsAnOutlinedBar)
{
    const Picture drawn = drawnBy([] {
        setcolor(RED);
        setfillstyle(SOLID_FILL, GREEN);
        bar3d(10, 20, 30, 40, 0, 0);
    });
    Picture expected = blank();
    expected.fillBox(10, 20, 30, 40, GREEN);
    expected.outlineBox(10, 20, 30, 40, RED);
    EXPECT_TRUE(samePicture(drawn, expected));
}

TEST_F(ShapeTest, Bar3dDepthGoesRightAndUp)
{
    auto drawBar3d = [](int topflag) {
        return [=] {
            setcolor(RED);
            setfillstyle(EMPTY_FILL, 0);
            bar3d(10, 20, 30, 40, 5, topflag);
        };
    };
    Picture expected = blank();
    expected.outlineBox(10, 20, 30, 40, RED);
    for (int i = 0; i <= 5; ++i) {
        expected.at(30 + i, 20 - i) = RED;  // upper right edge
        expected.at(30 + i, 40 - i) = RED;  // lower right edge
    }
    for (int y = 15; y <= 35; ++y) {
        expected.at(35, y) = RED;           // back right edge
    }
    EXPECT_TRUE(samePicture(drawnBy(drawBar3d(0)), expected));

    for (int i = 0; i <= 5; ++i) {
        expected.at(10 + i, 20 - i) = RED;  // upper left edge
    }
    for (int x = 15; x <= 35; ++x) {
        expected.at(x, 15) = RED;           // back top edge
    }
    EXPECT_TRUE(samePicture(drawnBy(drawBar3d(1)), expected));
}

// ---------------------------------------------------------------------------
// Circles, arcs and ellipses

// Pixels reachable from (x, y) through 4-neighbours that are background (0).
Points backgroundRegion(const Picture& picture, int x, int y)
{
    Points region;
    std::queue<std::pair<int, int>> queue;
    queue.push({x, y});
    region.insert({x, y});
    while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop();
        const std::pair<int, int> next[] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& n : next) {
            if (picture.contains(n.first, n.second) && picture.at(n.first, n.second) == 0 && !region.count(n)) {
                region.insert(n);
                queue.push(n);
            }
        }
    }
    return region;
}

TEST_F(ShapeTest, ACircleIsAClosedSymmetricRingAtItsRadius)
{
    const int cx = 200;
    const int cy = 150;
    for (int r : {0, 1, 2, 5, 17, 60, 139}) {
        SCOPED_TRACE(::testing::Message() << "radius " << r);
        const Picture drawn = drawnBy([&] { circle(cx, cy, r); });
        const Points points = pixelsOf(drawn);
        EXPECT_EQ(boundingBox(drawn).left, cx - r);
        EXPECT_EQ(boundingBox(drawn).right, cx + r);
        EXPECT_EQ(boundingBox(drawn).top, cy - r);
        EXPECT_EQ(boundingBox(drawn).bottom, cy + r);
        for (const auto& [x, y] : points) {
            const int dx = x - cx;
            const int dy = y - cy;
            EXPECT_LE(std::abs(std::hypot(dx, dy) - r), 0.75) << "pixel " << x << "," << y;
            // Symmetric about both axes and the diagonal.
            EXPECT_TRUE(points.count({cx - dx, cy + dy}) && points.count({cx + dx, cy - dy}) &&
                        points.count({cx + dy, cy + dx}))
                << "pixel " << x << "," << y;
        }
        if (r >= 2) {
            // Closed: the inside cannot reach the outside through 4-neighbours.
            const Points inside = backgroundRegion(drawn, cx, cy);
            for (const auto& [x, y] : inside) {
                ASSERT_LT(std::hypot(x - cx, y - cy), r) << "the inside leaks at " << x << "," << y;
            }
        }
    }
}

TEST_F(ShapeTest, CirclesAreAlwaysSolidAndThickWithThickLines)
{
    const Picture plain = drawnBy([] { circle(100, 100, 40); });
    const Picture styled = drawnBy([] {
        setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
        circle(100, 100, 40);
    });
    EXPECT_TRUE(samePicture(styled, plain));

    const Picture thick = drawnBy([] {
        setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
        circle(100, 100, 40);
    });
    for (int k = -1; k <= 1; ++k) {
        SCOPED_TRACE(::testing::Message() << "offset " << k);
        EXPECT_EQ(thick.at(140 + k, 100), WHITE);
        EXPECT_EQ(thick.at(60 + k, 100), WHITE);
        EXPECT_EQ(thick.at(100, 140 + k), WHITE);
        EXPECT_EQ(thick.at(100, 60 + k), WHITE);
    }
    EXPECT_EQ(thick.at(142, 100), 0);
    EXPECT_EQ(thick.at(138 - 1, 100), 0);
    // Every pixel of the thin circle is in the thick one.
    for (const auto& [x, y] : pixelsOf(plain)) {
        EXPECT_EQ(thick.at(x, y), WHITE);
    }
}

TEST_F(ShapeTest, ArcAnglesRunCounterClockwiseFromThreeOClock)
{
    const int cx = 200;
    const int cy = 200;
    const int r = 50;
    // Whether the arc has a pixel near the point of the true circle at the
    // given angle (degrees, y up).
    auto near = [&](const Points& drawn, int degrees, double distance) {
        const double radians = degrees * M_PI / 180.0;
        const double x = cx + r * std::cos(radians);
        const double y = cy - r * std::sin(radians);
        for (const auto& [px, py] : drawn) {
            if (std::hypot(px - x, py - y) <= distance) {
                return true;
            }
        }
        return false;
    };
    struct Case {
        int start, end;
        std::vector<int> inside;   // angles that must be drawn
        std::vector<int> outside;  // angles that must not
    };
    const Case cases[] = {
        {45, 225, {60, 90, 135, 180, 210}, {0, 30, 240, 270, 315}},  // upper-left half
        {225, 45, {240, 270, 315, 0, 30}, {60, 90, 135, 180, 210}},  // lower-right half
        {0, 90, {0, 10, 45, 80, 90}, {110, 180, 270, 350}},
        {-45, 45, {320, 0, 40}, {60, 90, 180, 270, 300}},
        {270, 360, {280, 315, 350}, {10, 90, 180, 260}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "arc " << c.start << ".." << c.end);
        const Points drawn = pixelsOf(drawnBy([&] { arc(cx, cy, c.start, c.end, r); }));
        for (int angle : c.inside) {
            EXPECT_TRUE(near(drawn, angle, 1.0)) << "angle " << angle;
        }
        for (int angle : c.outside) {
            EXPECT_FALSE(near(drawn, angle, 5.0)) << "angle " << angle;
        }
    }
}

TEST_F(ShapeTest, TwoArcsThatMeetMakeTheWholeCircle)
{
    const Picture whole = drawnBy([] { circle(300, 200, 77); });
    const int splits[][2] = {{45, 225}, {0, 180}, {10, 20}, {300, 90}};
    for (const auto& s : splits) {
        SCOPED_TRACE(::testing::Message() << "split at " << s[0] << " and " << s[1]);
        const Picture first = drawnBy([&] { arc(300, 200, s[0], s[1], 77); });
        const Picture second = drawnBy([&] { arc(300, 200, s[1], s[0], 77); });
        const Picture both = drawnBy([&] {
            arc(300, 200, s[0], s[1], 77);
            arc(300, 200, s[1], s[0], 77);
        });
        EXPECT_TRUE(samePicture(both, whole));
        // They meet only near the two split points.
        int shared = 0;
        for (std::size_t i = 0; i < first.pixels.size(); ++i) {
            shared += first.pixels[i] != 0 && second.pixels[i] != 0;
        }
        EXPECT_LE(shared, 4);
    }
    EXPECT_TRUE(samePicture(drawnBy([] { arc(300, 200, 0, 360, 77); }), whole));
    EXPECT_TRUE(samePicture(drawnBy([] { arc(300, 200, 90, 450, 77); }), whole));
}

TEST_F(ShapeTest, GetarccoordsReportsTheArcsEnds)
{
    arc(100, 120, 0, 90, 50);
    arccoordstype coords{};
    getarccoords(&coords);
    EXPECT_EQ(coords.x, 100);
    EXPECT_EQ(coords.y, 120);
    EXPECT_EQ(coords.xstart, 150);
    EXPECT_EQ(coords.ystart, 120);
    EXPECT_EQ(coords.xend, 100);
    EXPECT_EQ(coords.yend, 70);
}

TEST_F(ShapeTest, FillellipseFillsInsideItsOutline)
{
    const Picture small = drawnBy([] {
        setcolor(RED);
        setfillstyle(SOLID_FILL, BLUE);
        fillellipse(73, 103, 3, 3);
    });
    const Box box = boundingBox(small);
    EXPECT_EQ(box.left, 70);
    EXPECT_EQ(box.right, 76);
    EXPECT_EQ(box.top, 100);
    EXPECT_EQ(box.bottom, 106);
    EXPECT_EQ(small.at(73, 103), BLUE);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{70, 103}, {76, 103}, {73, 100}, {73, 106}}) {
        EXPECT_EQ(small.at(x, y), RED) << x << "," << y;
    }

    const int radii[][2] = {{3, 3}, {40, 12}, {12, 40}, {1, 1}, {0, 5}, {5, 0}, {25, 25}};
    for (const auto& rr : radii) {
        SCOPED_TRACE(::testing::Message() << "radii " << rr[0] << "," << rr[1]);
        const Picture drawn = drawnBy([&] {
            setcolor(RED);
            setfillstyle(SOLID_FILL, BLUE);
            fillellipse(200, 200, rr[0], rr[1]);
        });
        const Picture outline = drawnBy([&] {
            setcolor(RED);
            ellipse(200, 200, 0, 360, rr[0], rr[1]);
        });
        // The outline as ellipse draws it, and every row a solid run with the
        // interior in the fill colour.
        for (int y = 0; y < 480; ++y) {
            int first = -1;
            int last = -1;
            for (int x = 0; x < 640; ++x) {
                if (drawn.at(x, y) != 0) {
                    first = first < 0 ? x : first;
                    last = x;
                }
                if (outline.at(x, y) == RED) {
                    EXPECT_EQ(drawn.at(x, y), RED) << x << "," << y;
                } else if (drawn.at(x, y) != 0) {
                    EXPECT_EQ(drawn.at(x, y), BLUE) << x << "," << y;
                }
            }
            for (int x = first; first >= 0 && x <= last; ++x) {
                EXPECT_NE(drawn.at(x, y), 0) << "gap at " << x << "," << y;
            }
        }
        const Box filled = boundingBox(drawn);
        EXPECT_EQ(filled.left, 200 - rr[0]);
        EXPECT_EQ(filled.right, 200 + rr[0]);
        EXPECT_EQ(filled.top, 200 - rr[1]);
        EXPECT_EQ(filled.bottom, 200 + rr[1]);
    }
}

TEST_F(ShapeTest, EllipseArcCoversItsAnglesOnly)
{
    const Picture upper = drawnBy([] { ellipse(300, 200, 0, 180, 90, 30); });
    const Box box = boundingBox(upper);
    EXPECT_EQ(box.left, 210);
    EXPECT_EQ(box.right, 390);
    EXPECT_EQ(box.top, 170);
    EXPECT_EQ(box.bottom, 200);
}

// On a page whose pixels are wider than tall, circles and arcs stretch
// vertically to stay round; ellipses keep the radii they are given.
TEST_F(GraphicsTest, CirclesAndArcsCorrectForTheAspectRatio)
{
    registerAll();
    openPage(400, 400, 12000, 10000);
    circle(100, 100, 10);
    Box box = boundingBox(snapshot());
    EXPECT_EQ(box.left, 90);
    EXPECT_EQ(box.right, 110);
    EXPECT_EQ(box.top, 88);
    EXPECT_EQ(box.bottom, 112);

    cleardevice();
    arc(100, 100, 0, 180, 25);  // vertical radius 30
    box = boundingBox(snapshot());
    EXPECT_EQ(box.top, 70);
    EXPECT_EQ(box.bottom, 100);

    cleardevice();
    fillellipse(100, 100, 10, 10);
    box = boundingBox(snapshot());
    EXPECT_EQ(box.top, 90);
    EXPECT_EQ(box.bottom, 110);

    cleardevice();
    ellipse(100, 100, 0, 360, 10, 10);
    box = boundingBox(snapshot());
    EXPECT_EQ(box.top, 90);
    EXPECT_EQ(box.bottom, 110);
}

TEST_F(ShapeTest, ShapesFarOffTheScreenAreClippedToIt)
{
    line(-100000, 10, 100000, 10);
    Picture expected = blank();
    expected.fillBox(0, 10, 639, 10, WHITE);
    EXPECT_TRUE(samePicture(snapshot(), expected));

    // Ends a thousand million pixels out, beyond what a thin line walks
    // without testing each pixel: the diagonal still shows whole.
    cleardevice();
    line(-1000000000, -1000000000, 1000000000, 1000000000);
    expected = blank();
    for (int i = 0; i < 480; ++i) {
        expected.at(i, i) = WHITE;
    }
    EXPECT_TRUE(samePicture(snapshot(), expected));

    // Ends at the very edges of the int range, from a viewport away from the
    // device origin: the diagonal, and a line of slope about one half whose
    // every column on the screen holds one pixel within half a pixel of it.
    constexpr int MOST = std::numeric_limits<int>::max();
    constexpr int LEAST = std::numeric_limits<int>::min();
    setviewport(40, 30, 639, 479, 1);
    cleardevice();
    line(LEAST, LEAST, MOST, MOST);
    setviewport(0, 0, 639, 479, 1);
    expected = blank();
    for (int i = 0; i < 450; ++i) {
        expected.at(40 + i, 30 + i) = WHITE;
    }
    EXPECT_TRUE(samePicture(snapshot(), expected));

    cleardevice();
    line(LEAST, LEAST / 2, MOST, MOST / 2);
    const Picture gentle = snapshot();
    for (int x = 0; x < 640; ++x) {
        const long double ideal = LEAST / 2 + (static_cast<long double>(x) - LEAST) * (MOST / 2 - LEAST / 2) /
                                                  (static_cast<long double>(MOST) - LEAST);
        int found = 0;
        for (int y = 0; y < 480; ++y) {
            if (gentle.at(x, y) == WHITE) {
                EXPECT_LE(std::fabs(y - ideal), 0.5L) << x << "," << y;
                ++found;
            }
        }
        EXPECT_EQ(found, 1) << "column " << x;
    }

    cleardevice();
    bar(-100000, -100000, 100000, 100000);
    EXPECT_EQ(snapshot().count(WHITE), 640 * 480);

    cleardevice();
    circle(320, 240, 20000);
    fillellipse(-5000, -5000, 10, 10);
    EXPECT_EQ(snapshot().count(WHITE), 0);

    // A huge circle whose left edge crosses the screen shows just that sliver.
    cleardevice();
    circle(20300, 240, 20000);
    const Picture sliver = snapshot();
    for (int y = 0; y < 480; ++y) {
        const double idealX = 20300 - std::sqrt(20000.0 * 20000.0 - (y - 240.0) * (y - 240.0));
        int found = 0;
        for (int x = 0; x < 640; ++x) {
            if (sliver.at(x, y) == WHITE) {
                EXPECT_LE(std::abs(x - idealX), 1.0) << x << "," << y;
                ++found;
            }
        }
        EXPECT_GE(found, 1) << "row " << y;
    }
}

}  // namespace
}  // namespace gfxtest
