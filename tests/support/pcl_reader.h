// A small PCL reader for tests: rebuilds the raster rows a PCL printer would
// print from the bytes sent to it (ESC E, form feed, parameterised escapes
// chained with lower-case letters, raster rows uncompressed or TIFF PackBits).
#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr char PCL_ESC = 0x1B;

// What a PCL reader makes of the bytes: the settings the raster was sent
// with and its rows, each row one decoded byte string per plane.
struct PclPage {
    int dpi = 0;
    int planes = 1;       // ESC*r#U
    int widthPx = 0;      // ESC*r#S
    int compression = 0;  // last ESC*b#M
    std::vector<int> methodsUsed;
    std::vector<std::array<int, 3>> palette = std::vector<std::array<int, 3>>(16, {-1, -1, -1});
    std::vector<std::vector<std::string>> rows;
    std::size_t firstRowAt = std::string::npos;  // offset of the first ESC*b#V/W
    std::size_t rasterEndAt = std::string::npos; // offset of ESC*rB
    std::string error;
};

inline std::string decodePlane(int method, const std::string& data, std::string& error)
{
    if (method == 0) {
        return data;
    }
    if (method != 2) {
        error = "unexpected compression method " + std::to_string(method);
        return {};
    }
    std::string out;
    for (std::size_t at = 0; at < data.size();) {
        const auto control = static_cast<std::uint8_t>(data[at++]);
        if (control < 128) {
            const std::size_t count = control + 1u;
            if (at + count > data.size()) {
                error = "literal past the end of the data";
                return {};
            }
            out += data.substr(at, count);
            at += count;
        } else if (control > 128) {
            if (at >= data.size()) {
                error = "run without its byte";
                return {};
            }
            out.append(257u - control, data[at++]);
        }
    }
    return out;
}

// Reads ESC E, FF and parameterised escapes (chained with lower-case final
// letters); ESC*b#V / ESC*b#W take # data bytes.
inline PclPage readPcl(const std::string& bytes)
{
    PclPage page;
    std::vector<std::string> row;
    std::array<int, 3> pending{};  // ESC*v#A, #B, #C before ESC*v#I
    std::size_t at = 0;
    while (at < bytes.size() && page.error.empty()) {
        const std::size_t start = at;
        const char c = bytes[at++];
        if (c == '\f') {
            continue;
        }
        if (c != PCL_ESC || at >= bytes.size()) {
            page.error = "stray byte at " + std::to_string(start);
            break;
        }
        const char kind = bytes[at++];
        if (kind == 'E') {
            continue;
        }
        if (kind < '!' || kind > '/' || at >= bytes.size()) {
            page.error = "unknown escape at " + std::to_string(start);
            break;
        }
        const char group = bytes[at++];
        for (bool more = true; more && page.error.empty();) {
            std::size_t used = 0;
            int value = 0;
            if (at < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[at])) != 0 || bytes[at] == '-' ||
                                      bytes[at] == '+')) {
                value = std::stoi(bytes.substr(at, 12), &used);
            }
            at += used;
            if (at >= bytes.size()) {
                page.error = "escape cut short";
                break;
            }
            const char final = bytes[at++];
            more = std::islower(static_cast<unsigned char>(final)) != 0;
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(final)));
            const std::string command = std::string{kind, group, letter};
            if (command == "*bV" || command == "*bW") {
                if (page.firstRowAt == std::string::npos) {
                    page.firstRowAt = start;
                }
                if (value < 0 || at + static_cast<std::size_t>(value) > bytes.size()) {
                    page.error = "row data past the end";
                    break;
                }
                row.push_back(decodePlane(page.compression, bytes.substr(at, static_cast<std::size_t>(value)), page.error));
                at += static_cast<std::size_t>(value);
                if (letter == 'W') {
                    page.rows.push_back(row);
                    row.clear();
                }
            } else if (command == "*bM") {
                page.compression = value;
                page.methodsUsed.push_back(value);
            } else if (command == "*tR") {
                page.dpi = value;
            } else if (command == "*rU") {
                page.planes = value;
            } else if (command == "*rS") {
                page.widthPx = value;
            } else if (command == "*rB") {
                page.rasterEndAt = start;
            } else if (kind == '*' && group == 'v') {
                if (letter >= 'A' && letter <= 'C') {
                    pending[static_cast<std::size_t>(letter - 'A')] = value;
                } else if (letter == 'I' && value >= 0 && value < 16) {
                    page.palette[static_cast<std::size_t>(value)] = pending;
                }
            }
        }
    }
    if (!row.empty() && page.error.empty()) {
        page.error = "row planes without the last plane";
    }
    return page;
}

// Plane bits of a portrait pixel: bit k from plane k; bytes missing from a
// plane are zero.
inline int pixelBits(const std::vector<std::string>& row, int x)
{
    int bits = 0;
    for (std::size_t p = 0; p < row.size(); ++p) {
        const auto byte = static_cast<std::size_t>(x / 8);
        if (byte < row[p].size() && (static_cast<std::uint8_t>(row[p][byte]) & (0x80 >> (x % 8))) != 0) {
            bits |= 1 << p;
        }
    }
    return bits;
}

