/*
 * Tests pin down the byte layout of the printer settings file. WriteBitmapSpec replaces the file
 * with three records: a name (type 1, a length byte, then the bytes), a size (type 5, width and
 * height as little-endian 16-bit values) and a colour count (type 6, 16-bit). WriteOutputName
 * appends a name record, and ClearSettings deletes the file. Refused arguments leave the file
 * untouched, while a name too long for a picture target or a disk that fills up leaves no file at
 * all. ReadPictureTarget parses the records back and must tolerate reordered, repeated, unknown or
 * cut-short ones.
 */
#include "print/printer_exchange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/printers/printer_settings.h"
#include "tests/support/files.h"
#include "tests/support/scoped_file_size_limit.h"
#include "tests/support/scratch_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text)
{
    // Copies the characters as bytes, with no terminating zero, so a name record's body is exactly
    // its text.
    return Bytes(text.begin(), text.end());
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    // Concatenates the parts in order, so expected files can be built record by record.
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Every test runs in an empty directory of its own, which is the current
// directory while it runs, since the settings file always lives there.
class SettingsFileTest : public ::testing::Test {
protected:
    static bool exists() { return std::filesystem::exists(PRINTER_SETTINGS_FILE); }

    static Bytes contents() { return readBytes(PRINTER_SETTINGS_FILE); }
    static void write(const Bytes& bytes) { writeBytes(PRINTER_SETTINGS_FILE, bytes); }

private:
    ScratchDirectory scratch_{"settings"};
};

// Worked layout: 0x01 0x0A gives a name of 10 bytes, "myfile.pcx"; 0x05 0x80 0x02 0xE0 0x01 gives
// 640 by 480; 0x06 0x10 0x00 gives 16 colours. That is 12 + 5 + 3 = 20 bytes.
const Bytes PCX_TARGET = Join({{0x01, 0x0A}, BytesOf("myfile.pcx"), {0x05, 0x80, 0x02, 0xE0, 0x01}, {0x06, 0x10, 0x00}});

TEST_F(SettingsFileTest, PictureFileTargetIsExactlyTheTwentyBytesTheDriverReads)
{
    // The writers return 1 when the records were written and 0 when they were refused or failed.
    EXPECT_EQ(WriteBitmapSpec(640, 480, 16, "myfile.pcx"), 1);
    EXPECT_EQ(contents(), PCX_TARGET);
    ASSERT_EQ(PCX_TARGET.size(), 20u);
}

TEST_F(SettingsFileTest, APictureTargetStartsAFreshFileEachTime)
{
    // Stale bytes and an earlier target both vanish, which shows the file is rewritten rather than
    // appended to.
    write(BytesOf("left over from another job"));
    EXPECT_EQ(WriteBitmapSpec(320, 200, 256, "first.pcx"), 1);
    EXPECT_EQ(WriteBitmapSpec(640, 480, 16, "myfile.pcx"), 1);
    EXPECT_EQ(contents(), PCX_TARGET);
}

TEST_F(SettingsFileTest, APictureTargetWritesEveryFieldLittleEndian)
{
    // 0x1234 and -2 (0xFFFE) show byte order and sign; 2 and 256 are the
    // other colour counts the drivers take.
    EXPECT_EQ(WriteBitmapSpec(0x1234, -2, 2, "a"), 1);
    // 0x1234 goes out as 0x34 0x12, and -2 as its two's-complement bytes 0xFE 0xFF.
    EXPECT_EQ(contents(), (Bytes{0x01, 0x01, 'a', 0x05, 0x34, 0x12, 0xFE, 0xFF, 0x06, 0x02, 0x00}));
    EXPECT_EQ(WriteBitmapSpec(1, 1, 256, "b"), 1);
    // 256 colours does not fit in one byte, so the count field needs its second byte: 0x00 0x01.
    EXPECT_EQ(contents(), (Bytes{0x01, 0x01, 'b', 0x05, 0x01, 0x00, 0x01, 0x00, 0x06, 0x00, 0x01}));
}

TEST_F(SettingsFileTest, ARefusedPictureTargetLeavesTheFileAsItWas)
{
    struct Case {
        const char* what;
        std::int16_t width, height;
        std::uint16_t colors;
        const char* name;
    };
    const Case cases[] = {
        {"15 colours", 640, 480, 15, "myfile.pcx"},
        {"0 colours", 640, 480, 0, "myfile.pcx"},
        {"65535 colours", 640, 480, 65535, "myfile.pcx"},
        {"zero width", 0, 480, 16, "myfile.pcx"},
        {"zero height", 640, 0, 16, "myfile.pcx"},
        {"empty name", 640, 480, 16, ""},
    };
    const Bytes before = BytesOf("an earlier job's settings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(before);
        // Every case is refused and the earlier contents must survive byte for byte.
        EXPECT_EQ(WriteBitmapSpec(c.width, c.height, c.colors, c.name), 0);
        EXPECT_EQ(contents(), before);
    }
    // With no file to begin with, a refusal must not create an empty one.
    ClearSettings();
    EXPECT_EQ(WriteBitmapSpec(640, 480, 15, "myfile.pcx"), 0);
    EXPECT_FALSE(exists()) << "refused arguments must not create the file";
}

TEST_F(SettingsFileTest, OutputNamesAreAppendedInCallOrder)
{
    EXPECT_EQ(WriteOutputName("a"), 1);
    EXPECT_EQ(WriteOutputName("bc"), 1);
    // Each name is appended as a record of its own, with no size or colour records added.
    EXPECT_EQ(contents(), (Bytes{0x01, 0x01, 'a', 0x01, 0x02, 'b', 'c'}));
}

TEST_F(SettingsFileTest, OutputNameTakesUpTo255BytesAndRefusesLonger)
{
    const std::string longest(255, 'n');
    EXPECT_EQ(WriteOutputName(longest.c_str()), 1);
    EXPECT_EQ(contents(), Join({{0x01, 0xFF}, BytesOf(longest)}));

    const Bytes before = contents();
    const std::string tooLong(256, 'n');
    // 256 cannot be held by the single length byte, so the name is refused.
    EXPECT_EQ(WriteOutputName(tooLong.c_str()), 0);
    EXPECT_EQ(contents(), before);

    // The length byte would have wrapped to 44 and the rest read as records.
    const std::string wraps(300, 'n');
    // 300 mod 256 is 44, so without the length check this would silently write a wrong record.
    EXPECT_EQ(WriteOutputName(wraps.c_str()), 0);
    EXPECT_EQ(contents(), before);
}

TEST_F(SettingsFileTest, APictureTargetWithANameTooLongLeavesNoSettings)
{
    write(BytesOf("old"));
    const std::string tooLong(256, 'n');
    // Unlike the other refusals, this one removes the old file, so no stale target is left behind.
    EXPECT_EQ(WriteBitmapSpec(640, 480, 16, tooLong.c_str()), 0);
    EXPECT_FALSE(exists());
}

// A disk that fills up while the records go out: the writers say so, and no
// part of a target is left for a driver to read.
TEST_F(SettingsFileTest, ADiskThatFillsUpLeavesNoSettingsAndIsReported)
{
    // Every limit is below the 20 bytes of a full target, so the write is cut off partway, and the
    // partial file must be deleted.
    for (const rlim_t room : {rlim_t{0}, rlim_t{5}, rlim_t{15}}) {
        SCOPED_TRACE(::testing::Message() << room << " bytes of room");
        write(BytesOf("old"));
        int result = 1;
        {
            const ScopedFileSizeLimit limit(room);
            result = WriteBitmapSpec(640, 480, 16, "myfile.pcx");
        }
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(exists());
    }
    const ScopedFileSizeLimit limit(3);
    // A 3-byte limit is below the 12 bytes that a name record for "myfile.pcx" needs.
    EXPECT_EQ(WriteOutputName("myfile.pcx"), 0);
}

TEST_F(SettingsFileTest, ClearSettingsDeletesTheFileAndToleratesNone)
{
    // Called first with no file present, to show that a missing file is not an error.
    ClearSettings();
    EXPECT_FALSE(exists());
    write(PCX_TARGET);
    ClearSettings();
    EXPECT_FALSE(exists());
    ClearSettings();
    EXPECT_FALSE(exists());
}

// ---- The drivers' reader ----

TEST_F(SettingsFileTest, ReaderGivesBackWhatTheWriterWrote)
{
    ASSERT_EQ(WriteBitmapSpec(640, 480, 16, "myfile.pcx"), 1);
    const auto target = ReadPictureTarget();
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->name, "myfile.pcx");
    EXPECT_EQ(target->width, 640);
    EXPECT_EQ(target->height, 480);
    EXPECT_EQ(target->colors, 16);

    const std::string longest(255, 'x');
    // -1 must read back as signed, and 32767 is the largest positive 16-bit value.
    ASSERT_EQ(WriteBitmapSpec(-1, 32767, 256, longest.c_str()), 1);
    const auto wide = ReadPictureTarget(PRINTER_SETTINGS_FILE);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->name, longest);
    EXPECT_EQ(wide->width, -1);
    EXPECT_EQ(wide->height, 32767);
    EXPECT_EQ(wide->colors, 256);
}

TEST_F(SettingsFileTest, ReaderLetsLaterRecordsWinAndStopsAtUnknownOrShortRecords)
{
    const Bytes name = Join({{0x01, 0x03}, BytesOf("one")});
    const Bytes otherName = Join({{0x01, 0x03}, BytesOf("two")});
    const Bytes size = {0x05, 0x80, 0x02, 0xE0, 0x01};
    const Bytes colors = {0x06, 0x10, 0x00};
    const Bytes otherColors = {0x06, 0x02, 0x00};
    struct Case {
        const char* what;
        Bytes bytes;
        bool found;
        const char* name;
        int colors;
    };
    // The reader needs all three record kinds; a later record overwrites an earlier one; an
    // unknown type or a cut-short record ends the reading but keeps what was read before it.
    const Case cases[] = {
        {"records in any order", Join({colors, size, name}), true, "one", 16},
        {"later records win", Join({name, size, colors, otherName, otherColors}), true, "two", 2},
        {"unknown type ends the reading", Join({name, size, colors, {0x07}, otherName}), true, "one", 16},
        {"unknown type before a needed record", Join({name, size, {0x02, 0x00}, colors}), false, "", 0},
        {"name cut short", Join({size, colors, {0x01, 0x05, 'a', 'b'}}), false, "", 0},
        {"short name keeps the earlier one", Join({name, size, colors, {0x01, 0x05, 'a'}}), true, "one", 16},
        {"size cut short", Join({name, colors, {0x05, 0x80, 0x02, 0xE0}}), false, "", 0},
        {"colours cut short", Join({name, size, {0x06, 0x10}}), false, "", 0},
        {"no colours", Join({name, size}), false, "", 0},
        {"no size", Join({name, colors}), false, "", 0},
        {"no name", Join({size, colors}), false, "", 0},
        {"empty file", Bytes{}, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.bytes);
        const auto target = ReadPictureTarget();
        ASSERT_EQ(target.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(target->name, c.name);
            // Every case that finds a target uses the shared size record, so 640 by 480 holds for
            // each of them.
            EXPECT_EQ(target->width, 640);
            EXPECT_EQ(target->height, 480);
            EXPECT_EQ(target->colors, c.colors);
        }
    }
    ClearSettings();
    // With no file at all, the reader reports no target.
    EXPECT_FALSE(ReadPictureTarget().has_value());
}

}  // namespace
