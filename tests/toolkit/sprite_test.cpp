// The sprite: loading picture files (whole, or not at all), putting them on
// the screen in copy mode, and the two pictures that come with the program.
#include "toolkit/sprite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/base/resources.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/files.h"
#include "tests/support/graphics_test.h"
#include "tests/support/fake_mouse_driver.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace {

namespace fs = std::filesystem;
using gfxtest::Picture;

using Bytes = std::vector<std::uint8_t>;

// A picture file written by hand from the layout: W - 1 and H - 1 (low byte
// first), then per row the intensity, red, green and blue planes of
// ceil(W / 8) bytes, leftmost pixel in the top bit, then two padding bytes.
Bytes pictureFile(const Picture& picture)
{
    const int rowBytes = (picture.width + 7) / 8;
    Bytes bytes = {
        static_cast<std::uint8_t>((picture.width - 1) & 0xFF), static_cast<std::uint8_t>((picture.width - 1) >> 8),
        static_cast<std::uint8_t>((picture.height - 1) & 0xFF), static_cast<std::uint8_t>((picture.height - 1) >> 8)};
    for (int y = 0; y < picture.height; ++y) {
        for (const int planeValue : {8, 4, 2, 1}) {
            for (int byte = 0; byte < rowBytes; ++byte) {
                std::uint8_t bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = byte * 8 + bit;
                    if (x < picture.width && (picture.at(x, y) & planeValue) != 0) {
                        bits |= static_cast<std::uint8_t>(0x80 >> bit);
                    }
                }
                bytes.push_back(bits);
            }
        }
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// A picture in which every colour, black included, appears, and in which a
// pixel out of place or a swapped plane shows.
Picture colourful(int width, int height, int seed)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.at(x, y) = static_cast<std::uint8_t>((x + 3 * y + seed) % 16);
        }
    }
    return picture;
}

// Colours a pixel of a picture never takes where it stands, so that anything
// a Draw leaves behind, or fails to cover, shows.
constexpr std::uint8_t BACKGROUND = LIGHTMAGENTA;

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicsScreen.InitGraphics();
        setfillstyle(SOLID_FILL, BACKGROUND);
        bar(0, 0, 639, 479);
        directory_ = fs::temp_directory_path() / ("tagsmith-sprite-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory_);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(directory_, error);
    }

    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const fs::path path = directory_ / name;
        writeBytes(path, bytes);
        return path.string();
    }

    static Picture screen() { return gfxtest::screenPicture(); }

    // The screen as it should be with the picture at (left, top) on the
    // background, built pixel by pixel.
    static Picture expectedScreen(const Picture& picture, int left, int top)
    {
        Picture expected(640, 480, BACKGROUND);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                expected.set(left + x, top + y, picture.at(x, y));
            }
        }
        return expected;
    }

    ScriptedPc pc_;
    fs::path directory_;
};

TEST_F(SpriteTest, APictureFileLoadsWholeAndDrawsExactlyItsPixels)
{
    const Picture picture = colourful(16, 8, 0);
    const Bytes file = pictureFile(picture);
    ASSERT_EQ(file.size(), 70u);
    EXPECT_EQ((Bytes{file[0], file[1], file[2], file[3]}), (Bytes{0x0F, 0x00, 0x07, 0x00}));

    Sprite sprite;
    sprite.Init(100, 50);
    sprite.Load(write("picture.img", file).c_str());
    ASSERT_TRUE(sprite.HasPicture());
    EXPECT_EQ(sprite.widthLess1, 15);
    EXPECT_EQ(sprite.heightLess1, 7);
    EXPECT_EQ(sprite.imageSize, 70);
    EXPECT_EQ(Bytes(sprite.bitmap.get(), sprite.bitmap.get() + 70), file);

    sprite.Draw();
    EXPECT_TRUE(gfxtest::samePicture(screen(), expectedScreen(picture, 100, 50)));
}

TEST_F(SpriteTest, AWidthThatIsNoMultipleOfEightKeepsItsPixelsInPlace)
{
    const Picture picture = colourful(13, 5, 7);
    Sprite sprite;
    sprite.Init(3, 470);
    sprite.Load(write("odd.img", pictureFile(picture)).c_str());
    ASSERT_TRUE(sprite.HasPicture());
    EXPECT_EQ(sprite.imageSize, 6 + 4 * 2 * 5);
    sprite.Draw();
    EXPECT_TRUE(gfxtest::samePicture(screen(), expectedScreen(picture, 3, 470)));
}

TEST_F(SpriteTest, LoadingAgainKeepsOnlyTheSecondPicture)
{
    const Picture first = colourful(16, 8, 0);
    const Picture second = colourful(8, 4, 5);
    Sprite sprite;
    sprite.Init(200, 100);
    sprite.Load(write("first.img", pictureFile(first)).c_str());
    sprite.Load(write("second.img", pictureFile(second)).c_str());
    ASSERT_TRUE(sprite.HasPicture());
    EXPECT_EQ(sprite.widthLess1, 7);
    EXPECT_EQ(sprite.heightLess1, 3);
    EXPECT_EQ(sprite.imageSize, 6 + 4 * 1 * 4);

    sprite.Draw();
    EXPECT_TRUE(gfxtest::samePicture(screen(), expectedScreen(second, 200, 100)));
}

TEST_F(SpriteTest, DrawWithoutAPictureLeavesTheScreenAndTheCursorAlone)
{
    mousetest::FakeMouseDriverScope driverScope;
    mouse.Reset();
    mouse.Enable();
    const int callsBefore = mousetest::fakeDriver().totalCalls();
    Sprite sprite;
    sprite.Init(0, 0);
    sprite.Draw();
    EXPECT_FALSE(sprite.HasPicture());
    EXPECT_TRUE(gfxtest::samePicture(screen(), Picture(640, 480, BACKGROUND)));
    EXPECT_EQ(mousetest::fakeDriver().totalCalls(), callsBefore);

    // With a picture the cursor goes away for the drawing and comes back.
    sprite.Load(write("picture.img", pictureFile(colourful(16, 8, 0))).c_str());
    sprite.Draw();
    EXPECT_EQ(mousetest::fakeDriver().calls[Mouse::HIDE_CURSOR], 1);
    EXPECT_EQ(mousetest::fakeDriver().calls[Mouse::SHOW_CURSOR], 2);  // Enable's, and Draw's
    EXPECT_EQ(mouse.visible, 1);
}

// Each file is loaded over a picture already held: a failure must also have
// let go of that one.
TEST_F(SpriteTest, FilesThatCannotBeLoadedWholeLoadNothing)
{
    const Bytes good = pictureFile(colourful(16, 8, 0));
    // What stands at the name: a file of the bytes, nothing, a FIFO that
    // would block the read, a link to /dev/zero that would never end.
    enum class Kind { File, Missing, Fifo, Zeros };
    struct Case {
        const char* what;
        Bytes bytes;
        Kind kind = Kind::File;
    };
    const Case cases[] = {
        {"a missing file", {}, Kind::Missing},
        {"an empty file", {}},
        {"half a header", {0x0F, 0x00, 0x07}},
        {"a header alone", {0x0F, 0x00, 0x07, 0x00}},
        {"the padding's last byte missing", Bytes(good.begin(), good.end() - 1)},
        // 640 x 205: 6 + 320 * 205 bytes, past 65535.
        {"a picture of 65536 bytes or more", {0x7F, 0x02, 0xCC, 0x00}},
        {"the largest header of all", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a FIFO", {}, Kind::Fifo},
        {"a link to /dev/zero", {}, Kind::Zeros},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (directory_ / "bad.img").string();
        std::filesystem::remove(path);
        switch (c.kind) {
            case Kind::File:
                (void)write("bad.img", c.bytes);
                break;
            case Kind::Missing:
                break;
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                break;
            case Kind::Zeros:
                std::filesystem::create_symlink("/dev/zero", path);
                break;
        }
        Sprite sprite;
        sprite.Init(10, 10);
        sprite.Load(write("good.img", good).c_str());
        ASSERT_TRUE(sprite.HasPicture());

        setfillstyle(SOLID_FILL, BACKGROUND);
        bar(0, 0, 639, 479);
        sprite.Load(path.c_str());
        EXPECT_FALSE(sprite.HasPicture());
        sprite.Draw();
        EXPECT_TRUE(gfxtest::samePicture(screen(), Picture(640, 480, BACKGROUND)));
    }
}

TEST_F(SpriteTest, TheLargestPictureUnder65536BytesAndAnOverlongFileLoad)
{
    // 640 x 204 is 6 + 320 * 204 = 65286 bytes.
    Bytes large = pictureFile(Picture(640, 204, WHITE));
    ASSERT_EQ(large.size(), 65286u);
    Sprite sprite;
    sprite.Init(0, 0);
    sprite.Load(write("large.img", large).c_str());
    EXPECT_TRUE(sprite.HasPicture());
    EXPECT_EQ(sprite.imageSize, 65286);

    // Bytes past the image size are not read.
    Bytes longer = pictureFile(colourful(16, 8, 2));
    longer.insert(longer.end(), 50, 0xFF);
    sprite.Load(write("longer.img", longer).c_str());
    ASSERT_TRUE(sprite.HasPicture());
    EXPECT_EQ(sprite.imageSize, 70);
    EXPECT_EQ(Bytes(sprite.bitmap.get(), sprite.bitmap.get() + 70), Bytes(longer.begin(), longer.begin() + 70));
}

// ---------------------------------------------------------------------------
// The pictures that come with the program. The tests run in a directory
// without them, so loading by the bare name also shows that the sprite looks
// in the data directory beside the program.

TEST_F(SpriteTest, TheDoorFitsThePressRoomAndCarriesItsKnobAndSignPlates)
{
    ASSERT_FALSE(fs::exists("door.img")) << "the tests must not run where the pictures are";
    ASSERT_TRUE(findDataFile("door.img").has_value());
    Sprite door;
    door.Init(490, 115);
    door.Load("door.img");
    ASSERT_TRUE(door.HasPicture());
    // 90 x 260: within the backdrop's x 50..589 and above the palette's row 380.
    EXPECT_EQ(door.widthLess1, 89);
    EXPECT_EQ(door.heightLess1, 259);
    EXPECT_EQ(door.imageSize, 6 + 4 * 12 * 260);
    door.Draw();

    const Picture shown = screen();
    const gfxtest::Box covered = gfxtest::boundingBox(shown, BACKGROUND);
    EXPECT_EQ(covered.left, 490);
    EXPECT_EQ(covered.top, 115);
    EXPECT_EQ(covered.right, 579);
    EXPECT_EQ(covered.bottom, 374);
    // The knob fills the middle of the place the press room tests for it.
    int knobPixels = 0;
    for (int y = 178; y <= 192; ++y) {
        for (int x = 554; x <= 569; ++x) {
            knobPixels += shown.at(x, y) == YELLOW ? 1 : 0;
        }
    }
    EXPECT_GE(knobPixels, 80);
    for (int y = 183; y <= 187; ++y) {
        for (int x = 559; x <= 563; ++x) {
            EXPECT_EQ(shown.at(x, y), YELLOW) << "knob pixel " << x << ", " << y;
        }
    }
    // The sign texts (8 x 8, centred, with a shadow one pixel up and left)
    // land on plain plates: "Press", "Setup", "Room" on x 530 at rows 140 to
    // 160, "Do Not", "Enter!" on x 533 at rows 200 and 210.
    struct Plate {
        gfxtest::Box textArea;
        std::uint8_t colour;
    };
    for (const Plate& plate : {Plate{{509, 135, 549, 163}, DARKGRAY}, Plate{{508, 195, 556, 213}, BLACK}}) {
        for (int y = plate.textArea.top; y <= plate.textArea.bottom; ++y) {
            for (int x = plate.textArea.left; x <= plate.textArea.right; ++x) {
                EXPECT_EQ(shown.at(x, y), plate.colour) << "sign pixel " << x << ", " << y;
            }
        }
    }
}

TEST_F(SpriteTest, ThePressFitsThePrintingWindowAboveItsCaption)
{
    ASSERT_TRUE(findDataFile("press1.").has_value());
    Sprite press;
    press.Init(272, 200);
    press.Load("press1.");
    ASSERT_TRUE(press.HasPicture());
    // 96 x 52: x 272..367 and y 200..251, inside the window and above the
    // caption at row 260.
    EXPECT_EQ(press.widthLess1, 95);
    EXPECT_EQ(press.heightLess1, 51);
    EXPECT_EQ(press.imageSize, 6 + 4 * 12 * 52);

    // Its edge is the window's light grey, so it sits in the window unframed.
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(170, 100, 470, 300);
    press.Draw();
    const Picture shown = screen();
    for (int x = 272; x <= 367; ++x) {
        EXPECT_EQ(shown.at(x, 200), LIGHTGRAY) << "top edge at x " << x;
    }
    for (int y = 200; y <= 251; ++y) {
        EXPECT_EQ(shown.at(272, y), LIGHTGRAY) << "left edge at y " << y;
        EXPECT_EQ(shown.at(367, y), LIGHTGRAY) << "right edge at y " << y;
    }
    int inked = 0;
    for (int y = 200; y <= 251; ++y) {
        for (int x = 272; x <= 367; ++x) {
            inked += shown.at(x, y) != LIGHTGRAY ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 96 * 52 / 4) << "the press is missing";
}

}  // namespace
