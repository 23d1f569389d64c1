// Finding the data files that come with the program, and saying once which
// one is missing and where it was looked for.
#include "platform/base/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace {

// Splits the report stream at newlines so each report is checked as one line; a last line without
// a newline is kept too.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(DataFiles, AMissingFileIsReportedOnceNamingWhereItWasLookedFor)
{
    ScratchDirectory scratch("data-files");
    std::ostringstream out;
    MissingDataFiles missing(out);

    EXPECT_FALSE(findDataFile("press9.", missing));
    // Repeats of "press9." add no line, so two distinct names give exactly two lines.
    EXPECT_FALSE(findDataFile("press9.", missing));
    EXPECT_FALSE(findDataFile("GOTH.CHR", missing));
    EXPECT_FALSE(findDataFile("press9.", missing));

    const std::vector<std::string> lines = linesOf(out.str());
    ASSERT_EQ(lines.size(), 2u) << out.str();
    EXPECT_NE(lines[0].find("\"press9.\""), std::string::npos) << lines[0];
    // The line names both places searched: the current directory, here the scratch directory, and
    // dataDirectory().
    EXPECT_NE(lines[0].find(std::filesystem::current_path().string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(dataDirectory()), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"GOTH.CHR\""), std::string::npos) << lines[1];
}

TEST(DataFiles, ADamagedFileIsReportedOnceByItsPathApartFromMissingOnes)
{
    std::ostringstream out;
    MissingDataFiles reports(out);
    // Damaged files are tracked apart from missing ones: the second damaged report of door.img is
    // dropped, yet a later missing report of the same name still prints.
    reports.reportDamaged("door.img");
    reports.reportDamaged("door.img");
    reports.reportDamaged("/usr/share/tagsmith/BOLD.CHR");
    reports.report("door.img", "/here", "/there");
    EXPECT_EQ(linesOf(out.str()),
              (std::vector<std::string>{
                  "tagsmith: data file \"door.img\" is damaged and is not used",
                  "tagsmith: data file \"/usr/share/tagsmith/BOLD.CHR\" is damaged and is not used",
                  "tagsmith: data file \"door.img\" not found in the current directory (/here) nor in /there",
              }));
}

TEST(DataFiles, FilesFoundInTheCurrentOrTheDataDirectoryAreNotReported)
{
    ScratchDirectory scratch("data-files");
    std::ofstream("here.img") << "picture";
    std::ostringstream out;
    MissingDataFiles missing(out);

    // A file found in the current directory comes back by the bare name it was asked for, not a
    // full path.
    EXPECT_EQ(findDataFile("here.img", missing), "here.img");
    // The build puts the bold font in the data directory beside the tests.
    EXPECT_EQ(findDataFile("BOLD.CHR", missing), (std::filesystem::path(dataDirectory()) / "BOLD.CHR").string());
    // A file that is found writes nothing to the report stream.
    EXPECT_EQ(out.str(), "");
}

}  // namespace
