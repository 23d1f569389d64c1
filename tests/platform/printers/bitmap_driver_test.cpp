// The "BITMAP" driver: its page, and the PCX file it writes as read back by
// independent readers (Python PIL, ImageMagick, netpbm).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/printers/printer_driver.h"
#include "tests/support/scripted_pc.h"
#include "platform/base/video.h"
#include "tests/support/files.h"
#include "tests/support/netpbm.h"
#include "tests/support/readers.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int PAGE_WIDTH = 640;
constexpr int PAGE_HEIGHT = 480;

// The settings record the program writes, built here byte by byte.
void writeSettings(const std::string& name, int width, int height, int colors)
{
    std::string bytes;
    bytes += '\x01';
    bytes += static_cast<char>(name.size());
    bytes += name;
    bytes += '\x05';
    for (const int value : {width, height}) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    }
    bytes += '\x06';
    bytes += static_cast<char>(colors & 0xFF);
    bytes += static_cast<char>((colors >> 8) & 0xFF);
    writeText("bgicnf.$$$", bytes);
}

// A page using every colour, in long runs (top half) and in single pixels
// (bottom half), so run-length coding and plane packing both show.
std::vector<std::uint8_t> testPage()
{
    std::vector<std::uint8_t> page(PAGE_WIDTH * PAGE_HEIGHT);
    for (int y = 0; y < PAGE_HEIGHT; ++y) {
        for (int x = 0; x < PAGE_WIDTH; ++x) {
            const int color = y < PAGE_HEIGHT / 2 ? (x / 45 + y / 60) % 16 : ((x ^ y) * 7 + y) % 16;
            page[static_cast<std::size_t>(y * PAGE_WIDTH + x)] = static_cast<std::uint8_t>(color);
        }
    }
    return page;
}

class BitmapDriverTest : public ::testing::Test {
protected:
    // Opens the driver as initgraph does and prints the page.
    static void print(const std::vector<std::uint8_t>& page)
    {
        auto driver = makePrinterDriver("bitmap");
        ASSERT_NE(driver, nullptr);
        PageFormat format;
        ASSERT_EQ(driver->open(0, format), grOk);
        (void)driver->printPage(PageRaster{page.data(), PAGE_WIDTH, PAGE_HEIGHT});
    }

    // Files in the current directory other than the settings file.
    static std::set<std::string> writtenFiles()
    {
        std::set<std::string> names = filesHere();
        names.erase("bgicnf.$$$");
        return names;
    }

    ScratchDirectory scratch_{"bitmap", "work"};
};

TEST_F(BitmapDriverTest, OpensTheScreenSizedSixteenColourPage)
{
    auto driver = makePrinterDriver("BITMAP");
    ASSERT_NE(driver, nullptr);
    for (const int code : {0, 32, 8, 40}) {
        PageFormat format;
        ASSERT_EQ(driver->open(code, format), grOk);
        EXPECT_EQ(format.widthPx, 640);
        EXPECT_EQ(format.heightPx, 480);
        EXPECT_EQ(format.maxColor, 15);
        EXPECT_EQ(format.colorMask, 0x0F);
        EXPECT_EQ(format.xasp, format.yasp);
    }
}

TEST_F(BitmapDriverTest, HeaderFieldsOfASixteenColourPicture)
{
    writeSettings("myfile.pcx", 643, 481, 16);
    print(testPage());
    const std::vector<std::uint8_t> file = readBytes("myfile.pcx");
    ASSERT_GT(file.size(), 128u);
    const auto word = [&](std::size_t at) { return file[at] | (file[at + 1] << 8); };
    EXPECT_EQ(file[0], 0x0A);
    EXPECT_EQ(file[1], 5);             // version
    EXPECT_EQ(file[2], 1);             // RLE
    EXPECT_EQ(file[3], 1);             // bits per pixel per plane
    EXPECT_EQ(word(4), 0);
    EXPECT_EQ(word(6), 0);
    EXPECT_EQ(word(8), 642);
    EXPECT_EQ(word(10), 480);
    EXPECT_GT(word(12), 0);            // resolution
    EXPECT_EQ(word(12), word(14));
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = (std::uint32_t{file[16 + 3 * i]} << 16) | (std::uint32_t{file[17 + 3 * i]} << 8) |
                                  file[18 + 3 * i];
        EXPECT_EQ(rgb, VGA_PALETTE[i]) << "palette entry " << i;
    }
    EXPECT_EQ(file[64], 0);
    EXPECT_EQ(file[65], 4);            // planes
    EXPECT_EQ(word(66), 82);           // 643 pixels need 81 bytes, made even
    EXPECT_EQ(word(68), 1);            // palette info: colour
}

// --- Independent readers ---------------------------------------------------------

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel
};

// A binary PPM as the readers are asked to write.
std::optional<Picture> readPpm(const fs::path& path)
{
    const auto image = readNetpbm(path, "P6");
    if (!image) {
        return std::nullopt;
    }
    Picture picture{image->width, image->height, {}};
    for (std::size_t i = 0; i + 2 < image->bytes.size(); i += 3) {
        picture.rgb.push_back((std::uint32_t{image->bytes[i]} << 16) | (std::uint32_t{image->bytes[i + 1]} << 8) |
                              image->bytes[i + 2]);
    }
    return picture;
}

struct Reader {
    const char* name;
    IndependentReader program;
    const char* command;  // reads x.pcx, writes x.ppm
    // ImageMagick 6 shows a 1-bit PCX with 0 as white whatever the header
    // palette says; the picture must then be the exact negative.
    bool monochromeMayBeInverted = false;
    // PIL unpacks a 4-plane line as if each plane took width / 8 bytes
    // rounded up, not the even BytesPerLine, so it cannot read such widths.
    bool needsEvenPlaneBytes = false;
};

const Reader READERS[] = {
    {"PIL", IndependentReader::PythonImaging,
     "/usr/bin/python3 -c \"from PIL import Image; Image.open('x.pcx').convert('RGB').save('x.ppm')\"", false,
     true},
    {"ImageMagick", IndependentReader::ImageMagick, "convert x.pcx -depth 8 ppm:x.ppm", true, false},
    {"netpbm", IndependentReader::Netpbm, "pcxtoppm x.pcx > x.ppm", false, false},
};

class BitmapReaderTest : public BitmapDriverTest, public ::testing::WithParamInterface<Reader> {};

TEST_P(BitmapReaderTest, ReadsBackThePagePixelForPixel)
{
    const Reader& reader = GetParam();
    SKIP_OR_FAIL_WITHOUT(reader.program);
    struct Case {
        int colors;
        int width;
        int height;
    };
    // The screen size, then padding (odd widths, more rows) and cropping.
    const Case cases[] = {
        {16, 640, 480}, {16, 643, 481}, {16, 100, 50},
        {2, 640, 480},  {2, 21, 490},
        {256, 640, 480}, {256, 31, 7},
    };
    const std::vector<std::uint8_t> page = testPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colors << " colours, " << c.width << " x " << c.height);
        if (reader.needsEvenPlaneBytes && c.colors == 16 && (c.width + 7) / 8 % 2 != 0) {
            continue;
        }
        fs::remove("x.pcx");
        fs::remove("x.ppm");
        writeSettings("x.pcx", c.width, c.height, c.colors);
        print(page);
        ASSERT_EQ(std::system((std::string(reader.command) + " 2> reader.err").c_str()), 0)
            << reader.name << ": " << std::ifstream("reader.err").rdbuf();
        const std::optional<Picture> picture = readPpm("x.ppm");
        ASSERT_TRUE(picture.has_value());
        ASSERT_EQ(picture->width, c.width);
        ASSERT_EQ(picture->height, c.height);
        // Page colour 0 is at (0, 0): it tells how this reader shows 1-bit pictures.
        const bool inverted = c.colors == 2 && reader.monochromeMayBeInverted && picture->rgb[0] == 0xFFFFFF;
        int mismatches = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int color = x < PAGE_WIDTH && y < PAGE_HEIGHT ? page[static_cast<std::size_t>(y * PAGE_WIDTH + x)] : 0;
                const std::uint32_t expected =
                    c.colors == 2 ? ((color == 0) != inverted ? 0x000000 : 0xFFFFFF) : VGA_PALETTE[color];
                const std::uint32_t actual = picture->rgb[static_cast<std::size_t>(y * c.width + x)];
                if (actual != expected && mismatches++ == 0) {
                    ADD_FAILURE() << "first difference at (" << x << ", " << y << "): " << std::hex << actual
                                  << " instead of " << expected;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, BitmapReaderTest, ::testing::ValuesIn(READERS),
                         [](const ::testing::TestParamInfo<Reader>& reader) { return std::string(reader.param.name); });

// --- What is refused -------------------------------------------------------------

TEST_F(BitmapDriverTest, WritesNothingForANameOutsideTheCurrentDirectoryOrBadSettings)
{
    fs::create_directory("sub");
    struct Case {
        std::string name;
        int width;
        int height;
        int colors;
    };
    const Case cases[] = {
        {"sub/x.pcx", 640, 480, 16}, {"../up.pcx", 640, 480, 16}, {"/tmp/tagsmith-abs.pcx", 640, 480, 16},
        {"sub/", 640, 480, 16},      {".", 640, 480, 16},         {"..", 640, 480, 16},
        {"", 640, 480, 16},          {"x.pcx", 640, 480, 15},     {"x.pcx", 0, 480, 16},
        {"x.pcx", 640, -5, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.width) + " " + std::to_string(c.height) + " " +
                     std::to_string(c.colors));
        writeSettings(c.name, c.width, c.height, c.colors);
        print(testPage());
        EXPECT_EQ(writtenFiles(), std::set<std::string>{"sub"});
        EXPECT_TRUE(fs::is_empty("sub"));
        EXPECT_FALSE(fs::exists(scratch_.path().parent_path() / "up.pcx"));
        EXPECT_FALSE(fs::exists("/tmp/tagsmith-abs.pcx"));
    }
}

TEST_F(BitmapDriverTest, WritesNothingWithoutASettingsFile)
{
    print(testPage());
    EXPECT_TRUE(writtenFiles().empty());
}

// The whole road: the catalogue finds the driver, the page is drawn with the
// graphics calls, and closing it writes the picture.
TEST_F(BitmapDriverTest, ClosingTheGraphicsPageWritesThePicture)
{
    ScriptedPc pc;
    int driver = installuserdriver("BITMAP", nullptr);
    int mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxcolor(), 15);
    writeSettings("myfile.pcx", 640, 480, 256);
    putpixel(3, 2, LIGHTRED);
    closegraph();
    const std::vector<std::uint8_t> file = readBytes("myfile.pcx");
    ASSERT_GT(file.size(), 128u + 769u);
    EXPECT_EQ(file[file.size() - 769], 0x0C);
    // Decode the first line: 8 bits a pixel, one plane.
    std::vector<std::uint8_t> line;
    for (std::size_t at = 128; line.size() < 640 * 3;) {
        const std::uint8_t byte = file[at++];
        const int count = byte >= 0xC0 ? byte & 0x3F : 1;
        const std::uint8_t value = byte >= 0xC0 ? file[at++] : byte;
        line.insert(line.end(), static_cast<std::size_t>(count), value);
    }
    EXPECT_EQ(line[640 * 2 + 3], LIGHTRED);
    EXPECT_EQ(line[640 * 2 + 2], 0);
}

// Esc leaves the previous picture as it was: a picture is replaced only by a
// whole one, never by a header no reader takes.
TEST_F(BitmapDriverTest, EscKeepsThePreviousPicture)
{
    writeSettings("myfile.pcx", 640, 480, 16);
    std::ofstream("myfile.pcx") << "the previous picture";
    for (const int escAfterMs : {0, 5}) {
        SCOPED_TRACE(escAfterMs);
        ScriptedPc pc;
        pc.host.wait(static_cast<std::uint64_t>(escAfterMs)).typePcKeys("\x1b");
        auto driver = makePrinterDriver("bitmap");
        PageFormat format;
        ASSERT_EQ(driver->open(0, format), grOk);
        const std::vector<std::uint8_t> page = testPage();
        EXPECT_EQ(driver->printPage(PageRaster{page.data(), PAGE_WIDTH, PAGE_HEIGHT}).outcome,
                  ports::PageOutcome::Aborted);
    }
    EXPECT_EQ(readText("myfile.pcx"), "the previous picture");
    EXPECT_EQ(writtenFiles(), std::set<std::string>{"myfile.pcx"});
}

// Without usable settings there is no picture: the page fails, and a
// settings name that is a folder (which a stream would throw on) is no
// exception.
TEST_F(BitmapDriverTest, NoUsableSettingsIsAFailedPage)
{
    fs::create_directories("bgicnf.$$$/inside");
    auto driver = makePrinterDriver("bitmap");
    PageFormat format;
    ASSERT_EQ(driver->open(0, format), grOk);
    const std::vector<std::uint8_t> page = testPage();
    const ports::PageResult result = driver->printPage(PageRaster{page.data(), PAGE_WIDTH, PAGE_HEIGHT});
    EXPECT_EQ(result.outcome, ports::PageOutcome::Failed);
    EXPECT_EQ(result.destination, "bgicnf.$$$");
}

}  // namespace
