// Pictures of colour numbers for pixel tests: expected pictures built pixel by
// pixel, copies of the screen, and the measures tests take of them (the box
// around a colour, how many pixels hold it, where two pictures differ).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

#include "platform/base/video.h"
#include "platform/pc/pc.h"
#include "tests/support/box.h"

namespace gfxtest {

using ::Box;

// A raster of colour numbers, row-major.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Picture() = default;
    Picture(int w, int h, std::uint8_t value = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), value)
    {
    }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)]; }
    std::uint8_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    }
    // Sets one pixel; points outside the picture are ignored.
    void set(int x, int y, std::uint8_t value)
    {
        if (contains(x, y)) {
            at(x, y) = value;
        }
    }
    void fillBox(int left, int top, int right, int bottom, std::uint8_t value)
    {
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                set(x, y, value);
            }
        }
    }
    void outlineBox(int left, int top, int right, int bottom, std::uint8_t value)
    {
        for (int x = left; x <= right; ++x) {
            set(x, top, value);
            set(x, bottom, value);
        }
        for (int y = top; y <= bottom; ++y) {
            set(left, y, value);
            set(right, y, value);
        }
    }
    int count(std::uint8_t value) const
    {
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), value));
    }
};

// A copy of a raster of width x height colour numbers, such as a frame the
// scripted host kept.
inline Picture pictureOf(const std::uint8_t* pixels, int width, int height)
{
    Picture picture(width, height);
    std::copy(pixels, pixels + picture.pixels.size(), picture.pixels.begin());
    return picture;
}

inline Picture pictureOf(const std::vector<std::uint8_t>& frame)
{
    return pictureOf(frame.data(), VideoAdapter::WIDTH_PX, VideoAdapter::HEIGHT_PX);
}

// The current machine's screen: its adapter's picture memory, whether or not
// a graphics device is open.
inline Picture screenPicture()
{
    return pictureOf(pc::machine().video().frame(), VideoAdapter::WIDTH_PX, VideoAdapter::HEIGHT_PX);
}

inline Box wholeOf(const Picture& picture)
{
    return {0, 0, picture.width - 1, picture.height - 1};
}

// The smallest box holding every pixel that differs from the background value.
inline Box boundingBox(const Picture& picture, std::uint8_t background = 0)
{
    Box box;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) != background) {
                box.add(x, y);
            }
        }
    }
    return box;
}

// The smallest box holding every pixel of the colour inside the region.
inline Box boxOf(const Picture& picture, int colour, const Box& region)
{
    Box box;
    for (int y = region.top; y <= region.bottom; ++y) {
        for (int x = region.left; x <= region.right; ++x) {
            if (picture.at(x, y) == colour) {
                box.add(x, y);
            }
        }
    }
    return box;
}

inline Box boxOf(const Picture& picture, int colour)
{
    return boxOf(picture, colour, wholeOf(picture));
}

// How many pixels of the region hold the colour.
inline int countOf(const Picture& picture, int colour, const Box& region)
{
    int found = 0;
    for (int y = region.top; y <= region.bottom; ++y) {
        for (int x = region.left; x <= region.right; ++x) {
            found += picture.at(x, y) == colour ? 1 : 0;
        }
    }
    return found;
}

// Checks that every pixel outside the region holds the colour: the region
// is where a drawing may go, the colour what the test painted before it.
inline ::testing::AssertionResult onlyColourOutside(const Picture& picture, const Box& region, int colour)
{
    int wrong = 0;
    std::ostringstream report;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!region.contains(x, y) && picture.at(x, y) != colour) {
                if (wrong == 0) {
                    report << "; the first at (" << x << "," << y << ") is " << int{picture.at(x, y)};
                }
                ++wrong;
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << wrong << " pixels outside " << region << " are not colour " << colour
                                         << report.str();
}

// Compares two pictures and names the first differing pixels.
inline ::testing::AssertionResult samePicture(const Picture& actual, const Picture& expected)
{
    if (actual.width != expected.width || actual.height != expected.height) {
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                             << expected.width << "x" << expected.height;
    }
    int differences = 0;
    std::ostringstream report;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.at(x, y) != expected.at(x, y)) {
                if (differences < 8) {
                    report << " (" << x << "," << y << ")=" << int{actual.at(x, y)} << " expected "
                           << int{expected.at(x, y)} << ";";
                }
                ++differences;
            }
        }
    }
    if (differences == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << differences << " pixels differ:" << report.str();
}

}  // namespace gfxtest
