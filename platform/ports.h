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
// port keeps what it had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
    enum class Kind { File, Device, Command };
    Kind kind = Kind::File;
    std::string path;               // File and Device
    std::vector<std::string> words; // Command: the program, then its arguments
};

// The route of a port: the default file, or what the configuration file at
// configPath says (the last understood line for the port wins). A missing
// configuration file is not an error.
Route routeFor(Port port, const char* configPath = PORTS_CONFIG_FILE);

// Why a sink stopped taking bytes.
enum class SinkError { None, OpenFailed, WriteFailed, CommandFailed };

// A byte stream to one destination. Bytes are buffered; the first failure
// (open, write, or the command ending badly) is kept and every later write is
// dropped, so a driver may write on and look at the result once. Destroying
// a sink finishes it.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    // Appends bytes; false once the sink has failed.
    bool write(const void* bytes, std::size_t count);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    bool put(std::uint8_t byte) { return write(&byte, 1); }
    // Sends what is buffered and closes the destination (for a command: closes
    // its input and waits for it). Returns the first error; calling it again
    // returns the same.
    SinkError finish();
    SinkError error() const { return error_; }
    bool failed() const { return error_ != SinkError::None; }

protected:
    // Writes all bytes to the destination; false on failure.
    virtual bool send(const std::uint8_t* bytes, std::size_t count) = 0;
    // Closes the destination; the error it reports, if any.
    virtual SinkError close() = 0;
    void fail(SinkError error);

private:
    bool flush();

    std::vector<std::uint8_t> buffer_;
    SinkError error_ = SinkError::None;
    bool finished_ = false;
};

// Opens the destination of a route. Never null: a sink that could not be
// opened reports OpenFailed and drops what is written to it.
std::unique_ptr<OutputSink> openRoute(const Route& route);
// The sink for the port in a graph-mode code, as routeFor finds it.
std::unique_ptr<OutputSink> openPort(int modeCode, const char* configPath = PORTS_CONFIG_FILE);

// Polled by the drivers every so often while they write: true when a key is
// waiting and it is Esc (27). A waiting key that is not Esc is read and
// dropped on purpose: printing holds the keyboard, and a stale key must not
// hide an Esc typed after it.
bool abortRequested();

}  // namespace ports
