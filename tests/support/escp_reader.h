// A small ESC/P reader for tests: moves a model print head by the bytes sent
// to an Epson 9-pin or 24-pin printer and rebuilds the dots it would print.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Positions on paper are kept in 1/2160 in, which every pitch below divides.
inline constexpr int UNITS_PER_INCH = 2160;
inline constexpr int HEAD_UNITS_PER_INCH = 720;  // across: the graphics densities all divide it

// What the reader found: the dots on a sheet of columns x rows raster dots,
// and every way the bytes broke the rules of the printer.
struct Printout {
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> dots;
    int dotsOutside = 0;         // off the sheet, or between raster columns
    int adjacentDots = 0;        // in a command that cannot print them
    int graphicsCommands = 0;
    int widestCommand = 0;       // columns
    int columnsSent = 0;         // in all graphics commands
    int headMoves = 0;           // ESC $
    std::string unknownCommands;
    bool ejected = false;        // a form feed ended the page, with nothing after it
    bool dot(int column, int row) const { return dots[static_cast<std::size_t>(row) * columns + column] != 0; }
};

// A test-only reader for the ESC/P subset an Epson FX (escJUnitsPerInch 216)
// or LQ (180) understands. Dots land on the raster row nearest to them. The
// left margin is taken as 0, where CR and ESC $ (1/60 in) count from.
inline Printout readEscp(const std::vector<std::uint8_t>& bytes, int escJUnitsPerInch, int xDpi, int yDpi, int columns,
                  int rows)
{
    Printout out;
    out.columns = columns;
    out.rows = rows;
    out.dots.assign(static_cast<std::size_t>(columns) * rows, 0);
    long y = 0;                                  // top pin, 1/2160 in
    long x = 0;                                  // head, 1/720 in
    long lineSpacing = UNITS_PER_INCH / 6;       // the power-on 1/6 in
    const auto need = [&](std::size_t at, std::size_t count) { return at + count <= bytes.size(); };
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t byte = bytes[at++];
        if (byte == 0x0D) {
            x = 0;
            continue;
        }
        if (byte == 0x0A) {
            y += lineSpacing;
            continue;
        }
        if (byte == 0x0C) {
            out.ejected = at == bytes.size();
            break;
        }
        if (byte != 0x1B || !need(at, 1)) {
            out.unknownCommands += "byte " + std::to_string(byte) + "; ";
            continue;
        }
        const std::uint8_t command = bytes[at++];
        int densityDpi = 0;
        int pins = 8;
        bool adjacentAllowed = true;
        if (command == '@') {
            lineSpacing = UNITS_PER_INCH / 6;
            continue;
        }
        if ((command == 'J' || command == '+' || command == '3') && need(at, 1)) {
            const long n = bytes[at++];
            if (command == 'J') {
                y += n * UNITS_PER_INCH / escJUnitsPerInch;
            } else if (command == '+') {
                lineSpacing = n * UNITS_PER_INCH / 360;
            } else {
                lineSpacing = n * UNITS_PER_INCH / escJUnitsPerInch;
            }
            continue;
        }
        if (command == '$' && need(at, 2)) {
            x = (bytes[at] + 256L * bytes[at + 1]) * HEAD_UNITS_PER_INCH / 60;
            at += 2;
            ++out.headMoves;
            continue;
        }
        if (command == 'K' || command == 'L' || command == 'Y' || command == 'Z') {
            densityDpi = command == 'K' ? 60 : command == 'Z' ? 240 : 120;
            adjacentAllowed = command == 'K' || command == 'L';
        } else if (command == '*' && need(at, 1)) {
            const int m = bytes[at++];
            switch (m) {
            case 0: densityDpi = 60; break;
            case 1: densityDpi = 120; break;
            case 2: densityDpi = 120; adjacentAllowed = false; break;
            case 3: densityDpi = 240; adjacentAllowed = false; break;
            case 39: densityDpi = 180; pins = 24; break;
            case 40: densityDpi = 360; pins = 24; adjacentAllowed = false; break;
            default: break;
            }
        }
        if (densityDpi == 0 || !need(at, 2)) {
            out.unknownCommands += "ESC " + std::to_string(command) + "; ";
            continue;
        }
        const int count = bytes[at] + 256 * bytes[at + 1];
        at += 2;
        const int bytesPerColumn = pins / 8;
        if (!need(at, static_cast<std::size_t>(count * bytesPerColumn))) {
            out.unknownCommands += "short graphics data; ";
            break;
        }
        ++out.graphicsCommands;
        out.widestCommand = std::max(out.widestCommand, count);
        out.columnsSent += count;
        const long pinPitch = UNITS_PER_INCH / (pins == 8 ? 72 : 180);
        for (int column = 0; column < count; ++column) {
            const long head = x + static_cast<long>(column) * HEAD_UNITS_PER_INCH / densityDpi;
            for (int pin = 0; pin < pins; ++pin) {
                const std::uint8_t data = bytes[at + static_cast<std::size_t>(column * bytesPerColumn + pin / 8)];
                if ((data & (0x80 >> (pin % 8))) == 0) {
                    continue;
                }
                if (!adjacentAllowed && column > 0) {
                    const std::uint8_t before =
                        bytes[at + static_cast<std::size_t>((column - 1) * bytesPerColumn + pin / 8)];
                    out.adjacentDots += (before & (0x80 >> (pin % 8))) != 0 ? 1 : 0;
                }
                const long across = head * xDpi;
                const long down = (y + pin * pinPitch) * yDpi;
                const long rasterColumn = across / HEAD_UNITS_PER_INCH;
                const long rasterRow = (down + UNITS_PER_INCH / 2) / UNITS_PER_INCH;
                if (across % HEAD_UNITS_PER_INCH != 0 || rasterColumn >= columns || rasterRow >= rows) {
                    ++out.dotsOutside;
                } else {
                    out.dots[static_cast<std::size_t>(rasterRow) * columns + rasterColumn] = 1;
                }
            }
        }
        at += static_cast<std::size_t>(count * bytesPerColumn);
        x += static_cast<long>(count) * HEAD_UNITS_PER_INCH / densityDpi;
    }
    return out;
}

