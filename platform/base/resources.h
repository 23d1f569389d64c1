// Where the read-only files that come with the program are found: the current
// directory first, then the program's data directory.
#pragma once

#include <iosfwd>
#include <optional>
#include <set>
#include <string>

// Says on a stream which data files could not be found and where they were
// looked for, or were found damaged, each file once however often it is asked
// for: the program asks again every time it draws a picture.
class MissingDataFiles {
public:
    // The stream must outlive the object.
    explicit MissingDataFiles(std::ostream& out) : out_(out) {}

    // One line naming the file and the places looked in, the first time only.
    void report(const std::string& name, const std::string& currentDirectory, const std::string& dataDirectory);
    // One line naming a data file that was found but could not be used (cut
    // short, too large, not in its format), the first time only.
    void reportDamaged(const std::string& path);

private:
    std::ostream& out_;
    std::set<std::string> reported_;
    std::set<std::string> reportedDamaged_;
};

// The path to open for a data file, or nothing when neither place has it; a
// file found nowhere is reported to missing.
std::optional<std::string> findDataFile(const std::string& name, MissingDataFiles& missing);
// As above, reporting on stderr.
std::optional<std::string> findDataFile(const std::string& name);
// Tells on stderr, once, that the data file found at path could not be used;
// the program goes on without it, as without a missing one.
void reportDamagedDataFile(const std::string& path);

// The program's data directory: "data" beside the executable when it exists
// (a build tree), else the installed data directory.
std::string dataDirectory();
