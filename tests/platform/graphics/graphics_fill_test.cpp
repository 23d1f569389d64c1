// Fill patterns and the flood fill.
#include <array>
#include <queue>

#include "tests/support/graphics_test.h"

namespace gfxtest {
namespace {

using FillTest = ScreenTest;
using PatternRows = std::array<std::uint8_t, 8>;

// The colour a fill pattern gives device pixel (x, y).
std::uint8_t patternPixel(const PatternRows& rows, int x, int y, std::uint8_t fill, std::uint8_t background)
{
    return (rows[static_cast<std::size_t>(y & 7)] & (0x80 >> (x & 7))) != 0 ? fill : background;
}

// Every pixel 4-connected to the seed that is not the border colour, within
// the box: the region a flood fill must cover.
std::vector<std::pair<int, int>> regionAround(const Picture& picture, int seedX, int seedY, std::uint8_t border,
                                              const Box& within)
{
    std::vector<std::pair<int, int>> region;
    if (picture.at(seedX, seedY) == border) {
        return region;
    }
    std::vector<bool> seen(picture.pixels.size(), false);
    std::queue<std::pair<int, int>> queue;
    queue.push({seedX, seedY});
    seen[static_cast<std::size_t>(seedY) * picture.width + seedX] = true;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop();
        region.push_back({x, y});
        const std::pair<int, int> next[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& [nx, ny] : next) {
            if (nx < within.left || nx > within.right || ny < within.top || ny > within.bottom) {
                continue;
            }
            const std::size_t index = static_cast<std::size_t>(ny) * picture.width + nx;
            if (!seen[index] && picture.at(nx, ny) != border) {
                seen[index] = true;
                queue.push({nx, ny});
            }
        }
    }
    return region;
}

// ---------------------------------------------------------------------------
// Fill patterns

TEST_F(FillTest, PatternsPaintFillAndBackgroundAnchoredToTheScreen)
{
    struct Case {
        const char* name;
        int pattern;  // USER_FILL: rows go to setfillpattern
        PatternRows rows;
    };
    const Case cases[] = {
        {"EMPTY_FILL", EMPTY_FILL, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"SOLID_FILL", SOLID_FILL, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"INTERLEAVE_FILL", INTERLEAVE_FILL, {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}},
        {"WIDE_DOT_FILL", WIDE_DOT_FILL, {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}},
        {"USER_FILL", USER_FILL, {0x81, 0x42, 0x24, 0x18, 0x01, 0x02, 0xF0, 0x0F}},
    };
    // Viewport origins that are and are not multiples of eight.
    const std::pair<int, int> origins[] = {{0, 0}, {3, 5}, {101, 67}};
    for (const Case& c : cases) {
        for (const auto& [ox, oy] : origins) {
            SCOPED_TRACE(::testing::Message() << c.name << " in a viewport at " << ox << "," << oy);
            const Picture drawn = drawnBy([&] {
                setviewport(ox, oy, 639, 479, 1);
                setbkcolor(BLUE);
                if (c.pattern == USER_FILL) {
                    char rows[8];
                    for (std::size_t i = 0; i < 8; ++i) {
                        rows[i] = static_cast<char>(c.rows[i]);
                    }
                    setfillpattern(rows, LIGHTRED);
                } else {
                    setfillstyle(c.pattern, LIGHTRED);
                }
                bar(10, 20, 42, 38);
            });
            Picture expected = blank();
            for (int y = oy + 20; y <= oy + 38; ++y) {
                for (int x = ox + 10; x <= ox + 42; ++x) {
                    expected.at(x, y) = patternPixel(c.rows, x, y, LIGHTRED, BLUE);
                }
            }
            EXPECT_TRUE(samePicture(drawn, expected));
        }
    }
}

TEST_F(FillTest, FillSettingsReportWhatWasSetAndRefuseUnknownPatterns)
{
    const char rows[8] = {1, 2, 3, 4, 5, 6, 7, static_cast<char>(0x80)};
    setfillpattern(rows, CYAN);
    fillsettingstype fill{};
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, USER_FILL);
    EXPECT_EQ(fill.color, CYAN);
    char back[8] = {};
    getfillpattern(back);
    EXPECT_TRUE(std::equal(rows, rows + 8, back));

    for (int bad : {-1, USER_FILL + 1}) {
        SCOPED_TRACE(::testing::Message() << "pattern " << bad);
        setfillstyle(bad, RED);
        EXPECT_EQ(graphresult(), grError);
        getfillsettings(&fill);
        EXPECT_EQ(fill.pattern, USER_FILL);
        EXPECT_EQ(fill.color, CYAN);
    }
}

// ---------------------------------------------------------------------------
// Flood fill

// Fills from the seed and compares with the region a simple search finds on
// the picture as it was. Returns how many pixels the region has.
std::size_t expectFloodFill(const Picture& before, const Picture& after, int seedX, int seedY, std::uint8_t border,
                            const Box& clip, const PatternRows& rows, std::uint8_t fill, std::uint8_t background)
{
    Picture expected = before;
    const auto region = regionAround(before, seedX, seedY, border, clip);
    for (const auto& [x, y] : region) {
        expected.at(x, y) = patternPixel(rows, x, y, fill, background);
    }
    EXPECT_TRUE(samePicture(after, expected));
    return region.size();
}

const PatternRows SOLID_ROWS = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const PatternRows INTERLEAVE_ROWS = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
const Box SCREEN{0, 0, 639, 479};

TEST_F(FillTest, FloodfillFillsTheInsideOfAnOutline)
{
    setcolor(WHITE);
    rectangle(100, 100, 200, 150);
    putpixel(150, 125, YELLOW);  // an island of another colour is filled over
    const Picture before = snapshot();
    setfillstyle(SOLID_FILL, GREEN);
    floodfill(120, 110, WHITE);
    const std::size_t filled =
        expectFloodFill(before, snapshot(), 120, 110, WHITE, SCREEN, SOLID_ROWS, GREEN, BLACK);
    EXPECT_EQ(filled, 99u * 49u);
}

TEST_F(FillTest, FloodfillFromTheBorderColourFillsNothing)
{
    rectangle(100, 100, 200, 150);
    const Picture before = snapshot();
    setfillstyle(SOLID_FILL, GREEN);
    floodfill(100, 120, WHITE);
    EXPECT_TRUE(samePicture(snapshot(), before));
    floodfill(100, 120, WHITE + 16);  // the border colour is masked as well
    EXPECT_TRUE(samePicture(snapshot(), before));
}

TEST_F(FillTest, FloodfillFollowsASpiralToItsCentre)
{
    // A square spiral of wall lines two pixels apart leaves a one-pixel
    // corridor winding inward.
    setcolor(WHITE);
    int left = 100;
    int top = 60;
    int right = 420;
    int bottom = 380;
    moveto(left, bottom);
    while (right - left > 4 && bottom - top > 4) {
        lineto(left, top);
        lineto(right, top);
        lineto(right, bottom);
        lineto(left + 2, bottom);
        left += 2;
        top += 2;
        right -= 2;
        bottom -= 2;
        lineto(left, bottom);
    }
    putpixel(101, 380, WHITE);  // close the way in
    const Picture before = snapshot();
    setfillstyle(SOLID_FILL, RED);
    floodfill(101, 379, WHITE);
    const std::size_t filled = expectFloodFill(before, snapshot(), 101, 379, WHITE, SCREEN, SOLID_ROWS, RED, BLACK);
    EXPECT_GT(filled, 20000u) << "the fill winds through the whole corridor";
    EXPECT_EQ(getpixel(0, 0), 0u) << "and stays inside";
}

TEST_F(FillTest, FloodfillFindsItsWayThroughAMaze)
{
    // A comb of walls hanging from the top and standing on the bottom: the
    // region zigzags down and up through every gap.
    setcolor(LIGHTGRAY);
    rectangle(50, 50, 590, 430);
    for (int x = 60; x < 590; x += 10) {
        if ((x / 10) % 2 == 0) {
            line(x, 51, x, 420);
        } else {
            line(x, 60, x, 429);
        }
    }
    // Pockets of the border colour inside the corridors.
    for (int x = 55; x < 585; x += 10) {
        putpixel(x, 240, LIGHTGRAY);
    }
    const Picture before = snapshot();
    setfillstyle(SOLID_FILL, MAGENTA);
    floodfill(55, 100, LIGHTGRAY);
    const std::size_t filled =
        expectFloodFill(before, snapshot(), 55, 100, LIGHTGRAY, SCREEN, SOLID_ROWS, MAGENTA, BLACK);
    EXPECT_EQ(getpixel(585, 100), unsigned{MAGENTA}) << "reaches the last corridor";
    EXPECT_GT(filled, 150000u);
}

TEST_F(FillTest, FloodfillFillsTheRingBetweenTwoCircles)
{
    setcolor(YELLOW);
    circle(320, 240, 120);
    circle(320, 240, 60);
    const Picture before = snapshot();
    setfillstyle(HATCH_FILL, CYAN);
    setbkcolor(BLUE);
    const PatternRows hatch = {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88};
    floodfill(320 + 90, 240, YELLOW);
    expectFloodFill(before, snapshot(), 410, 240, YELLOW, SCREEN, hatch, CYAN, BLUE);
    EXPECT_EQ(getpixel(320, 240), 0u) << "the inner disc stays empty";
    EXPECT_EQ(getpixel(100, 240), 0u) << "the outside stays empty";
    EXPECT_NE(getpixel(320, 240 - 90), 0u) << "the ring is filled on the far side";
}

TEST_F(FillTest, FloodfillStopsAtTheViewportEdge)
{
    // A box that the viewport cuts in half: the fill must stop at the
    // viewport's right edge, with clipping on, and reach the box without it.
    setcolor(WHITE);
    rectangle(100, 100, 300, 200);
    const Picture before = snapshot();
    setfillstyle(SOLID_FILL, GREEN);

    setviewport(150, 50, 249, 249, 1);
    floodfill(10, 100, WHITE);
    std::size_t filled =
        expectFloodFill(before, snapshot(), 160, 150, WHITE, Box{150, 50, 249, 249}, SOLID_ROWS, GREEN, BLACK);
    EXPECT_EQ(filled, 100u * 99u);

    cleardevice();
    setviewport(150, 50, 249, 249, 0);
    rectangle(-50, 50, 150, 150);  // the same box in viewport coordinates
    floodfill(10, 100, WHITE);
    filled = expectFloodFill(before, snapshot(), 160, 150, WHITE, SCREEN, SOLID_ROWS, GREEN, BLACK);
    EXPECT_EQ(filled, 199u * 99u);
}

TEST_F(FillTest, FloodfillFromOutsideTheViewportFillsNothing)
{
    setviewport(100, 100, 199, 199, 1);
    const Picture before = snapshot();
    floodfill(-1, 50, WHITE);
    floodfill(50, 100, WHITE);
    EXPECT_TRUE(samePicture(snapshot(), before));
}

// The region is decided on the picture as it was, so a pattern that paints the
// border colour neither stops the fill early nor makes it run forever.
TEST_F(FillTest, FloodfillWithAPatternThatPaintsTheBorderColour)
{
    struct Case {
        const char* name;
        std::uint8_t fill, background, border;
    };
    const Case cases[] = {
        {"all in the border colour", BLACK, BLACK, BLACK},
        {"background is the border colour", RED, BLACK, BLACK},
        {"fill is the border colour", BLACK, BLUE, BLACK},
        {"fill is the region's own colour", WHITE, WHITE, BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setbkcolor(BLACK);
        cleardevice();
        setfillstyle(SOLID_FILL, WHITE);
        bar(100, 100, 300, 250);
        bar(300, 180, 400, 190);  // a narrow neck to a second room
        bar(400, 150, 500, 300);
        const Picture before = snapshot();
        setbkcolor(c.background);
        setfillstyle(INTERLEAVE_FILL, c.fill);
        floodfill(150, 150, c.border);
        const std::size_t filled = expectFloodFill(before, snapshot(), 150, 150, c.border, SCREEN, INTERLEAVE_ROWS,
                                                   c.fill, c.background);
        EXPECT_EQ(filled, 201u * 151u + 99u * 11u + 101u * 151u);
    }
}

TEST_F(GraphicsTest, FloodfillCoversAFullPrinterPage)
{
    registerAll();
    openPage(2550, 3300);
    // A frame with a wall across most of the page: the fill has to go round.
    setcolor(1);
    rectangle(0, 0, 2549, 3299);
    line(0, 1650, 2500, 1650);
    setfillstyle(SOLID_FILL, 9);
    floodfill(100, 100, 1);
    const Picture page = snapshot();
    Picture expected(2550, 3300, 9);
    expected.outlineBox(0, 0, 2549, 3299, 1);
    for (int x = 0; x <= 2500; ++x) {
        expected.at(x, 1650) = 1;
    }
    EXPECT_TRUE(samePicture(page, expected));
    EXPECT_EQ(graphresult(), grOk);
}

}  // namespace
}  // namespace gfxtest
