// Reads the binary netpbm pictures that independent tools write for the tests
// (Ghostscript's pgmraw, netpbm and ImageMagick's PPM): P5 (grey) and P6
// (RGB), 255 levels.
#pragma once

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

struct NetpbmImage {
    int width = 0;
    int height = 0;
    int channels = 0;                 // 1 grey, 3 RGB
    std::vector<std::uint8_t> bytes;  // rows top to bottom, channels per pixel
};

namespace netpbm_detail {

// The next field of the header, past blanks and '#' comments; the single
// blank after the last field is consumed with it.
inline bool readField(std::istream& in, std::string& field)
{
    field.clear();
    for (int c = in.get(); c != EOF; c = in.get()) {
        if (c == '#') {
            std::string comment;
            std::getline(in, comment);
        } else if (std::isspace(c) != 0) {
            if (!field.empty()) {
                return true;
            }
        } else {
            field += static_cast<char>(c);
        }
    }
    return false;
}

}  // namespace netpbm_detail

// The picture, or nothing when it is not a P5 or P6 picture of 255 levels or
// is cut short. magic, when given, must match ("P5" or "P6").
inline std::optional<NetpbmImage> readNetpbm(const std::filesystem::path& path, const std::string& magic = "")
{
    std::ifstream in(path, std::ios::binary);
    std::string kind, width, height, maxValue;
    using netpbm_detail::readField;
    if (!readField(in, kind) || !readField(in, width) || !readField(in, height) || !readField(in, maxValue) ||
        (kind != "P5" && kind != "P6") || (!magic.empty() && kind != magic) || maxValue != "255") {
        return std::nullopt;
    }
    NetpbmImage image;
    image.width = std::stoi(width);
    image.height = std::stoi(height);
    image.channels = kind == "P6" ? 3 : 1;
    image.bytes.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                       static_cast<std::size_t>(image.channels));
    if (!in.read(reinterpret_cast<char*>(image.bytes.data()), static_cast<std::streamsize>(image.bytes.size()))) {
        return std::nullopt;
    }
    return image;
}
