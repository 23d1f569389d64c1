/*
 * Replaces a file whole: it writes a uniquely named temporary file beside the target and renames
 * it over the target on commit. Every call that a test can make fail goes through the process-wide
 * systemCalls table, which useSystemCalls swaps. fail() keeps the first failure in error_; after
 * that, write does nothing and commit only cleans up. Both commit on failure and the destructor
 * end in discard, which closes the descriptor and unlinks any temporary file still named in
 * temporaryPath_. removeStale finds leftovers by the same suffix shape that uniqueSuffix makes.
 */
#include "platform/base/replacement_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace {

// Enough tries that a folder full of leftovers cannot make a good save fail
// by chance, few enough that a folder where nothing can be created gives up
// at once (every try then fails with something other than EEXIST).
constexpr int NAME_TRIES = 100;

// Eight base-36 characters from one 64-bit draw, lowest digit first. The generator is seeded once
// per process with the process id mixed in, so two runs started together are unlikely to draw
// alike.
std::string uniqueSuffix()
{
    static std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix = ".new-";
    std::uint64_t value = generator();
    for (int i = 0; i < 8; ++i) {
        suffix += digits[value % 36];
        value /= 36;
    }
    return suffix;
}

// Must match the eight characters uniqueSuffix appends, or removeStale matches no temporary file.
constexpr std::size_t SUFFIX_LETTERS = 8;

const ReplacementFile::SystemCalls* systemCalls = &ReplacementFile::REAL_CALLS;

}  // namespace

const ReplacementFile::SystemCalls ReplacementFile::REAL_CALLS = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    ::fchmod,
    ::write,
    ::fsync,
    ::close,
    ::rename,
};

const ReplacementFile::SystemCalls& ReplacementFile::useSystemCalls(const SystemCalls& calls)
{
    const SystemCalls& previous = *systemCalls;
    systemCalls = &calls;
    return previous;
}

int ReplacementFile::removeStale(const std::string& path, int olderThanSeconds)
{
    // For "/tmp/a.cfg" the folder is "/tmp/" with its slash, so folder + name is a full path, and
    // the prefix is "a.cfg.new-". A path without a slash is read in "." and its entries are named
    // bare.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".new-";
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) {
        return 0;
    }
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + SUFFIX_LETTERS || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // The entry itself, a link included, never what it points to.
        struct stat status {};
        const std::string entryPath = slash == std::string::npos ? name : folder + name;
        // Directories are kept, and so are entries changed olderThanSeconds ago or less. A failed
        // unlink is not counted.
        if (lstat(entryPath.c_str(), &status) != 0 || S_ISDIR(status.st_mode) ||
            now - status.st_mtime <= olderThanSeconds) {
            continue;
        }
        if (unlink(entryPath.c_str()) == 0) {
            ++removed;
        }
    }
    closedir(entries);
    return removed;
}

ReplacementFile::ReplacementFile(std::string path, Durability durability)
    : path_(std::move(path)), durability_(durability)
{
    if (path_.empty()) {
        error_ = ENOENT;
        return;
    }
    // The mode a plain create would give, umask applied by open itself; an
    // existing file's permissions are kept.
    mode_t mode = 0666;
    struct stat existing {};
    const bool keepMode = ::stat(path_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    // Only a name already taken is worth another try. Any other error ends the loop with errno
    // still saying why, and a hundred collisions in a row leave EEXIST.
    for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
        temporaryPath_ = path_ + uniqueSuffix();
        fd_ = systemCalls->open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        error_ = errno;
        temporaryPath_.clear();
        return;
    }
    if (keepMode) {
        (void)systemCalls->fchmod(fd_, existing.st_mode & 07777);
    }
}

ReplacementFile::~ReplacementFile()
{
    discard();
}

void ReplacementFile::fail(int errorNumber)
{
    if (error_ == 0) {
        // An errno of 0 would read as success through ok(), so it becomes EIO.
        error_ = errorNumber != 0 ? errorNumber : EIO;
    }
}

bool ReplacementFile::write(const void* bytes, std::size_t count)
{
    if (!ok()) {
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    while (count > 0) {
        // A short write advances past the bytes taken and asks for the rest; EINTR retries the
        // same bytes.
        const ssize_t written = systemCalls->write(fd_, data, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
            return false;
        }
        data += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReplacementFile::commit()
{
    // EINVAL, a descriptor that does not support syncing, is not counted as a failure.
    if (ok() && durability_ == Durability::Flushed && systemCalls->fsync(fd_) != 0 && errno != EINVAL) {
        fail(errno);
    }
    // The descriptor is closed even after a failure, but a close error is kept only when nothing
    // failed before it.
    if (fd_ >= 0) {
        if (systemCalls->close(fd_) != 0 && ok()) {
            fail(errno);
        }
        fd_ = -1;
    }
    if (ok() && systemCalls->rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        fail(errno);
    }
    if (!ok()) {
        discard();
        return false;
    }
    // Cleared so that the destructor's discard finds no temporary name to unlink.
    temporaryPath_.clear();
    return true;
}

void ReplacementFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}
