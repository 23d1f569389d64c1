// A file replaced whole or not at all. The new contents go to a fresh
// temporary file in the target's folder, created exclusively under a unique
// name (never through a link planted there), and only commit() renames it
// over the target. Until then the target keeps its old contents; a file that
// is destroyed or discarded without a commit leaves no temporary file behind.
#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

class ReplacementFile {
public:
    // Whether commit() waits for the contents to reach the disk before it
    // renames: settings must outlive a power cut that follows; printer data
    // can be printed again, and on a busy disk the wait is most of a page's
    // time. Either way the target is never seen half written.
    enum class Durability { Flushed, Renamed };

    // Creates the temporary file beside path. When it cannot be made, ok() is
    // false and error() holds the errno that said why.
    explicit ReplacementFile(std::string path, Durability durability = Durability::Flushed);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False once anything has failed; the first failure's errno is kept.
    bool ok() const { return error_ == 0; }
    int error() const { return error_; }
    // The temporary file's descriptor, -1 when there is none; for callers
    // that write it themselves (non-blocking loops). Report their failures
    // with fail().
    int fd() const { return fd_; }
    void fail(int errorNumber);

    // Writes all of the bytes, retrying short writes; false on failure.
    [[nodiscard]] bool write(const void* bytes, std::size_t count);
    // Puts the contents on the disk (when Flushed) and renames the file over the target. On
    // failure the target is as it was, the temporary file is gone and the
    // result is false.
    [[nodiscard]] bool commit();
    // Removes the temporary file; the target is left as it was.
    void discard();

    const std::string& path() const { return path_; }

    // Removes what a run killed in the middle of replacing path left behind:
    // its temporary files (path + ".new-" and eight letters or digits) last
    // changed more than olderThanSeconds ago, so that one another run is
    // writing at this moment is left alone. Answers how many went.
    static int removeStale(const std::string& path, int olderThanSeconds);

    // The system calls a replacement makes, with the meaning and results of
    // the POSIX calls of the same names. The program always uses the real
    // ones; a test puts a table of its own in place, for the whole process,
    // to make any one call fail, and puts the answer back when done.
    struct SystemCalls {
        int (*open)(const char* path, int flags, mode_t mode);
        int (*fchmod)(int fd, mode_t mode);
        ssize_t (*write)(int fd, const void* bytes, std::size_t count);
        int (*fsync)(int fd);
        int (*close)(int fd);
        int (*rename)(const char* from, const char* to);
    };
    static const SystemCalls REAL_CALLS;
    // Makes calls the table every replacement uses from now on; answers the
    // table in use before.
    static const SystemCalls& useSystemCalls(const SystemCalls& calls);

private:
    std::string path_;
    std::string temporaryPath_;
    Durability durability_;
    int fd_ = -1;
    int error_ = 0;
};
