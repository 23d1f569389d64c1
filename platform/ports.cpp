/*
 * Sends the bytes of the four PC printer ports to a file, a device or a program. routeFor starts
 * from the port's default .PRN file, and each understood ports.cfg line for that port replaces it.
 * openRoute turns the route into a FileSink for a file or device descriptor, a CommandSink feeding
 * a child process through a pipe, or a FailedSink. OutputSink gathers writes in a buffer, passes
 * them to the subclass's send in blocks of at least 64 KiB, keeps only the first error, and closes
 * once in finish; the FileSink and CommandSink destructors call finish.
 */
#include "platform/ports.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <pthread.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/pc.h"

namespace ports {

namespace {

// write flushes once the buffer holds at least this many bytes, so one large write is sent in a
// single send call rather than split.
constexpr std::size_t SINK_BUFFER_BYTES = 64 * 1024;

// Both tables are indexed by the Port value, so their order must match the enum: LPT1, LPT2, COM1,
// COM2.
constexpr const char* PORT_NAMES[] = {"LPT1:", "LPT2:", "COM1:", "COM2:"};
constexpr const char* PORT_FILES[] = {"LPT1.PRN", "LPT2.PRN", "COM1.PRN", "COM2.PRN"};

std::string upper(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// Only spaces and tabs separate words, and runs of them produce no empty words: "COM1:  command lp
// -d x" gives five words.
std::vector<std::string> splitWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t') {
            ++at;
        }
        if (at > start) {
            words.emplace_back(text.substr(start, at - start));
        }
    }
    return words;
}

// Also strips CR and LF, so a line from a CRLF file still compares cleanly.
std::string_view trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One line of ports.cfg for the port, or nothing if the line is for another
// port or cannot be understood.
std::optional<Route> parseLine(std::string_view line, Port port)
{
    line = trim(line);
    if (line.empty() || line.front() == '#') {
        return std::nullopt;
    }
    const std::vector<std::string> words = splitWords(line);
    if (words.size() < 3) {
        return std::nullopt;
    }
    // words[0] is never empty, so back() is valid; "lpt1" and "LPT1:" both become "LPT1:".
    std::string name = upper(words[0]);
    if (name.back() != ':') {
        name += ':';
    }
    if (name != PORT_NAMES[static_cast<int>(port)]) {
        return std::nullopt;
    }
    const std::string kind = upper(words[1]);
    // The path is the rest of the line after the kind word, so that it may hold blanks.
    std::string_view rest = line.substr(line.find(words[1], words[0].size()) + words[1].size());
    // For "LPT1: file  /my dir/x.prn" the slice after "file" is "  /my dir/x.prn" and trimming
    // leaves "/my dir/x.prn"; the search starts past the port word so it cannot match inside it.
    rest = trim(rest);
    Route route;
    if (kind == "FILE" || kind == "DEVICE") {
        route.kind = kind == "FILE" ? Route::Kind::File : Route::Kind::Device;
        route.path = std::string(rest);
    } else if (kind == "COMMAND") {
        route.kind = Route::Kind::Command;
        // Arguments are the split words, so blanks always separate them and nothing is quoted; the
        // three-word minimum guarantees a program name.
        route.words.assign(words.begin() + 2, words.end());
    } else {
        // An unknown kind makes the line ignored, so the port keeps the route from earlier lines.
        return std::nullopt;
    }
    return route;
}

// --- Sinks -------------------------------------------------------------------

class FailedSink final : public OutputSink {
public:
    // The error is set before any write, so every write returns false and finish reports
    // OpenFailed, since close adds nothing.
    FailedSink() { fail(SinkError::OpenFailed); }

protected:
    bool send(const std::uint8_t*, std::size_t) override { return false; }
    SinkError close() override { return SinkError::None; }
};

// Loops over partial writes and retries EINTR; on failure errno is left from the failing write,
// which CommandSink::send reads to recognise EPIPE.
bool writeAll(int fd, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

class FileSink final : public OutputSink {
public:
    explicit FileSink(int fd) : fd_(fd) {}
    ~FileSink() override { finish(); }

protected:
    bool send(const std::uint8_t* bytes, std::size_t count) override { return writeAll(fd_, bytes, count); }
    SinkError close() override
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? SinkError::None : SinkError::WriteFailed;
    }

private:
    int fd_;
};

// A program reading the data on its standard input. A program that quits
// early must not take this one down with SIGPIPE: the signal is blocked while
// writing and a pending one is taken back.
class CommandSink final : public OutputSink {
public:
    CommandSink(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
    ~CommandSink() override { finish(); }

protected:
    // pendingBefore records whether SIGPIPE was already pending, so the zero-timeout sigtimedwait
    // consumes only one raised by this write; the old mask is then restored.
    bool send(const std::uint8_t* bytes, std::size_t count) override
    {
        sigset_t pipeSignal;
        sigset_t previous;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
        sigset_t pendingBefore;
        sigpending(&pendingBefore);
        const bool ok = writeAll(fd_, bytes, count);
        if (!ok && errno == EPIPE && !sigismember(&pendingBefore, SIGPIPE)) {
            const timespec noWait{0, 0};
            while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return ok;
    }

    // Closing the write end gives the child end-of-file; an exit other than status 0, including
    // death by a signal, becomes CommandFailed.
    SinkError close() override
    {
        ::close(fd_);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) {
                return SinkError::CommandFailed;
            }
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? SinkError::None : SinkError::CommandFailed;
    }

private:
    pid_t pid_;
    int fd_;
};

std::unique_ptr<OutputSink> openCommand(const std::vector<std::string>& words)
{
    if (words.empty()) {
        return std::make_unique<FailedSink>();
    }
    // Everything the child needs is made before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<char*> argv;
    for (const std::string& word : words) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);

    int dataPipe[2];
    int execPipe[2];  // carries errno when exec fails; closed by a successful exec
    // Both ends close on exec; dup2 clears close-on-exec on the new stdin, so only it survives
    // into the program, while execPipe's write end closes and the parent's read sees end-of-file.
    if (pipe2(dataPipe, O_CLOEXEC) != 0) {
        return std::make_unique<FailedSink>();
    }
    if (pipe2(execPipe, O_CLOEXEC) != 0) {
        ::close(dataPipe[0]);
        ::close(dataPipe[1]);
        return std::make_unique<FailedSink>();
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // If dup2 or execvp fails, the child reports errno through execPipe and leaves with _exit
        // so the parent's atexit handlers and stdio buffers are not run.
        if (dup2(dataPipe[0], STDIN_FILENO) >= 0) {
            execvp(argv[0], argv.data());
        }
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(execPipe[1], &error, sizeof error);
        _exit(127);
    }
    ::close(dataPipe[0]);
    ::close(execPipe[1]);
    if (pid < 0) {
        ::close(dataPipe[1]);
        ::close(execPipe[0]);
        return std::make_unique<FailedSink>();
    }
    // Blocks until exec succeeds (read returns 0) or the child reports its errno (read returns the
    // int's bytes).
    int childError = 0;
    ssize_t got = 0;
    do {
        got = ::read(execPipe[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    ::close(execPipe[0]);
    // Exec failed: the child is reaped so it leaves no zombie, and the pipe is closed before a
    // FailedSink is returned.
    if (got > 0) {
        ::close(dataPipe[1]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return std::make_unique<FailedSink>();
    }
    return std::make_unique<CommandSink>(pid, dataPipe[1]);
}

}  // namespace

// Mode code 40 has bits 8 and 32 set, giving COM2; 32 alone gives LPT2, 0 gives LPT1.
Port portFromModeCode(int modeCode)
{
    const bool second = (modeCode & 32) != 0;
    const bool serial = (modeCode & 8) != 0;
    if (serial) {
        return second ? Port::COM2 : Port::COM1;
    }
    return second ? Port::LPT2 : Port::LPT1;
}

const char* portName(Port port)
{
    return PORT_NAMES[static_cast<int>(port)];
}

Route routeFor(Port port, const char* configPath)
{
    Route route;
    route.kind = Route::Kind::File;
    route.path = PORT_FILES[static_cast<int>(port)];
    // If the file cannot be opened, the loop never runs and the default file route is returned.
    std::ifstream config(configPath);
    std::string line;
    while (config && std::getline(config, line)) {
        if (std::optional<Route> configured = parseLine(line, port)) {
            route = std::move(*configured);
        }
    }
    return route;
}

// --- OutputSink ----------------------------------------------------------------

bool OutputSink::write(const void* bytes, std::size_t count)
{
    // After a failure or finish, bytes are dropped without being buffered.
    if (failed() || finished_) {
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    buffer_.insert(buffer_.end(), data, data + count);
    if (buffer_.size() >= SINK_BUFFER_BYTES) {
        return flush();
    }
    return true;
}

bool OutputSink::flush()
{
    // A failed send becomes WriteFailed; the buffer is cleared either way, so unsent bytes are
    // discarded.
    if (!failed() && !buffer_.empty() && !send(buffer_.data(), buffer_.size())) {
        fail(SinkError::WriteFailed);
    }
    buffer_.clear();
    return !failed();
}

SinkError OutputSink::finish()
{
    if (!finished_) {
        flush();
        // Set before close so a later call, such as from a destructor, cannot close the
        // destination twice.
        finished_ = true;
        const SinkError closed = close();
        if (closed != SinkError::None) {
            fail(closed);
        }
    }
    return error_;
}

void OutputSink::fail(SinkError error)
{
    // Only the first error is kept, so a close error after a write error does not hide it.
    if (error_ == SinkError::None) {
        error_ = error;
    }
}

std::unique_ptr<OutputSink> openRoute(const Route& route)
{
    switch (route.kind) {
    case Route::Kind::File:
    case Route::Kind::Device: {
        // A file is created or truncated with mode 0666 less the umask; a device gets no O_CREAT,
        // so a missing device path fails instead of becoming a file.
        const int flags = route.kind == Route::Kind::File ? O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC
                                                           : O_WRONLY | O_CLOEXEC;
        // An empty path fails without calling open.
        const int fd = route.path.empty() ? -1 : ::open(route.path.c_str(), flags, 0666);
        if (fd < 0) {
            return std::make_unique<FailedSink>();
        }
        return std::make_unique<FileSink>(fd);
    }
    case Route::Kind::Command:
        return openCommand(route.words);
    }
    // Reached only with a Kind value outside the enum.
    return std::make_unique<FailedSink>();
}

std::unique_ptr<OutputSink> openPort(int modeCode, const char* configPath)
{
    return openRoute(routeFor(portFromModeCode(modeCode), configPath));
}

bool abortRequested()
{
    return pc::keyWaiting() && pc::readKey() == 27;
}

}  // namespace ports
