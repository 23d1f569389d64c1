// Packing colour rows into bit rows and turning bit rows into head columns,
// against a pixel-at-a-time reading of the same bits, at widths on both
// sides of the 8- and 64-pixel steps the packing runs in.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/printers/sheet_rows.h"

namespace {

// The widths 1, 7 and 9 leave a partly filled last byte, and 63, 65 and 129 do the same for a
// 64-pixel step. 200 pixels is 25 bytes: three whole 64-pixel steps and 8 pixels more.
constexpr int WIDTHS[] = {1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 127, 128, 129, 200};

// About one pixel in three draws a colour from 0 to 15, which may itself be 0, and the rest are 0.
// Each test seeds its own generator, so every run draws the same rows.
std::vector<std::uint8_t> randomColours(int count, std::mt19937& random)
{
    std::vector<std::uint8_t> colours(static_cast<std::size_t>(count));
    for (auto& colour : colours) {
        // Mostly paper, as on a page, with runs of every colour number.
        colour = random() % 3 == 0 ? static_cast<std::uint8_t>(random() % 16) : 0;
    }
    return colours;
}

// Reads bit i of a packed row, most significant bit first: pixel 0 is bit 7 of byte 0, and pixel 9
// is bit 6 of byte 1.
bool bitAt(const std::vector<std::uint8_t>& bits, int i)
{
    return (bits[static_cast<std::size_t>(i / 8)] >> (7 - i % 8) & 1) != 0;
}

TEST(SheetRowsTest, PackedBitsAreEachPixelsTestInPrinterOrder)
{
    const BitTest tests[] = {inkUnless(0), inkUnless(15), inkUnless(7, 0x07), colourBit(2),
                             {0x0C, 0x04, BitTest::When::Equals}};
    std::mt19937 random(7);
    for (const int width : WIDTHS) {
        const std::vector<std::uint8_t> colours = randomColours(width, random);
        for (const BitTest& test : tests) {
            // The buffer starts as 0xA5 rather than 0, so a pad bit that packing leaves unwritten
            // shows up, because the loop expects every bit past the width to be 0.
            std::vector<std::uint8_t> bits((static_cast<std::size_t>(width) + 7) / 8, 0xA5);
            packRowBits(colours.data(), width, test, bits.data());
            for (int i = 0; i < static_cast<int>(bits.size()) * 8; ++i) {
                // For pad bits, min keeps the index inside the row; whatever it computes there is
                // then thrown away by the i < width test.
                const bool differs = (colours[static_cast<std::size_t>(std::min(i, width - 1))] & test.mask) != test.value;
                // A bit is set when the pixel's masked colour disagrees with the value for
                // Differs, or agrees with it otherwise.
                const bool expected = i < width && differs == (test.when == BitTest::When::Differs);
                ASSERT_EQ(bitAt(bits, i), expected) << "width " << width << ", pixel " << i << ", mask "
                                                    << int{test.mask} << ", value " << int{test.value};
            }
        }
    }
}

TEST(SheetRowsTest, EachPlaneTakesItsBitOfTheColourNumber)
{
    std::mt19937 random(11);
    for (const int width : WIDTHS) {
        const std::vector<std::uint8_t> colours = randomColours(width, random);
        // Plane p must hold bit p of each colour number, so colour 13 (binary 1101) sets planes 0,
        // 2 and 3 and clears plane 1.
        for (int planeCount = 1; planeCount <= 4; ++planeCount) {
            std::vector<std::vector<std::uint8_t>> planes(
                static_cast<std::size_t>(planeCount), std::vector<std::uint8_t>((static_cast<std::size_t>(width) + 7) / 8));
            // Entries past planeCount stay null, so packing must read only as many pointers as
            // planeCount says.
            std::uint8_t* pointers[4] = {};
            for (int p = 0; p < planeCount; ++p) {
                pointers[p] = planes[static_cast<std::size_t>(p)].data();
            }
            packRowPlanes(colours.data(), width, planeCount, pointers);
            for (int p = 0; p < planeCount; ++p) {
                // The loop runs through the pad bits of the last byte as well, and those must come
                // out clear in every plane.
                for (int i = 0; i < static_cast<int>(planes[0].size()) * 8; ++i) {
                    const bool expected = i < width && (colours[static_cast<std::size_t>(i)] >> p & 1) != 0;
                    ASSERT_EQ(bitAt(planes[static_cast<std::size_t>(p)], i), expected)
                        << "width " << width << ", planes " << planeCount << ", plane " << p << ", pixel " << i;
                }
            }
        }
    }
}

// Only the 8 columns of a byte that holds a dot are written, so the test
// fills them with a mark first: a blank stretch of 8 must keep it.
TEST(SheetRowsTest, RowsTurnIntoHeadColumnsTopRowInBitSeven)
{
    constexpr std::uint8_t UNTOUCHED = 0x5A;
    // A stride of 3 leaves two bytes between columns, and the check at c * STRIDE + 1 shows that
    // only every third byte is written.
    constexpr std::size_t STRIDE = 3;
    std::mt19937 random(5);
    for (const std::size_t bytes : {1u, 7u, 8u, 9u, 16u, 17u}) {
        std::vector<std::vector<std::uint8_t>> rows(8, std::vector<std::uint8_t>(bytes));
        for (auto& row : rows) {
            for (auto& byte : row) {
                // Only one byte in four is random and the rest are 0, so some bytes are blank in
                // all eight rows and show the skip.
                byte = random() % 4 == 0 ? static_cast<std::uint8_t>(random()) : 0;
            }
        }
        const std::uint8_t* pointers[8];
        for (std::size_t r = 0; r < 8; ++r) {
            pointers[r] = rows[r].data();
        }
        // Each row byte gives 8 columns of STRIDE bytes each, all marked before the call.
        std::vector<std::uint8_t> columns(8 * bytes * STRIDE, UNTOUCHED);
        std::vector<std::uint8_t> inked(bytes, 0);
        turnRowsToColumns(pointers, bytes, columns.data(), STRIDE, inked.data());
        for (std::size_t e = 0; e < bytes; ++e) {
            bool any = false;
            for (const auto& row : rows) {
                any = any || row[e] != 0;
            }
            EXPECT_EQ(inked[e] != 0, any) << "bytes " << bytes << ", byte " << e;
            for (std::size_t c = 8 * e; c < 8 * e + 8; ++c) {
                std::uint8_t expected = 0;
                for (std::size_t r = 0; r < 8; ++r) {
                    // Row r's bit for column c lands in bit 7 - r, so a column inked only in rows
                    // 0 and 7 reads 0x81.
                    expected |= static_cast<std::uint8_t>(bitAt(rows[r], static_cast<int>(c)) << (7 - r));
                }
                // A byte with any dot rewrites all 8 of its columns, even those whose value is 0,
                // while a blank byte leaves all 8 at the marker.
                EXPECT_EQ(columns[c * STRIDE], any ? expected : UNTOUCHED) << "bytes " << bytes << ", column " << c;
                EXPECT_EQ(columns[c * STRIDE + 1], UNTOUCHED) << "bytes " << bytes << ", column " << c;
            }
        }
    }
}

}  // namespace
