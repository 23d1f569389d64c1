// Image blocks: imagesize, the four-plane layout of getimage, and putimage's
// operations and clipping.
#include "tests/support/graphics_test.h"

namespace gfxtest {
namespace {

using ImageTest = ScreenTest;
using Block = std::vector<std::uint8_t>;

Block grab(int left, int top, int right, int bottom)
{
    Block block(imagesize(left, top, right, bottom));
    getimage(left, top, right, bottom, block.data());
    return block;
}

TEST(ImageSize, IsTheHeaderAndFourPlanesOfWholeBytesPerRow)
{
    gfx::GraphicsContext context;
    gfx::ScopedGraphicsContext scope(context);
    struct Case {
        int left, top, right, bottom;
        unsigned expected;
    };
    // Each size is 4 header bytes, then for each row four planes of ceil(width / 8) bytes, then 2
    // bytes more. For 301 x 201 that is 4 + 201 * 4 * 38 + 2 = 30558. A block that would need more
    // than 65534 bytes gives 0xFFFF instead; 16 x 8192 would need 4 + 8192 * 8 + 2 = 65542.
    const Case cases[] = {
        {170, 100, 470, 300, 30558},   // 301 x 201
        {470, 300, 170, 100, 30558},   // corners in the other order
        {0, 0, 15, 7, 70},             // 16 x 8
        {5, 5, 5, 5, 10},              // a single pixel
        {0, 0, 7, 0, 10},              // 8 wide: one byte per plane
        {0, 0, 8, 0, 14},              // 9 wide: two bytes per plane
        {0, 0, 15, 8190, 65534},       // the largest block there is
        {0, 0, 15, 8191, 0xFFFF},      // one row more is too large
        {0, 0, 639, 479, 0xFFFF},      // the whole screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left << "," << c.top << " .. " << c.right << "," << c.bottom);
        EXPECT_EQ(imagesize(c.left, c.top, c.right, c.bottom), c.expected);
        // The 0xFFFF result doubles as the failure marker, so graphresult must report grError in
        // exactly those cases and grOk in every other.
        EXPECT_EQ(graphresult(), c.expected == 0xFFFF ? grError : grOk);
    }
}

TEST_F(ImageTest, ABlockHoldsFourPlanesPerRowLeftmostPixelFirst)
{
    // The viewport moves the block to device pixels 200..215 by 100..107, so the pixels below are
    // read relative to its origin.
    setviewport(200, 100, 639, 479, 1);
    putpixel(0, 0, 9);    // intensity + blue
    putpixel(15, 7, 6);   // red + green
    putpixel(8, 3, 15);   // every plane
    putpixel(1, 0, 4);    // red
    putpixel(16, 0, 15);  // just outside the block

    // Filled with 0xEE so that any byte written past the block's 70 shows up in the comparison.
    Block block(80, 0xEE);
    getimage(0, 0, 15, 7, block.data());

    Block expected(80, 0xEE);
    std::fill(expected.begin(), expected.begin() + 70, 0);
    // The header holds width - 1 and height - 1 as two 16-bit words, low byte first: 15 and 7
    // here.
    expected[0] = 0x0F;
    expected[2] = 0x07;
    // After the 4-byte header each row takes 8 bytes, two per plane, with the planes in the enum's
    // order; within a byte the leftmost pixel is bit 0x80.
    auto plane = [&](int row, int planeIndex, int byte) -> std::uint8_t& {
        return expected[static_cast<std::size_t>(4 + row * 8 + planeIndex * 2 + byte)];
    };
    enum { INTENSITY, RED_PLANE, GREEN_PLANE, BLUE_PLANE };
    // Colour 9 sets the intensity and blue bits of pixel 0, and colour 4 the red bit of pixel 1,
    // which is 0x40.
    plane(0, INTENSITY, 0) = 0x80;
    plane(0, BLUE_PLANE, 0) = 0x80;
    plane(0, RED_PLANE, 0) = 0x40;
    // Pixel 15 is the last bit (0x01) of each plane's second byte; colour 6 sets it in red and
    // green.
    plane(7, RED_PLANE, 1) = 0x01;
    plane(7, GREEN_PLANE, 1) = 0x01;
    // Pixel 8 is the first bit of the second byte, and colour 15 sets it in all four planes. Pixel
    // (16, 0) lies past the block and must set nothing.
    for (int p = 0; p < 4; ++p) {
        plane(3, p, 1) = 0x80;
    }
    EXPECT_EQ(block, expected) << "68 bytes of header and rows, 2 of padding, nothing beyond";
}

TEST_F(ImageTest, PuttingAnImageBackRestoresTheArea)
{
    paintBusyPicture();
    const Picture before = snapshot();
    // The areas are a single pixel, widths that are not multiples of eight, the bottom-right
    // screen corner and one full-height column. Each is blanked with a colour-0 bar and put back,
    // so the screen equals the snapshot again before the next area.
    const Box areas[] = {{170, 100, 470, 300}, {0, 0, 0, 0}, {3, 5, 12, 9}, {630, 470, 639, 479}, {17, 0, 17, 479}};
    for (const Box& area : areas) {
        SCOPED_TRACE(::testing::Message() << area);
        const Block block = grab(area.left, area.top, area.right, area.bottom);
        setfillstyle(SOLID_FILL, 0);
        bar(area.left, area.top, area.right, area.bottom);
        putimage(area.left, area.top, block.data(), COPY_PUT);
        EXPECT_TRUE(samePicture(snapshot(), before));
    }
}

TEST_F(ImageTest, PutimageCopiesAnAreaElsewhere)
{
    paintBusyPicture();
    const Picture before = snapshot();
    // The block is 41 x 26. Its destination does not overlap the source, so the expected picture
    // can be copied from the unchanged snapshot.
    const Block block = grab(10, 20, 50, 45);
    putimage(300, 200, block.data(), COPY_PUT);
    Picture expected = before;
    for (int y = 0; y <= 25; ++y) {
        for (int x = 0; x <= 40; ++x) {
            expected.at(300 + x, 200 + y) = before.at(10 + x, 20 + y);
        }
    }
    EXPECT_TRUE(samePicture(snapshot(), expected));
}

TEST_F(ImageTest, EachPutOperationCombinesImageAndScreen)
{
    // Image pixel (x, y) has colour x, screen pixel (x, y) colour y, so the 16
    // x 16 square holds every pair of colours.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            putpixel(x, y, x);
        }
    }
    const Block block = grab(0, 0, 15, 15);
    struct Case {
        const char* name;
        int op;
        std::uint8_t (*combine)(std::uint8_t screen, std::uint8_t image);
    };
    // combine takes the screen colour first and the image colour second. NOT_PUT inverts the image
    // within four bits, so image 3 gives 12, while XOR of screen 5 with image 3 gives 6.
    const Case cases[] = {
        {"COPY_PUT", COPY_PUT, [](std::uint8_t, std::uint8_t i) { return i; }},
        {"XOR_PUT", XOR_PUT, [](std::uint8_t s, std::uint8_t i) { return static_cast<std::uint8_t>(s ^ i); }},
        {"OR_PUT", OR_PUT, [](std::uint8_t s, std::uint8_t i) { return static_cast<std::uint8_t>(s | i); }},
        {"AND_PUT", AND_PUT, [](std::uint8_t s, std::uint8_t i) { return static_cast<std::uint8_t>(s & i); }},
        {"NOT_PUT", NOT_PUT, [](std::uint8_t, std::uint8_t i) { return static_cast<std::uint8_t>(15 - i); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cleardevice();
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                putpixel(100 + x, 100 + y, y);
            }
        }
        putimage(100, 100, block.data(), c.op);
        Picture expected = blank();
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                expected.at(100 + x, 100 + y) =
                    c.combine(static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x));
            }
        }
        EXPECT_TRUE(samePicture(snapshot(), expected));
    }
}

TEST_F(ImageTest, PutimageIsClippedPixelByPixel)
{
    setfillstyle(SOLID_FILL, LIGHTCYAN);
    bar(0, 0, 20, 10);  // 21 x 11, not a whole number of bytes wide
    // Each row has three bytes per plane, the last carrying only 5 pixels, so clipping has to cut
    // inside a byte.
    const Block block = grab(0, 0, 20, 10);
    cleardevice();

    struct Case {
        const char* name;
        Box viewport;
        int clip;
        int x, y;  // where the block goes, in viewport coordinates
    };
    // In the first case the viewport spans device columns 100..109 and the block lands at
    // 105..125, so only columns 105..109 are expected. With clipping off, the same put shows all
    // 21 columns.
    const Case cases[] = {
        {"over the viewport's right edge", {100, 100, 109, 199}, 1, 5, 20},
        {"over the viewport's top-left corner", {100, 100, 199, 199}, 1, -7, -3},
        {"off the screen's left edge", {0, 0, 639, 479}, 1, -13, 50},
        {"off the screen's bottom-right corner", {0, 0, 639, 479}, 1, 630, 475},
        {"past the viewport without clipping", {100, 100, 109, 199}, 0, 5, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture drawn = drawnBy([&] {
            setviewport(c.viewport.left, c.viewport.top, c.viewport.right, c.viewport.bottom, c.clip);
            putimage(c.x, c.y, block.data(), COPY_PUT);
        });
        Picture expected = blank();
        // With clipping off, only the screen edges limit the put.
        const Box limit = c.clip != 0 ? c.viewport : Box{0, 0, 639, 479};
        for (int y = 0; y <= 10; ++y) {
            for (int x = 0; x <= 20; ++x) {
                const int px = c.viewport.left + c.x + x;
                const int py = c.viewport.top + c.y + y;
                if (px >= limit.left && px <= limit.right && py >= limit.top && py <= limit.bottom) {
                    expected.set(px, py, LIGHTCYAN);
                }
            }
        }
        EXPECT_TRUE(samePicture(drawn, expected));
    }
}

TEST_F(ImageTest, GetimageIsRelativeToTheViewport)
{
    paintBusyPicture();
    const Block direct = grab(137, 59, 170, 80);
    setviewport(100, 50, 300, 300, 1);
    // Viewport point (37, 9) plus origin (100, 50) is device (137, 59), the same area as the
    // direct grab, so the header and planes must match byte for byte.
    const Block inViewport = grab(37, 9, 70, 30);
    EXPECT_EQ(inViewport, direct);
}

TEST_F(ImageTest, GetimageReadsColourZeroBeyondTheScreen)
{
    paintBusyPicture();
    const Picture before = snapshot();
    // 20 x 20 blocks with 10 x 10 on the screen; past the left edge the
    // screen's columns start in the middle of one of the block's bytes.
    const Box areas[] = {{630, 470, 649, 489}, {-10, -10, 9, 9}, {-3, 100, 16, 119}};
    for (const Box& area : areas) {
        SCOPED_TRACE(::testing::Message() << area);
        // Each grab comes after the previous case's put. No area overlaps the destination
        // 100..119, so the source pixels still match the snapshot.
        const Block block = grab(area.left, area.top, area.right, area.bottom);
        putimage(100, 100, block.data(), COPY_PUT);
        Picture expected = before;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const int screenX = area.left + x;
                const int screenY = area.top + y;
                const bool onScreen = screenX >= 0 && screenX < 640 && screenY >= 0 && screenY < 480;
                // Off-screen pixels come back as colour 0. In the third area, block columns 0..2
                // are off the screen and column 3 is screen column 0.
                expected.at(100 + x, 100 + y) = onScreen ? before.at(screenX, screenY) : 0;
            }
        }
        EXPECT_TRUE(samePicture(snapshot(), expected));  // each case's block covers the last one's
    }
}

TEST_F(ImageTest, GetimageOfAnAreaTooLargeWritesNothing)
{
    // The whole screen is too large for one block, so getimage must fail and leave every 0xEE byte
    // of the small buffer as it was.
    Block block(16, 0xEE);
    getimage(0, 0, 639, 479, block.data());
    EXPECT_EQ(graphresult(), grError);
    EXPECT_EQ(block, Block(16, 0xEE));
}

TEST_F(GraphicsTest, GetimageOnAPageKeepsTheLowFourBits)
{
    registerAll();
    openPage(32, 32);
    // Nine pixels: a whole byte of each plane and one more pixel.
    const unsigned values[] = {0xC9, 0x30, 0xFF, 0x16, 0x8A, 0xE0, 0x5B, 0x27, 0xF4};
    for (int x = 0; x < 9; ++x) {
        putpixel(x, 0, static_cast<int>(values[x]));
    }
    // Nine pixels make each plane two bytes wide. Values above 15 lose their high bits through the
    // block: 0xC9 comes back as 9 and 0xF4 as 4.
    Block block(imagesize(0, 0, 8, 0));
    getimage(0, 0, 8, 0, block.data());
    cleardevice();
    putimage(5, 5, block.data(), COPY_PUT);
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(getpixel(5 + x, 5), values[x] & 0x0Fu) << "pixel " << x;
    }
}

}  // namespace
}  // namespace gfxtest
