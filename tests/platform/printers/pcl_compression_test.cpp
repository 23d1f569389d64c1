// The PCL row compressions: the test reader against the examples printer
// manuals give, then the encoders through that reader wherever a field
// overflows into more bytes, which a plate page rarely reaches.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/printers/pcl_compression.h"
#include "tests/support/pcl_reader.h"

namespace {

std::string text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Examples from printer manuals: a DeskJet developer's guide (method 1, and
// three delta rows in a row), a PCL 5 manual's offset of 31 + 255 + 128, and
// a laser printer manual's compressed delta rows.
TEST(PclCompression, TheReaderDecodesTheManualsExamples)
{
    struct Example {
        const char* what;
        int method;
        std::vector<std::uint8_t> seed;
        std::vector<std::uint8_t> data;
        std::vector<std::uint8_t> row;
    };
    std::vector<std::uint8_t> offset414(415, 0);
    offset414[414] = 0xAB;
    const Example examples[] = {
        {"run-length pairs", 1, {}, {3, 'U', 0, 'A', 1, 'T'}, {'U', 'U', 'U', 'U', 'A', 'T', 'T'}},
        {"delta row 1", 3, {}, {0x01, 0xFF}, {0x00, 0xFF}},
        {"delta row 2", 3, {0x00, 0xFF}, {0x02, 0xF0}, {0x00, 0xFF, 0xF0}},
        {"delta row 3", 3, {0x00, 0xFF, 0xF0}, {0x00, 0x0F, 0x22, 0xAA, 0xAA}, {0x0F, 0xFF, 0xF0, 0xAA, 0xAA}},
        {"delta row, offset 414", 3, {}, {0x1F, 255, 128, 0xAB}, offset414},
        {"compressed delta, 8 literal bytes", 9, std::vector<std::uint8_t>(13, 0x55),
         {0x2F, 0x00, 0x11, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77},
         {0x55, 0x55, 0x55, 0x55, 0x55, 0x11, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}},
        {"compressed delta, two repeats", 9, std::vector<std::uint8_t>(13, 0x55), {0xE1, 0x00, 0x11, 0xC2, 0x66},
         {0x55, 0x55, 0x55, 0x11, 0x11, 0x11, 0x55, 0x55, 0x66, 0x66, 0x66, 0x66, 0x55}},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.what);
        std::string error;
        EXPECT_EQ(decodePlane(e.method, text(e.data), text(e.seed), error), text(e.row));
        EXPECT_EQ(error, "");
    }
    // The repeats come out of the encoder byte for byte as the manual has them.
    std::vector<std::uint8_t> encoded;
    const std::vector<std::uint8_t> row = examples[6].row;
    encodeCompressedDelta(row.data(), examples[6].seed.data(), row.size(), encoded);
    EXPECT_EQ(encoded, examples[6].data);
}

// A repeat of two bytes among changed bytes stays in their literal, one
// command for four bytes, where a repeat command of its own would take two
// more commands; a repeat of four gets its command.
TEST(PclCompression, CompressedDeltaKeepsShortRepeatsInALiteral)
{
    const std::vector<std::uint8_t> seed(12, 0x55);
    const std::vector<std::uint8_t> row = {0x11, 0x22, 0x22, 0x33, 0x55, 0x55, 0x66, 0x77, 0x77, 0x77, 0x77, 0x55};
    std::vector<std::uint8_t> encoded;
    encodeCompressedDelta(row.data(), seed.data(), row.size(), encoded);
    EXPECT_EQ(encoded, (std::vector<std::uint8_t>{0x03, 0x11, 0x22, 0x22, 0x33, 0x10, 0x66, 0x82, 0x77}));
    std::string error;
    EXPECT_EQ(decodePlane(9, text(encoded), text(seed), error), text(row));
    EXPECT_EQ(error, "");
}

// One changed stretch of a row of 700 bytes, at an offset and of a length on
// either side of where each field spills into more bytes (delta row: offset
// 31, then 255 more; compressed delta: literal offset 15 and count 8, repeat
// offset 3 and count 33, each then 255 more), and run-length pairs past 256.
TEST(PclCompression, EncodersRoundTripAcrossTheirFieldLimits)
{
    struct Stretch {
        int offset;
        int length;
        bool repeated;  // one byte value throughout, or every byte different
    };
    const Stretch stretches[] = {
        {0, 1, false},    {14, 7, false},   {15, 8, false},   {16, 9, false},    {30, 8, false},
        {31, 1, false},   {32, 17, false},  {269, 263, false}, {270, 264, false}, {285, 3, false},
        {286, 2, false},  {287, 1, false},  {541, 40, false}, {0, 2, true},      {2, 32, true},
        {3, 33, true},    {4, 34, true},    {257, 288, true}, {258, 289, true},  {0, 700, true},
        {699, 1, false},  {690, 10, true},
    };
    constexpr std::size_t ROW_BYTES = 700;
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(testing::Message() << "offset " << s.offset << ", " << s.length
                                        << (s.repeated ? " repeated bytes" : " different bytes"));
        std::vector<std::uint8_t> seed(ROW_BYTES);
        for (std::size_t i = 0; i < ROW_BYTES; ++i) {
            seed[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        std::vector<std::uint8_t> row = seed;
        for (int i = 0; i < s.length; ++i) {
            // The seed climbs by 7 a byte, so different bytes never repeat.
            const auto at = static_cast<std::size_t>(s.offset + i);
            row[at] = s.repeated ? 0xE5 : static_cast<std::uint8_t>(seed[at] + 128);
        }
        std::string error;
        std::vector<std::uint8_t> encoded;
        encodeDeltaRow(row.data(), seed.data(), ROW_BYTES, encoded);
        EXPECT_EQ(decodePlane(3, text(encoded), text(seed), error), text(row)) << "delta row";
        encoded.clear();
        encodeCompressedDelta(row.data(), seed.data(), ROW_BYTES, encoded);
        EXPECT_EQ(decodePlane(9, text(encoded), text(seed), error), text(row)) << "compressed delta";
        encoded.clear();
        encodeRunPairs(row.data(), ROW_BYTES, encoded);
        EXPECT_EQ(decodePlane(1, text(encoded), "", error), text(row)) << "run-length pairs";
        EXPECT_EQ(error, "");
    }
    // A row that repeats its seed is nothing at all.
    const std::vector<std::uint8_t> same(ROW_BYTES, 0x3C);
    std::vector<std::uint8_t> encoded;
    encodeDeltaRow(same.data(), same.data(), ROW_BYTES, encoded);
    encodeCompressedDelta(same.data(), same.data(), ROW_BYTES, encoded);
    EXPECT_TRUE(encoded.empty());
    // 700 equal bytes are three pairs: 256, 256 and 188.
    encodeRunPairs(same.data(), ROW_BYTES, encoded);
    EXPECT_EQ(encoded, (std::vector<std::uint8_t>{255, 0x3C, 255, 0x3C, 187, 0x3C}));
}

}  // namespace
