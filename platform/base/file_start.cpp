/*
 * Opens the path without blocking, checks with fstat on the same descriptor that it is an ordinary
 * file, then reads it in 4 KiB chunks until maxBytes, end of file or an error.
 */
#include "platform/base/file_start.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> readFileStart(const std::string& path, std::size_t maxBytes)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    std::optional<std::string> contents;
    // Checking the open descriptor rather than the path keeps the check and the read on the same
    // file.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        contents.emplace();
        char chunk[4096];
        while (contents->size() < maxBytes) {
            const std::size_t wanted = std::min(sizeof chunk, maxBytes - contents->size());
            const ssize_t got = ::read(fd, chunk, wanted);
            // A read interrupted by a signal is retried. Any other error drops what was read and
            // answers nothing.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                contents.reset();
                break;
            }
            // End of file before maxBytes returns the shorter contents; a maxBytes of 0 skips the
            // loop and yields an empty string.
            if (got == 0) {
                break;
            }
            contents->append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return contents;
}
