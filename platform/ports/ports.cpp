#include "platform/base/graph_mode.h"
#include "platform/ports/ports.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/pc/pc.h"
#include "platform/base/file_start.h"
#include "platform/base/replacement_file.h"

namespace ports {

namespace {

constexpr std::size_t SINK_BUFFER_BYTES = 64 * 1024;
// Far more than four ports and their comments take.
constexpr std::size_t MAX_PORTS_CONFIG_BYTES = 64 * 1024;

constexpr const char* PORT_NAMES[] = {"LPT1:", "LPT2:", "COM1:", "COM2:"};
constexpr const char* PORT_FILES[] = {"LPT1.PRN", "LPT2.PRN", "COM1.PRN", "COM2.PRN"};

std::string upper(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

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
    // A path or word cut short at a NUL byte would name another file.
    if (line.empty() || line.front() == '#' || line.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::vector<std::string> words = splitWords(line);
    if (words.size() < 3) {
        return std::nullopt;
    }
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
    rest = trim(rest);
    Route route;
    if (kind == "FILE" || kind == "DEVICE") {
        route.kind = kind == "FILE" ? Route::Kind::File : Route::Kind::Device;
        route.path = std::string(rest);
    } else if (kind == "COMMAND") {
        route.kind = Route::Kind::Command;
        route.words.assign(words.begin() + 2, words.end());
    } else {
        return std::nullopt;
    }
    return route;
}

// --- Waiting for a destination ---------------------------------------------

// How long one wait for a destination sleeps before it looks at the keyboard
// again; Esc is seen within about this time.
constexpr int WAIT_SLICE_MS = 20;
// How long a command stopped with SIGTERM has before it is killed.
constexpr int STOP_GRACE_MS = 1000;

int stallLimit = DEFAULT_STALL_LIMIT_MS;

using Clock = std::chrono::steady_clock;

enum class Wait { Ready, Aborted, TimedOut };

// The moment a destination that has taken nothing since lastProgress counts
// as not responding.
Clock::time_point stallDeadline(Clock::time_point lastProgress)
{
    return lastProgress + std::chrono::milliseconds(stallLimit);
}

// Every wait for a destination: ready(sliceMs) looks once, sleeping up to
// sliceMs while it looks, until it says the wait is over; between looks the
// keyboard is read for Esc, and a deadline, when there is one, ends the wait.
template <typename Ready>
Wait waitUntil(Ready ready, std::optional<Clock::time_point> deadline)
{
    for (;;) {
        if (ready(WAIT_SLICE_MS)) {
            return Wait::Ready;
        }
        if (abortRequested()) {
            return Wait::Aborted;
        }
        if (deadline && Clock::now() >= *deadline) {
            return Wait::TimedOut;
        }
    }
}

// Waits until fd takes bytes (or has an error the next write reports).
Wait waitWritable(int fd, Clock::time_point lastProgress)
{
    return waitUntil(
        [fd](int sliceMs) {
            pollfd entry{fd, POLLOUT, 0};
            return ::poll(&entry, 1, sliceMs) > 0;
        },
        stallDeadline(lastProgress));
}

SinkError errorFromErrno(int errorNumber, SinkError otherwise)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT ? SinkError::DiskFull : otherwise;
}

// Blocks SIGPIPE while it lives, and takes back one that a write to a reader
// that went away raised, so that a printer or program that quits early
// cannot take the program down.
class PipeSignalBlock {
public:
    PipeSignalBlock()
    {
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
        sigpending(&pendingBefore_);
    }
    ~PipeSignalBlock()
    {
        sigset_t pendingNow;
        sigpending(&pendingNow);
        if (sigismember(&pendingNow, SIGPIPE) != 0 && sigismember(&pendingBefore_, SIGPIPE) == 0) {
            const timespec noWait{0, 0};
            while (sigtimedwait(&pipeSignal_, nullptr, &noWait) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalBlock(const PipeSignalBlock&) = delete;
    PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;

private:
    sigset_t pipeSignal_{};
    sigset_t previous_{};
    sigset_t pendingBefore_{};
};

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// --- Sinks -------------------------------------------------------------------

class FailedSink final : public OutputSink {
public:
    FailedSink(std::string destination, SinkError error) : OutputSink(std::move(destination)) { fail(error); }

protected:
    bool send(const std::uint8_t*, std::size_t) override { return false; }
    void close(bool) override {}
};

// A file replaced whole when the page is complete; a page can be printed
// again, so it is not waited onto the disk.
class FileSink final : public OutputSink {
public:
    explicit FileSink(const std::string& path)
        : OutputSink(baseName(path)), file_(path, ReplacementFile::Durability::Renamed)
    {
        if (!file_.ok()) {
            fail(errorFromErrno(file_.error(), SinkError::OpenFailed));
        }
    }
    ~FileSink() override { abandon(); }

protected:
    bool send(const std::uint8_t* bytes, std::size_t count) override
    {
        if (!file_.write(bytes, count)) {
            fail(errorFromErrno(file_.error(), SinkError::WriteFailed));
            return false;
        }
        return true;
    }

    void close(bool complete) override
    {
        // A file holds whole pages only: an aborted one leaves the old file.
        if (!complete || failed() || aborted()) {
            file_.discard();
        } else if (!file_.commit()) {
            fail(errorFromErrno(file_.error(), SinkError::WriteFailed));
        }
    }

private:
    ReplacementFile file_;
};

// A non-blocking descriptor: a device, or a program's input pipe. A write
// that finds it full waits for it with the window alive.
class StreamSink : public OutputSink {
protected:
    StreamSink(std::string destination, SinkError writeError)
        : OutputSink(std::move(destination)), writeError_(writeError)
    {
    }

    bool send(const std::uint8_t* bytes, std::size_t count) override
    {
        const PipeSignalBlock noSignal;
        Clock::time_point lastProgress = Clock::now();
        while (count > 0) {
            const ssize_t written = ::write(fd_, bytes, count);
            if (written > 0) {
                bytes += written;
                count -= static_cast<std::size_t>(written);
                lastProgress = Clock::now();
                continue;
            }
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                fail(errorFromErrno(errno, writeError_));
                return false;
            }
            switch (waitWritable(fd_, lastProgress)) {
            case Wait::Ready: break;
            case Wait::Aborted: stopByUser(); return false;
            case Wait::TimedOut: fail(SinkError::NotResponding); return false;
            }
        }
        return true;
    }

    void closeDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    int fd_ = -1;

private:
    SinkError writeError_;
};

class DeviceSink final : public StreamSink {
public:
    // Opens the device, waiting while it is not ready (ENXIO: a FIFO with no
    // reader, a port with nothing behind it).
    explicit DeviceSink(const std::string& path) : StreamSink(baseName(path), SinkError::WriteFailed)
    {
        const auto opened = [&](int sliceMs) {
            fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd_ >= 0 || (errno != ENXIO && errno != EINTR)) {
                return true;  // open, or refused for good
            }
            ::poll(nullptr, 0, sliceMs);
            return false;
        };
        switch (waitUntil(opened, stallDeadline(Clock::now()))) {
        case Wait::Ready:
            if (fd_ < 0) {
                fail(SinkError::OpenFailed);
            }
            break;
        case Wait::Aborted: stopByUser(); break;
        case Wait::TimedOut: fail(SinkError::NotResponding); break;
        }
    }
    ~DeviceSink() override { abandon(); }

protected:
    void close(bool) override
    {
        if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR && !failed() && !dropping()) {
            fail(errorFromErrno(errno, SinkError::WriteFailed));
        }
        fd_ = -1;
    }
};

// A descriptor the program was handed open, such as standard output. It is
// written as it is (blocking or not, as its owner set it) and left open: it
// is not ours to close, and the page cannot be taken back once sent.
class DescriptorSink final : public StreamSink {
public:
    DescriptorSink(std::string name, int fd) : StreamSink(std::move(name), SinkError::WriteFailed) { fd_ = fd; }
    ~DescriptorSink() override { abandon(); }

protected:
    void close(bool) override { fd_ = -1; }
};

// A program reading the page on its standard input.
class CommandSink final : public StreamSink {
public:
    CommandSink(std::string program, pid_t pid, int fd) : StreamSink(std::move(program), SinkError::CommandFailed), pid_(pid)
    {
        fd_ = fd;
        // A larger pipe lets a program that reads in bursts keep up with fewer
        // waits; where the system refuses, the default size does.
        (void)::fcntl(fd_, F_SETPIPE_SZ, PIPE_BYTES);
    }
    ~CommandSink() override { abandon(); }

protected:
    void close(bool complete) override
    {
        closeDescriptor();
        if (!complete || dropping()) {
            stop();
            return;
        }
        // The program may take its time after its input ends (a spooler
        // handing the job on); the window stays up and Esc stops it. After
        // an Esc that already stopped the page it gets a moment, no more.
        int status = 0;
        pid_t ended = 0;
        const auto exited = [&](int sliceMs) {
            ended = ::waitpid(pid_, &status, WNOHANG);
            if (ended == pid_ || (ended < 0 && errno != EINTR)) {
                return true;
            }
            ::poll(nullptr, 0, sliceMs);
            return false;
        };
        const std::optional<Clock::time_point> givenUpAt =
            aborted() ? std::optional(Clock::now() + std::chrono::milliseconds(STOP_GRACE_MS)) : std::nullopt;
        if (waitUntil(exited, givenUpAt) != Wait::Ready) {
            stopByUser();
            stop();
            return;
        }
        pid_ = -1;
        if (ended < 0 || (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && !aborted())) {
            fail(SinkError::CommandFailed);
        }
    }

private:
    static constexpr int PIPE_BYTES = 1 << 20;

    // Ends the program: asked first, then killed; always reaped.
    void stop()
    {
        if (pid_ <= 0) {
            return;
        }
        ::kill(-pid_, SIGTERM);
        const Clock::time_point asked = Clock::now();
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() - asked >= std::chrono::milliseconds(STOP_GRACE_MS)) {
                ::kill(-pid_, SIGKILL);
                while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
                }
                break;
            }
            ::poll(nullptr, 0, 10);
        }
        ::kill(-pid_, SIGKILL);  // whatever of its group outlived it
        pid_ = -1;
    }

    pid_t pid_;
};

std::unique_ptr<OutputSink> openCommand(const std::vector<std::string>& words)
{
    const std::string program = words.empty() ? std::string() : baseName(words.front());
    const auto failed = [&] { return std::make_unique<FailedSink>(program, SinkError::CommandFailed); };
    if (words.empty()) {
        return failed();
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
    if (pipe2(dataPipe, O_CLOEXEC) != 0) {
        return failed();
    }
    if (pipe2(execPipe, O_CLOEXEC) != 0) {
        ::close(dataPipe[0]);
        ::close(dataPipe[1]);
        return failed();
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // A process group of its own, so that stopping the command stops
        // whatever it started too (a script's own programs, a spooler's).
        setpgid(0, 0);
        if (dup2(dataPipe[0], STDIN_FILENO) >= 0) {
            execvp(argv[0], argv.data());
        }
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(execPipe[1], &error, sizeof error);
        _exit(127);
    }
    ::close(dataPipe[0]);
    ::close(execPipe[1]);
    if (pid > 0) {
        setpgid(pid, pid);  // also here: whichever runs first makes the group
    }
    if (pid < 0) {
        ::close(dataPipe[1]);
        ::close(execPipe[0]);
        return failed();
    }
    int childError = 0;
    ssize_t got = 0;
    do {
        got = ::read(execPipe[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    ::close(execPipe[0]);
    if (got > 0) {
        ::close(dataPipe[1]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return failed();
    }
    const int flags = ::fcntl(dataPipe[1], F_GETFL);
    ::fcntl(dataPipe[1], F_SETFL, flags | O_NONBLOCK);
    return std::make_unique<CommandSink>(program, pid, dataPipe[1]);
}

}  // namespace

Port portFromModeCode(int modeCode)
{
    const bool second = (modeCode & graph_mode::SECOND_PORT) != 0;
    const bool serial = (modeCode & graph_mode::SERIAL_PORT) != 0;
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
    // A file larger than any list of four ports is no list of ports: it is
    // not read, so that it cannot fill the memory or keep the program
    // reading.
    const std::optional<std::string> config = readFileStart(configPath, MAX_PORTS_CONFIG_BYTES + 1);
    if (!config || config->size() > MAX_PORTS_CONFIG_BYTES) {
        return route;
    }
    std::string_view rest = *config;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        if (std::optional<Route> configured = parseLine(rest.substr(0, end), port)) {
            route = std::move(*configured);
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return route;
}

// --- OutputSink ----------------------------------------------------------------

int stallLimitMs()
{
    return stallLimit;
}

void setStallLimitMs(int limitMs)
{
    stallLimit = std::max(limitMs, 0);
}

bool OutputSink::write(const void* bytes, std::size_t count)
{
    if (stopped() || finished_) {
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    buffer_.insert(buffer_.end(), data, data + count);
    if (buffer_.size() >= SINK_BUFFER_BYTES) {
        return flush();
    }
    return true;
}

bool OutputSink::checkAbort()
{
    if (!aborted_ && !finished_ && abortRequested()) {
        aborted_ = true;
    }
    return aborted_;
}

void OutputSink::dropPage()
{
    aborted_ = true;
    dropping_ = true;
    buffer_.clear();
}

bool OutputSink::flush()
{
    if (!stopped() && !buffer_.empty()) {
        (void)send(buffer_.data(), buffer_.size());
    }
    buffer_.clear();
    return !stopped();
}

PageResult OutputSink::finish()
{
    if (!finished_) {
        flush();
        finished_ = true;
        close(!failed() && !dropping_);
        result_.destination = destination_;
        result_.error = error_;
        result_.outcome = failed() ? PageOutcome::Failed : aborted_ ? PageOutcome::Aborted : PageOutcome::Printed;
    }
    return result_;
}

void OutputSink::abandon()
{
    if (!finished_) {
        dropPage();
        (void)finish();
    }
}

void OutputSink::fail(SinkError error)
{
    if (error_ == SinkError::None) {
        error_ = error;
    }
}

void OutputSink::stopByUser()
{
    aborted_ = true;
    dropping_ = true;
    buffer_.clear();
}

std::unique_ptr<OutputSink> openRoute(const Route& route)
{
    switch (route.kind) {
    case Route::Kind::File:
        return std::make_unique<FileSink>(route.path);
    case Route::Kind::Device: {
        struct stat status {};
        if (route.path.empty() || ::stat(route.path.c_str(), &status) != 0) {
            return std::make_unique<FailedSink>(baseName(route.path), SinkError::OpenFailed);
        }
        if (S_ISREG(status.st_mode)) {
            return std::make_unique<FileSink>(route.path);
        }
        return std::make_unique<DeviceSink>(route.path);
    }
    case Route::Kind::Command:
        return openCommand(route.words);
    case Route::Kind::Descriptor:
        if (route.descriptor < 0) {
            return std::make_unique<FailedSink>(route.path, SinkError::OpenFailed);
        }
        return std::make_unique<DescriptorSink>(route.path, route.descriptor);
    }
    return std::make_unique<FailedSink>(std::string(), SinkError::OpenFailed);
}

std::unique_ptr<OutputSink> openPort(int modeCode, const char* configPath)
{
    return openRoute(destinationFor(routeFor(portFromModeCode(modeCode), configPath)));
}

namespace {
const Route* scopedDestination = nullptr;
}  // namespace

ScopedDestination::ScopedDestination(Route route) : previous_(scopedDestination), route_(std::move(route))
{
    scopedDestination = &route_;
}

ScopedDestination::~ScopedDestination()
{
    scopedDestination = previous_;
}

Route destinationFor(Route usual)
{
    return scopedDestination != nullptr ? *scopedDestination : std::move(usual);
}

bool abortRequested()
{
    return pc::keyWaitingBetweenWork() && pc::readKey() == 27;
}

}  // namespace ports
