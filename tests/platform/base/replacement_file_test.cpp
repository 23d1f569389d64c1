/*
 * Tests ReplacementFile, which writes new contents beside a named file and only moves them into
 * the file's place on commit. Each test works inside its own ScratchDirectory. It sets up and
 * checks contents with writeText and readText, and uses filesHere() to count what is left in the
 * directory. The order under test is construct, check ok(), write, then commit or discard. The old
 * file stays readable until commit, and a writer destroyed without commit leaves it untouched.
 * removeStale clears temporary files of one named file that a killed run left behind, judged by
 * their name, type and age.
 */
#include "platform/base/replacement_file.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace {

TEST(ReplacementFile, CommitReplacesTheWholeFileAndLeavesNoTemporaryFile)
{
    ScratchDirectory scratch("replace");
    // The old text is longer than the new one, so a commit that wrote in place without cutting the
    // file short would leave a tail; the check after commit expects exactly "new".
    writeText("page.prn", "an old page that is longer than the new one");
    ::chmod("page.prn", 0640);
    {
        ReplacementFile file("page.prn");
        ASSERT_TRUE(file.ok());
        ASSERT_TRUE(file.write("new", 3));
        // A successful write has not reached the named file yet: it still holds the old text until
        // commit.
        EXPECT_EQ(readText("page.prn"), "an old page that is longer than the new one");
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(readText("page.prn"), "new");
    struct stat status {};
    ASSERT_EQ(::stat("page.prn", &status), 0);
    // The replacement keeps the permission bits of the file it replaced, 0640 here, not those of a
    // newly made file.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // Only page.prn is left, so the temporary file was moved into place rather than copied.
    EXPECT_EQ(filesHere().size(), 1u);
}

TEST(ReplacementFile, DiscardOrDestructionKeepsTheOldFile)
{
    ScratchDirectory scratch("replace");
    writeText("page.prn", "old");
    {
        ReplacementFile file("page.prn");
        ASSERT_TRUE(file.write("half a page", 11));
        file.discard();
    }
    {
        // No discard in this block: leaving the scope must drop the write on its own.
        ReplacementFile file("page.prn");
        ASSERT_TRUE(file.write("half a page", 11));
    }
    EXPECT_EQ(readText("page.prn"), "old");
    // Neither abandoned write left its temporary file behind.
    EXPECT_EQ(filesHere().size(), 1u);
}

TEST(ReplacementFile, APlantedLinkIsNeverWrittenThrough)
{
    ScratchDirectory scratch("replace");
    writeText("outside", "theirs");
    ::symlink("outside", "page.prn");
    ReplacementFile file("page.prn");
    ASSERT_TRUE(file.write("mine", 4));
    ASSERT_TRUE(file.commit());
    // The commit replaces the link itself with an ordinary file, so the file the link pointed to
    // keeps "theirs".
    EXPECT_EQ(readText("outside"), "theirs");
    EXPECT_FALSE(std::filesystem::is_symlink("page.prn"));
    EXPECT_EQ(readText("page.prn"), "mine");
}

TEST(ReplacementFile, AFolderThatCannotTakeTheFileFailsWithItsReason)
{
    ScratchDirectory scratch("replace");
    ReplacementFile missing("no-such-folder/page.prn");
    EXPECT_FALSE(missing.ok());
    // error() holds the errno value of the failure, ENOENT because the folder does not exist;
    // write and commit then fail as well.
    EXPECT_EQ(missing.error(), ENOENT);
    EXPECT_FALSE(missing.write("x", 1));
    EXPECT_FALSE(missing.commit());
    // The missing folder is not created on the way.
    EXPECT_FALSE(std::filesystem::exists("no-such-folder"));

    // A directory in the way: the rename fails and nothing is left over.
    std::filesystem::create_directories("busy/inside");
    // "busy" is a directory that is not empty, so the write beside it succeeds but moving the file
    // over it fails.
    ReplacementFile blocked("busy");
    ASSERT_TRUE(blocked.write("x", 1));
    EXPECT_FALSE(blocked.commit());
    EXPECT_NE(blocked.error(), 0);
    // Only "busy" remains: the temporary file of the failed commit is gone too.
    EXPECT_EQ(filesHere().size(), 1u);
}

}  // namespace

// What a killed run leaves beside printer.cfg goes at the next start; a save
// another run is making right now, other files, folders and what a link
// points to stay.
TEST(ReplacementFile, RemoveStaleTakesOnlyOldTemporaryFilesOfThatFile)
{
    ScratchDirectory scratch("stale");
    writeText("printer.cfg", "the record");
    writeText("kept.txt", "not ours");
    // Sets both access and change times the given number of seconds into the past;
    // AT_SYMLINK_NOFOLLOW ages a link itself, not kept.txt behind it.
    const auto age = [](const char* name, int seconds) {
        const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name, times, AT_SYMLINK_NOFOLLOW), 0) << name;
    };
    writeText("printer.cfg.new-abcd1234", "killed half way");
    age("printer.cfg.new-abcd1234", 3600);
    // Not aged, so it counts as a save still being written and stays under the 60-second limit.
    writeText("printer.cfg.new-inflight", "being written now");
    // Old and of the right file, but the part after ".new-" is not eight characters long like the
    // other names.
    writeText("printer.cfg.new-short", "not a name it makes");
    age("printer.cfg.new-short", 3600);
    writeText("other.cfg.new-abcd1234", "another file's");
    age("other.cfg.new-abcd1234", 3600);
    ASSERT_EQ(::symlink("kept.txt", "printer.cfg.new-link0000"), 0);
    age("printer.cfg.new-link0000", 3600);
    ASSERT_EQ(::mkdir("printer.cfg.new-folder00", 0700), 0);
    age("printer.cfg.new-folder00", 3600);

    // Two go: printer.cfg.new-abcd1234 and the link printer.cfg.new-link0000; the folder of the
    // same pattern stays.
    EXPECT_EQ(ReplacementFile::removeStale("printer.cfg", 60), 2);
    EXPECT_EQ(filesHere(), (std::set<std::string>{"printer.cfg", "kept.txt", "printer.cfg.new-inflight",
                                                  "printer.cfg.new-short", "other.cfg.new-abcd1234",
                                                  "printer.cfg.new-folder00"}));
    EXPECT_EQ(readText("kept.txt"), "not ours");
    EXPECT_EQ(readText("printer.cfg"), "the record");
}
