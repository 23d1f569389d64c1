/*
 * Checks a picture of colour numbers against a golden text file, or writes that file instead when
 * the update variable is set. Both public entry points build a Placement and hand it to compare.
 * compare renders the picture as text, reads the stored golden through parse, and first checks
 * that the size and corner match. Only then does it compare pixels on their low four bits. On any
 * failure it writes the actual picture as a PNG, and a difference PNG when the placements matched,
 * into the test-output folder, and names both in the message.
 */
#include "tests/support/golden.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/base/video.h"
#include "platform/export/picture_export.h"

namespace {

namespace fs = std::filesystem;

// parse turns a digit back into its value by its offset in this string, so only lowercase digits
// are accepted.
const char HEX[] = "0123456789abcdef";

bool updating()
{
    const char* value = std::getenv("TAGSMITH_UPDATE_GOLDENS");
    // Any non-empty value other than "0" turns updating on, so both an empty value and "0" mean a
    // normal compare.
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

// Where a golden's picture lies on the screen: a whole screen, or a region
// of one.
struct Placement {
    int width = 0;
    int height = 0;
    bool region = false;
    int left = 0;
    int top = 0;

    // The defaulted equality compares all five fields, so a golden of the right size taken at
    // another corner, or a region against a whole screen, counts as a different placement.
    bool operator==(const Placement&) const = default;
};

std::string describe(const Placement& placement)
{
    std::string text = std::to_string(placement.width) + "x" + std::to_string(placement.height);
    if (placement.region) {
        text += " at (" + std::to_string(placement.left) + ", " + std::to_string(placement.top) + ")";
    }
    return text;
}

std::string render(const std::uint8_t* pixels, const Placement& placement)
{
    const int width = placement.width;
    const int height = placement.height;
    std::string text = std::to_string(width) + " " + std::to_string(height);
    if (placement.region) {
        text += " at " + std::to_string(placement.left) + " " + std::to_string(placement.top);
    }
    text += "\n";
    // The text holds one character per pixel plus a newline per row. For example, a 3x2 picture
    // becomes "3 2\n" followed by two lines of three digits.
    text.reserve(text.size() + static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only the low four bits are written, so a stored value of 0x1A appears as 'a'.
            text += HEX[pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] & 0x0F];
        }
        text += '\n';
    }
    return text;
}

// Returns false when the header lacks two positive numbers, when its third word is not "at", when
// anything follows the corner, or when there are fewer rows than the height or a row of another
// width. Lines after the last row are never read.
bool parse(const std::string& text, Placement& placement, std::vector<std::uint8_t>& pixels)
{
    std::istringstream in(text);
    std::string header;
    std::getline(in, header);
    std::istringstream fields(header);
    // The placement is reset so that a header without "at" reads exactly like Placement{width,
    // height}.
    placement = Placement{};
    if (!(fields >> placement.width >> placement.height) || placement.width <= 0 || placement.height <= 0) {
        return false;
    }
    std::string at;
    if (fields >> at) {
        placement.region = true;
        if (at != "at" || !(fields >> placement.left >> placement.top) || !(fields >> std::ws).eof()) {
            return false;
        }
    }
    const int width = placement.width;
    const int height = placement.height;
    pixels.clear();
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::string row;
    for (int y = 0; y < height; ++y) {
        if (!std::getline(in, row) || static_cast<int>(row.size()) != width) {
            return false;
        }
        for (char c : row) {
            const char* digit = std::strchr(HEX, c);
            // strchr also finds the terminator of HEX, which would turn a '\0' byte into the value
            // 16, so that case is rejected separately.
            if (digit == nullptr || c == '\0') {
                return false;
            }
            pixels.push_back(static_cast<std::uint8_t>(digit - HEX));
        }
    }
    return true;
}

// The picture (width x height, packed) against the named golden, which must
// lie as placement says.
::testing::AssertionResult compare(const std::string& name, const std::uint8_t* pixels, const Placement& placement)
{
    const int width = placement.width;
    const int height = placement.height;
    const fs::path golden = fs::path(TAGSMITH_GOLDEN_DIR) / (name + ".txt");
    const std::string actual = render(pixels, placement);
    // In update mode the golden is overwritten and the test passes without comparing.
    if (updating()) {
        std::ofstream(golden, std::ios::binary) << actual;
        return ::testing::AssertionSuccess() << "golden " << golden << " written";
    }

    std::ifstream file(golden, std::ios::binary);
    std::ostringstream stored;
    stored << file.rdbuf();
    Placement goldenPlacement;
    std::vector<std::uint8_t> expected;
    // A missing file leaves the stream failed, so readable is false and the message points to the
    // update script.
    const bool readable = file && parse(stored.str(), goldenPlacement, expected);

    std::ostringstream failure;
    if (!readable) {
        failure << "no readable golden " << golden << " (run scripts/update-goldens.sh to make it)";
    } else if (!(goldenPlacement == placement)) {
        failure << "golden " << golden << " is " << describe(goldenPlacement) << ", the picture "
                << describe(placement);
    } else {
        long differing = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
                if ((pixels[i] & 0x0F) != expected[i]) {
                    // Only the first difference in row order is kept, while all differences are
                    // counted.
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
        // The position is given in screen terms. A region at (100, 40) with its first difference
        // at (3, 2) is reported as (103, 42).
        failure << differing << " pixels differ from " << golden << "; the first at (" << placement.left + firstX
                << ", " << placement.top + firstY << "): " << int(pixels[first] & 0x0F) << " where the golden has "
                << int(expected[first]);
    }

    // The actual picture and, where a golden exists, the differences.
    const fs::path outputDir = fs::path(TAGSMITH_TEST_OUTPUT_DIR);
    std::error_code error;
    // The error code keeps a failure to create the folder from throwing; the PNG writes then
    // report that they could not be written.
    fs::create_directories(outputDir, error);
    // The copy is masked like the comparison, so the PNG shows the colours that were actually
    // compared.
    std::vector<std::uint8_t> copy(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto& pixel : copy) {
        pixel &= 0x0F;
    }
    const fs::path actualPng = outputDir / (name + "-actual.png");
    const bool actualWritten = writePngFile(actualPng.string(), {copy.data(), width, height, VGA_PALETTE});
    failure << "\n  actual picture: " << actualPng.string() << (actualWritten ? "" : " (could not be written)");
    // The difference picture is only made when expected holds a picture of exactly this size.
    if (readable && goldenPlacement == placement) {
        std::vector<std::uint8_t> diff(copy.size());
        for (std::size_t i = 0; i < copy.size(); ++i) {
            // These are palette indices: 12 marks a differing pixel, 8 a matching non-zero pixel,
            // and 0 a matching zero pixel.
            diff[i] = copy[i] != expected[i] ? 12 : (expected[i] == 0 ? 0 : 8);
        }
        const fs::path diffPng = outputDir / (name + "-diff.png");
        const bool diffWritten = writePngFile(diffPng.string(), {diff.data(), width, height, VGA_PALETTE});
        failure << "\n  differences:    " << diffPng.string() << (diffWritten ? "" : " (could not be written)");
    }
    return ::testing::AssertionFailure() << failure.str();
}

}  // namespace

::testing::AssertionResult MatchesGolden(const std::string& name, const std::uint8_t* pixels, int width, int height)
{
    // A whole picture has region false and its corner at (0, 0), which matches what parse gives a
    // header without "at".
    return compare(name, pixels, Placement{width, height});
}

::testing::AssertionResult MatchesGolden(const std::string& name, const std::uint8_t* pixels, int width, int height,
                                         const Box& region)
{
    // A region that is empty or reaches off the picture fails at once, before any golden is read
    // or written.
    if (region.empty() || region.left < 0 || region.top < 0 || region.right >= width || region.bottom >= height) {
        return ::testing::AssertionFailure()
               << "the region " << region << " does not lie on the " << width << "x" << height << " picture";
    }
    std::vector<std::uint8_t> cropped;
    cropped.reserve(static_cast<std::size_t>(region.width()) * static_cast<std::size_t>(region.height()));
    for (int y = region.top; y <= region.bottom; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        // Each row contributes the columns from left to right inclusive, so cropped is packed at
        // exactly region.width() per row.
        cropped.insert(cropped.end(), row + region.left, row + region.right + 1);
    }
    // The region's corner becomes part of the placement, so the golden also fixes where the region
    // lies on the screen.
    return compare(name, cropped.data(), Placement{region.width(), region.height(), true, region.left, region.top});
}
