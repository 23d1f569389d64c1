// Where the PC's printer ports send their bytes on this machine. A printer
// driver picks the port from the graph-mode code it was opened with, opens an
// OutputSink for it and writes the printer data there.
//
// By default a port is a file in the current directory ("LPT1.PRN", ...),
// replaced by each page. An optional text file "ports.cfg" in the current
// directory can route a port elsewhere, one port a line:
//
//   # comment
//   LPT1: file /home/me/plate.prn     a file (created or replaced)
//   LPT2: device /dev/usb/lp0         a device (opened for writing, never created)
//   COM1: command lp -d office -o raw a program that reads the data on its stdin
//
// The command is split into words at blanks and run directly (fork/execvp),
// never through a shell: quotes, ';', '|', '$' and the like reach the program
// as ordinary characters. A line that cannot be understood is ignored and its
// port keeps what it had, as does a line holding a NUL byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ports {

enum class Port { LPT1, LPT2, COM1, COM2 };

// The port in a graph-mode code: bits 3 and 5 (0 LPT1:, 32 LPT2:, 8 COM1:,
// 40 COM2:); the other bits are ignored.
Port portFromModeCode(int modeCode);
// "LPT1:", "LPT2:", "COM1:", "COM2:".
const char* portName(Port port);

inline constexpr const char* PORTS_CONFIG_FILE = "ports.cfg";

struct Route {
    // Descriptor: one the program already holds open (standard output); it is
    // written in place, never replaced or closed, so no rename can ever land
    // on a name like /dev/stdout.
    enum class Kind { File, Device, Command, Descriptor };
    Kind kind = Kind::File;
    std::string path;               // File and Device; Descriptor: the name the user knows it by
    std::vector<std::string> words; // Command: the program, then its arguments
    int descriptor = -1;            // Descriptor
};

// The route of a port: the default file, or what the configuration file at
// configPath says (the last understood line for the port wins). A missing
// configuration file is not an error.
Route routeFor(Port port, const char* configPath = PORTS_CONFIG_FILE);

// Why a page did not reach its destination.
enum class SinkError {
    None,
    OpenFailed,     // the file or device could not be opened or created
    WriteFailed,    // it took some bytes, then refused
    DiskFull,       // no room left on the file system
    CommandFailed,  // the program is missing, quit before reading all, or ended badly
    NotResponding,  // the destination took nothing for stallLimitMs()
};

enum class PageOutcome { Printed, Aborted, Failed };

// What became of one page, as closing a printer driver reports it.
struct PageResult {
    PageOutcome outcome = PageOutcome::Printed;
    SinkError error = SinkError::None;   // set when the outcome is Failed
    std::string destination;             // what the user knows it by: a file's name, a program's name

    bool operator==(const PageResult&) const = default;
};

// How long a destination may take nothing before the page ends as not
// responding. The printer lives in real time, so this is measured on the
// machine's monotonic clock, not the program's (virtual under the scripted
// host). 30 s; tests shorten it.
inline constexpr int DEFAULT_STALL_LIMIT_MS = 30'000;
int stallLimitMs();
void setStallLimitMs(int limitMs);

// A byte stream to one destination, for one page. Bytes are buffered. No
// write blocks the program: while a device or command takes nothing, the
// sink waits with the window alive (every wait polls the keyboard), and Esc
// or a stall of stallLimitMs() ends the page. The first failure is kept and
// every later write is dropped, so a driver may write on and look once.
//
// A file (a port file, a file route, a picture) is written to a temporary
// file beside it and put in place only when a whole page was printed: an
// aborted or failed page leaves the old file as it was.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    // Appends bytes; false once the sink takes no more (failed, or Esc while
    // the destination took nothing).
    bool write(const void* bytes, std::size_t count);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    bool put(std::uint8_t byte) { return write(&byte, 1); }

    // Drivers call this every so often while they encode: true when the user
    // has pressed Esc (now or before). The page then counts as aborted; what
    // the driver writes afterwards to end the page properly is still sent to
    // a device or command.
    bool checkAbort();
    // For a page aborted before it printed anything: nothing not yet sent is
    // sent, and a command is stopped, so that no blank sheet comes out.
    void dropPage();

    // Ends the page: sends what is buffered and closes the destination (a
    // command: closes its input and waits for it to end, Esc stops it; a
    // file: put in place, or removed when the page was aborted or failed).
    // Calling it again returns the same result.
    [[nodiscard]] PageResult finish();

    bool failed() const { return error_ != SinkError::None; }
    bool aborted() const { return aborted_; }
    // True once nothing more will be sent: stop encoding.
    bool stopped() const { return failed() || dropping_; }
    SinkError error() const { return error_; }

protected:
    explicit OutputSink(std::string destination) : destination_(std::move(destination)) {}
    // Writes all bytes to the destination; false on failure or abort, which it
    // records with fail() or stopByUser().
    virtual bool send(const std::uint8_t* bytes, std::size_t count) = 0;
    // Closes the destination. complete: the whole page (or its aborted part,
    // properly ended) is to be kept; otherwise it is to be dropped. Records
    // any failure with fail().
    virtual void close(bool complete) = 0;
    void fail(SinkError error);
    // The user pressed Esc while the sink waited: nothing more is sent.
    void stopByUser();
    bool dropping() const { return dropping_; }
    // For destructors: a page never finished is dropped, never put in place.
    void abandon();

private:
    bool flush();

    std::string destination_;
    std::vector<std::uint8_t> buffer_;
    SinkError error_ = SinkError::None;
    bool aborted_ = false;
    bool dropping_ = false;
    bool finished_ = false;
    PageResult result_;
};

// Opens the destination of a route. Never null: a sink that could not be
// opened reports its failure and drops what is written to it. Opening a
// device waits (window alive, Esc, stall limit) for one that is not ready,
// such as a FIFO with no reader yet. A device line naming an ordinary file
// replaces that file as a file route does; a device that does not exist is
// never created.
std::unique_ptr<OutputSink> openRoute(const Route& route);
// The sink for the port in a graph-mode code, as routeFor finds it, or the
// scoped destination while one is in force.
std::unique_ptr<OutputSink> openPort(int modeCode, const char* configPath = PORTS_CONFIG_FILE);

// While one lives, every page goes to its route instead of where it would go
// (the port's route, or a picture driver's file): for a caller that names its
// own output, such as the command line's -o. Scopes nest; the innermost wins.
// The program runs one page at a time on one thread, and so does this.
class ScopedDestination {
public:
    explicit ScopedDestination(Route route);
    ~ScopedDestination();
    ScopedDestination(const ScopedDestination&) = delete;
    ScopedDestination& operator=(const ScopedDestination&) = delete;

private:
    const Route* previous_;
    Route route_;
};

// The route a page meant for usual takes: the innermost scoped destination's
// while one lives, usual otherwise. Drivers that open a file of their own
// (the picture driver) open it through this.
[[nodiscard]] Route destinationFor(Route usual);

// Polled by the drivers every so often while they write: true when a key is
// waiting and it is Esc (27). A waiting key that is not Esc is read and
// dropped on purpose: printing holds the keyboard, and a stale key must not
// hide an Esc typed after it.
bool abortRequested();

}  // namespace ports
