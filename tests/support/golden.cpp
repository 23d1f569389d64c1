#include "tests/support/golden.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/png.h"

namespace {

namespace fs = std::filesystem;

const char HEX[] = "0123456789abcdef";

bool updating()
{
    const char* value = std::getenv("TAGSMITH_UPDATE_GOLDENS");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

std::string render(const std::uint8_t* pixels, int width, int height)
{
    std::string text = std::to_string(width) + " " + std::to_string(height) + "\n";
    text.reserve(text.size() + static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            text += HEX[pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] & 0x0F];
        }
        text += '\n';
    }
    return text;
}

bool parse(const std::string& text, int& width, int& height, std::vector<std::uint8_t>& pixels)
{
    std::istringstream in(text);
    if (!(in >> width >> height) || width <= 0 || height <= 0) {
        return false;
    }
    pixels.clear();
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::string row;
    std::getline(in, row);
    for (int y = 0; y < height; ++y) {
        if (!std::getline(in, row) || static_cast<int>(row.size()) != width) {
            return false;
        }
        for (char c : row) {
            const char* digit = std::strchr(HEX, c);
            if (digit == nullptr || c == '\0') {
                return false;
            }
            pixels.push_back(static_cast<std::uint8_t>(digit - HEX));
        }
    }
    return true;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const std::string& name, const std::uint8_t* pixels, int width, int height)
{
    const fs::path golden = fs::path(TAGSMITH_GOLDEN_DIR) / (name + ".txt");
    const std::string actual = render(pixels, width, height);
    if (updating()) {
        std::ofstream(golden, std::ios::binary) << actual;
        return ::testing::AssertionSuccess() << "golden " << golden << " written";
    }

    std::ifstream file(golden, std::ios::binary);
    std::ostringstream stored;
    stored << file.rdbuf();
    int goldenWidth = 0, goldenHeight = 0;
    std::vector<std::uint8_t> expected;
    const bool readable = file && parse(stored.str(), goldenWidth, goldenHeight, expected);

    std::ostringstream failure;
    if (!readable) {
        failure << "no readable golden " << golden << " (run scripts/update-goldens.sh to make it)";
    } else if (goldenWidth != width || goldenHeight != height) {
        failure << "golden " << golden << " is " << goldenWidth << "x" << goldenHeight << ", the picture " << width
                << "x" << height;
    } else {
        long differing = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
                if ((pixels[i] & 0x0F) != expected[i]) {
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        }
        if (differing == 0) {
            return ::testing::AssertionSuccess();
        }
        const std::size_t first = static_cast<std::size_t>(firstY) * static_cast<std::size_t>(width) + static_cast<std::size_t>(firstX);
        failure << differing << " pixels differ from " << golden << "; the first at (" << firstX << ", " << firstY
                << "): " << int(pixels[first] & 0x0F) << " where the golden has " << int(expected[first]);
    }

    // The actual picture and, where a golden exists, the differences.
    const fs::path outputDir = fs::path(TAGSMITH_TEST_OUTPUT_DIR);
    std::error_code error;
    fs::create_directories(outputDir, error);
    std::vector<std::uint8_t> copy(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto& pixel : copy) {
        pixel &= 0x0F;
    }
    const fs::path actualPng = outputDir / (name + "-actual.png");
    writeIndexedPng(actualPng.string(), copy.data(), width, height, defaultPngPalette());
    failure << "\n  actual picture: " << actualPng.string();
    if (readable && goldenWidth == width && goldenHeight == height) {
        std::vector<std::uint8_t> diff(copy.size());
        for (std::size_t i = 0; i < copy.size(); ++i) {
            diff[i] = copy[i] != expected[i] ? 12 : (expected[i] == 0 ? 0 : 8);
        }
        const fs::path diffPng = outputDir / (name + "-diff.png");
        writeIndexedPng(diffPng.string(), diff.data(), width, height, defaultPngPalette());
        failure << "\n  differences:    " << diffPng.string();
    }
    return ::testing::AssertionFailure() << failure.str();
}
