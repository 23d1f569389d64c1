// The graph-mode code a printer driver is opened with, one 16-bit number whose
// fields the print job writes and the drivers and ports read:
//   bits 0 to 2  the mode's place in the printer's list
//   16           landscape
//   64           a printer (the picture target leaves it clear)
//   8 and 32     the port: 0 LPT1:, 32 LPT2:, 8 COM1:, 40 COM2:
#pragma once

namespace graph_mode {

inline constexpr int MODE_MASK = 7;
inline constexpr int LANDSCAPE = 16;
inline constexpr int PRINTER = 64;
inline constexpr int SERIAL_PORT = 8;   // COM1: and COM2:
inline constexpr int SECOND_PORT = 32;  // LPT2: and COM2:

// The port fields of the ports in the order the settings record numbers them.
inline constexpr int PORT_CODES[4] = {0, SECOND_PORT, SERIAL_PORT, SERIAL_PORT + SECOND_PORT};

constexpr int modeIndex(int code) { return code & MODE_MASK; }
constexpr bool isLandscape(int code) { return (code & LANDSCAPE) != 0; }

}  // namespace graph_mode
