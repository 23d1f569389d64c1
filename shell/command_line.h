// The program's command line: with no arguments (or --fill alone) the window
// opens; besides,
//
//   tagsmith --desktop [--fill]    the window, working in the desktop folder
//   tagsmith --help | --version
//   tagsmith print [--state XX] [--licence TEXT] [--year TEXT] [--month TEXT]
//                  [--top TEXT] [--bottom TEXT]
//                  [--printer lj2|dj500|dj500c|pj|ps|ep9|ep24|pcx] [--mode N]
//                  [--portrait|--landscape] [--format png|pdf] [-o FILE|-]
//   tagsmith print --list
//
// print makes the same page as the PRINT button, through the same print job,
// page renderer and driver, with no window, no sound and no pointer; with
// --format it makes a picture instead: the screen's plate as a PNG, or the
// printer's page as a PDF. Parsing is kept apart from running so that it can
// be tested without a process.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/letterbox.h"

// Exit statuses.
inline constexpr int EXIT_PRINTED = 0;
inline constexpr int EXIT_PRINT_FAILED = 1;
inline constexpr int EXIT_BAD_ARGUMENTS = 2;

enum class CommandKind {
    Window,   // no arguments or --desktop: the program as the user knows it
    Help,
    Version,
    List,     // print --list
    Print,
    Refused,  // bad arguments; error says why
};

// What print makes: the printer's data, or a picture of the plate.
enum class PrintFormat {
    Printer,  // the chosen printer's data, as PRINT sends it
    Png,      // the plate as the main screen shows it, 16 colours
    Pdf,      // the printer's page as it prints, one page at its size
};

// The plate's six texts in the main screen's focus order.
enum class PlateText { State, Licence, Year, Month, TopFrame, BottomFrame };
inline constexpr int PLATE_TEXT_COUNT = 6;

// What print was asked for. Every choice left out is empty: it comes from
// printer.cfg when the command runs. The texts are code page 437 bytes, as
// the main screen's fields would hold them after typing the same characters
// (State, Licence, Year and Month in capitals).
struct PrintRequest {
    std::array<std::string, PLATE_TEXT_COUNT> texts;
    std::optional<int> printer;    // printer index, 0 to 7
    std::optional<int> mode;       // a place in the printer's mode list
    std::optional<bool> landscape;
    std::optional<std::string> output;  // "-" for standard output
    PrintFormat format = PrintFormat::Printer;

    const std::string& text(PlateText which) const { return texts[static_cast<std::size_t>(which)]; }
};

struct Command {
    CommandKind kind = CommandKind::Window;
    PrintRequest print;
    std::string error;  // Refused: one line naming the problem, without the program's name
    bool desktop = false;  // Window: work in the desktop folder, not the current one
    host::Scaling scaling = host::Scaling::Whole;  // Window: how the picture fills it
};

// Reads the arguments after the program's name. Everything that can be
// judged without printer.cfg is judged here: options, printer names, a mode
// outside the named printer's list, texts longer than their fields or holding
// characters no key types, a State that names no state.
[[nodiscard]] Command ParseCommandLine(std::span<const std::string_view> arguments);

// Runs a command other than Window: help, version and the list go to out,
// the printer data to where print sends it, and any error to err as one line
// "tagsmith: ...". Returns the exit status. Print reads printer.cfg in the
// current directory and never writes it; it makes a headless machine of its
// own, so none may be current.
[[nodiscard]] int RunCommand(const Command& command, std::FILE* out, std::FILE* err);

// The program's version, from the build.
[[nodiscard]] const char* ProgramVersion();
