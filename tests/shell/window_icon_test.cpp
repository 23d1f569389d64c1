// The window's icon: the program's own plate, shrunk into a square.
#include "shell/window_icon.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/video.h"
#include "platform/graphics/graphics.h"
#include "settings/printer_config.h"
#include "tests/support/scoped_printer_config.h"

namespace {

TEST(WindowIcon, IsTheDefaultStatesPlateCentredInASquareAndLeavesTheSettingsAlone)
{
    const ScopedPrinterConfig settings;
    printerConfig.stateIndex = 3;
    constexpr int SIZE = 64;
    const std::vector<std::uint32_t> icon = PlateIconArgb(SIZE);
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(SIZE * SIZE));
    EXPECT_EQ(printerConfig.stateIndex, 3) << "drawing the icon's plate leaves the current state";

    // The plate is 610 x 231 on the screen: 24 rows of 64, with 20 clear
    // rows above and below.
    const auto row = [&](int y) { return std::vector<std::uint32_t>(icon.begin() + y * SIZE, icon.begin() + (y + 1) * SIZE); };
    for (const int clear : {0, 19, 44, 63}) {
        const std::vector<std::uint32_t> pixels = row(clear);
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0; })) << "row " << clear;
    }
    for (const int opaque : {20, 32, 43}) {
        const std::vector<std::uint32_t> pixels = row(opaque);
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24 == 0xFF; }))
            << "row " << opaque;
    }
    // The default state's plate body shows in the middle, where no text
    // reaches: the picture is the program's plate.
    const std::uint32_t body = 0xFF000000u | VGA_PALETTE[RED];
    EXPECT_GT(std::count(icon.begin(), icon.end(), body), SIZE * 4);
}

}  // namespace
