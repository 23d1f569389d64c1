// A small PCL reader for tests: rebuilds the raster rows a PCL printer would
// print from the bytes sent to it (ESC E, form feed, parameterised escapes
// chained with lower-case letters, raster rows unencoded, run-length pairs,
// TIFF PackBits, delta row or compressed replacement delta row, moves down
// by raster rows or decipoints).
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr char PCL_ESC = 0x1B;

// What a PCL reader makes of the bytes: the settings the raster was sent
// with and its rows, each row one decoded byte string per plane. A row the
// printer moved down over holds the paper in every plane.
struct PclPage {
    int dpi = 0;
    int planes = 1;       // ESC*r#U
    int widthPx = 0;      // ESC*r#S
    int compression = 0;  // last ESC*b#M
    std::vector<int> methodsUsed;
    std::vector<std::array<int, 3>> palette = std::vector<std::array<int, 3>>(16, {-1, -1, -1});
    std::vector<std::vector<std::string>> rows;
    int rowsMovedOver = 0;   // by ESC*b#Y and ESC&a+#V
    int paperBits = 0;       // the plane bits of unprinted paper
    std::size_t firstRowAt = std::string::npos;  // offset of the first ESC*b#V/W
    std::size_t rasterEndAt = std::string::npos; // offset of ESC*rB
    std::string error;
};

// The plane bits of paper: white in the palette the planes select. One
// plane and the DeskJet's CMY planes (-3): 0. The PaintJet's fixed RGB
// palette (3): 7. Its programmed palette (4): the lightest entry loaded.
inline int paperBitsOf(const PclPage& page)
{
    if (page.planes == 3) {
        return 7;
    }
    if (page.planes != 4) {
        return 0;
    }
    int lightest = 0;
    for (int i = 1; i < 16; ++i) {
        const auto& c = page.palette[static_cast<std::size_t>(i)];
        const auto& best = page.palette[static_cast<std::size_t>(lightest)];
        if (c[0] + c[1] + c[2] > best[0] + best[1] + best[2]) {
            lightest = i;
        }
    }
    return lightest;
}

// Reads a count continued in bytes while they are 255 (compressed delta row).
inline bool readMoreCount(const std::string& data, std::size_t& at, std::size_t& value)
{
    for (;;) {
        if (at >= data.size()) {
            return false;
        }
        const auto more = static_cast<std::uint8_t>(data[at++]);
        value += more;
        if (more != 255) {
            return true;
        }
    }
}

// Decodes one plane. seed is the plane's previous row, for methods 3 and 9.
inline std::string decodePlane(int method, const std::string& data, const std::string& seed, std::string& error)
{
    std::string out;
    switch (method) {
    case 0: return data;
    case 1:
        if (data.size() % 2 != 0) {
            error = "run-length data of odd length";
            return {};
        }
        for (std::size_t at = 0; at < data.size(); at += 2) {
            out.append(static_cast<std::uint8_t>(data[at]) + 1u, data[at + 1]);
        }
        return out;
    case 2:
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
    case 3:
    case 9: break;
    default: error = "unexpected compression method " + std::to_string(method); return {};
    }
    // Delta rows: replacements of the seed, each offset counted from the
    // byte after the previous replacement.
    out = seed;
    std::size_t current = 0;
    for (std::size_t at = 0; at < data.size();) {
        const auto command = static_cast<std::uint8_t>(data[at++]);
        std::size_t offset = 0;
        std::size_t count = 0;
        bool repeat = false;
        bool complete = true;
        if (method == 3) {
            count = (command >> 5) + 1u;
            offset = command & 31u;
            if (offset == 31) {
                complete = readMoreCount(data, at, offset);
            }
        } else if ((command & 0x80) == 0) {
            offset = (command >> 3) & 15u;
            count = command & 7u;
            if (offset == 15) {
                complete = readMoreCount(data, at, offset);
            }
            if (complete && count == 7) {
                complete = readMoreCount(data, at, count);
            }
            count += 1;
        } else {
            repeat = true;
            offset = (command >> 5) & 3u;
            count = command & 31u;
            if (offset == 3) {
                complete = readMoreCount(data, at, offset);
            }
            if (complete && count == 31) {
                complete = readMoreCount(data, at, count);
            }
            count += 2;
        }
        const std::size_t dataBytes = repeat ? 1 : count;
        if (!complete || at + dataBytes > data.size()) {
            error = "delta command past the end of the data";
            return {};
        }
        const std::size_t start = current + offset;
        if (out.size() < start + count) {
            out.resize(start + count, '\0');
        }
        for (std::size_t i = 0; i < count; ++i) {
            out[start + i] = data[at + (repeat ? 0 : i)];
        }
        at += dataBytes;
        current = start + count;
    }
    return out;
}

// Reads ESC E, FF and parameterised escapes (chained with lower-case final
// letters); ESC*b#V / ESC*b#W take # data bytes.
inline PclPage readPcl(const std::string& bytes)
{
    PclPage page;
    std::vector<std::string> row;
    std::vector<std::string> seeds;
    std::array<int, 3> pending{};  // ESC*v#A, #B, #C before ESC*v#I
    // Rows the printer moved down over hold the paper, as wide as the raster.
    const auto moveDown = [&](int rows) {
        const int bits = paperBitsOf(page);
        if (bits != 0 && page.widthPx <= 0) {
            page.error = "a move down over coloured paper with no raster width";
            return;
        }
        std::vector<std::string> paper;
        for (int p = 0; p < std::max(1, std::abs(page.planes)); ++p) {
            paper.push_back(((bits >> p) & 1) != 0 ? std::string(static_cast<std::size_t>(page.widthPx + 7) / 8, '\xFF')
                                                   : std::string());
        }
        page.rows.insert(page.rows.end(), static_cast<std::size_t>(rows), paper);
        page.rowsMovedOver += rows;
    };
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
            const bool relative = at < bytes.size() && (bytes[at] == '+' || bytes[at] == '-');
            if (at < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[at])) != 0 || relative)) {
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
                const std::size_t plane = row.size();
                if (seeds.size() <= plane) {
                    seeds.resize(plane + 1);
                }
                row.push_back(decodePlane(page.compression, bytes.substr(at, static_cast<std::size_t>(value)),
                                          seeds[plane], page.error));
                seeds[plane] = row.back();
                at += static_cast<std::size_t>(value);
                if (letter == 'W') {
                    // The planes not sent are filled with zeros.
                    for (std::size_t p = row.size(); p < static_cast<std::size_t>(std::abs(page.planes)); ++p) {
                        row.emplace_back();
                        if (p < seeds.size()) {
                            seeds[p].clear();
                        }
                    }
                    page.rows.push_back(row);
                    row.clear();
                }
            } else if (command == "*bY") {
                if (!row.empty() || value < 0) {
                    page.error = "a move down inside a row, or upwards";
                    break;
                }
                moveDown(value);
                seeds.clear();
            } else if (command == "&aV") {
                // Only moves down from the cursor, by whole raster rows.
                if (!relative || value < 0 || page.dpi <= 0 || (value * page.dpi) % 720 != 0 || !row.empty()) {
                    page.error = "a vertical move that is not a whole number of rows down";
                    break;
                }
                moveDown(value * page.dpi / 720);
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
    page.paperBits = paperBitsOf(page);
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

// Plane bits of portrait pixel (x, y) on the sheet: rows below the last one
// sent and pixels right of the raster width are unprinted paper.
inline int printedBits(const PclPage& page, int x, int y)
{
    const auto row = static_cast<std::size_t>(y);
    const bool pastWidth = page.widthPx > 0 && x >= page.widthPx;
    return row < page.rows.size() && !pastWidth ? pixelBits(page.rows[row], x) : page.paperBits;
}
