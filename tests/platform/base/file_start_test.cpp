#include "platform/base/file_start.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace {

// What a name in the current directory may be: only an ordinary file is read,
// and never past the bound. A FIFO would block the read (here: the test),
// /dev/zero would never end.
TEST(FileStart, ReadsOnlyOrdinaryFilesAndNeverPastTheBound)
{
    ScratchDirectory scratch("file-start");
    writeText("short", "abc");
    writeText("long", std::string(10000, 'x'));
    writeText("empty", "");
    ASSERT_EQ(::mkdir("folder", 0700), 0);
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", "zeros"), 0);
    ASSERT_EQ(::symlink("short", "link"), 0);
    struct Case {
        const char* name;
        bool read;
        std::string contents;
    };
    const Case cases[] = {
        {"short", true, "abc"}, {"long", true, std::string(100, 'x')},
        {"empty", true, ""},    {"link", true, "abc"},
        {"folder", false, ""},  {"fifo", false, ""},
        {"zeros", false, ""},   {"missing", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contents = readFileStart(c.name, 100);
        ASSERT_EQ(contents.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(*contents, c.contents);
        }
    }
}

}  // namespace
