/*
 * Tests DesktopFolder, which picks the program's folder from an XDG_DATA_HOME value and a HOME
 * value, and EnterFolder, which makes any missing levels of a path and changes into it or reports
 * an error. The first test walks a table of environment pairs. The others work in a
 * ScratchDirectory and check permissions, the current folder and the error text.
 */
#include "shell/desktop_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

TEST(DesktopFolderTest, TheDataHomeIsUsedOnlyWhenItIsAbsolute)
{
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* folder;  // nullptr: none
    };
    // An absolute data home wins, and "/data/" still gives one slash. An empty or relative one
    // falls back to HOME plus .local/share. Without an absolute choice there is no folder.
    const Case cases[] = {
        {"/data", "/home/me", "/data/tagsmith"},
        {"/data/", "/home/me", "/data/tagsmith"},
        {nullptr, "/home/me", "/home/me/.local/share/tagsmith"},
        {"", "/home/me", "/home/me/.local/share/tagsmith"},
        {"data", "/home/me", "/home/me/.local/share/tagsmith"},
        {"/data", nullptr, "/data/tagsmith"},
        {nullptr, nullptr, nullptr},
        {nullptr, "", nullptr},
        {"data", "home/me", nullptr},
    };
    for (const Case& c : cases) {
        // "(unset)" keeps a null value apart from an empty string in failure messages.
        const std::string shown = std::string("XDG_DATA_HOME=") + (c.xdgDataHome ? c.xdgDataHome : "(unset)") +
                                  " HOME=" + (c.home ? c.home : "(unset)");
        const std::optional<std::string> folder = DesktopFolder(c.xdgDataHome, c.home);
        if (c.folder == nullptr) {
            EXPECT_FALSE(folder.has_value()) << shown << " gave " << folder.value_or("");
        } else {
            EXPECT_EQ(folder.value_or("(none)"), c.folder) << shown;
        }
    }
}

TEST(DesktopFolderTest, MissingFoldersAreMadeForTheUserAloneAndEntered)
{
    ScratchDirectory scratch("desktop-folder");
    // One level already there keeps its own permissions.
    fs::create_directory(scratch.path() / "home");
    // Group bits on the existing level show that EnterFolder leaves it as it is instead of
    // applying owner_all.
    fs::permissions(scratch.path() / "home", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const fs::path folder = scratch.path() / "home" / ".local" / "share" / "tagsmith";

    std::string error;
    ASSERT_TRUE(EnterFolder(folder.string(), error)) << error;
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder));
    // The three levels made here are .local, share and tagsmith, and each must be owner-only.
    for (const fs::path& made : {folder.parent_path().parent_path(), folder.parent_path(), folder}) {
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
    }
    EXPECT_EQ(fs::status(scratch.path() / "home").permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    // A second start finds the folder there and works in it again.
    fs::current_path(scratch.path());
    std::ofstream(folder / "printer.cfg") << "kept";
    ASSERT_TRUE(EnterFolder(folder.string(), error)) << error;
    EXPECT_TRUE(fs::exists("printer.cfg"));
}

TEST(DesktopFolderTest, AFileInTheWayIsReportedAndTheCurrentFolderKept)
{
    ScratchDirectory scratch("desktop-folder");
    // A plain file named share blocks the making of share/tagsmith.
    std::ofstream(scratch.path() / "share") << "not a folder";

    std::string error;
    EXPECT_FALSE(EnterFolder((scratch.path() / "share" / "tagsmith").string(), error));
    EXPECT_NE(error.find((scratch.path() / "share").string()), std::string::npos) << error;
    EXPECT_TRUE(fs::equivalent(fs::current_path(), scratch.path()));
}

}  // namespace
