// Plates kept as golden pictures of the plate area: a person looked at each
// when it was made (scripts/update-goldens.sh rewrites them). The rest of the
// screen must keep the blue painted before the plate.
#include <gtest/gtest.h>

#include "plate/screen_plate.h"
#include "platform/graphics/graphics.h"
#include "tests/support/scripted_pc.h"
#include "settings/printer_config.h"
#include "tests/support/golden.h"
#include "tests/support/picture.h"
#include "tests/support/scoped_printer_config.h"
#include "toolkit/screen.h"

namespace {

// The plate area the renderer clears and draws, across the whole screen.
constexpr Box PLATE_AREA = {0, 139, 639, 441};
// With the invalid-state window, (170, 100) to (470, 300), standing over it.
constexpr Box WINDOW_AND_PLATE = {0, 100, 639, 441};

class PlateGolden : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicsScreen.InitGraphics();
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, 639, 479);
    }

    // The region of the frame against the golden, and blue all round it.
    static ::testing::AssertionResult matches(const char* name, const std::uint8_t* frame, const Box& region)
    {
        ::testing::AssertionResult golden = MatchesGolden(name, frame, 640, 480, region);
        if (!golden) {
            return golden;
        }
        return gfxtest::onlyColourOutside(gfxtest::pictureOf(frame, 640, 480), region, BLUE);
    }
    ::testing::AssertionResult matches(const char* name)
    {
        return matches(name, pc_.machine.video().frame(), PLATE_AREA);
    }

    ScopedPrinterConfig settings_;
    ScriptedPc pc_;
};

TEST_F(PlateGolden, SouthDakotaWithBothFrames)
{
    DrawPlate("SD", "RUSHMORE", "1996", "JUL", "Visit Sunny Missouri", "WELCOME TO MY GARAGE");
    EXPECT_TRUE(matches("plate_sd_frames"));
}

TEST_F(PlateGolden, LouisianaWithItsSwappedTexts)
{
    DrawPlate("LA", "BAYOU", "1995", "FEB", "", "");
    EXPECT_TRUE(matches("plate_la"));
}

TEST_F(PlateGolden, UserColoursWithShadedFrames)
{
    printerConfig.useUserDefinedColors = 1;
    printerConfig.shadeFrames = 1;
    DrawPlate("MO", "SHOW ME", "1998", "APR", "GO TIGERS! GO TIGERS", "Kansas City");
    EXPECT_TRUE(matches("plate_user_shaded"));
}

TEST_F(PlateGolden, InvalidStateWindowOverAPlate)
{
    DrawPlate("CA", "4ABC123", "1994", "JAN", "", "");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
    // The window waits for a key; the picture is taken while it is up.
    pc_.host.setKeepAllFrames(true);
    pc_.host.wait(200).typePcKeys(" ");
    DrawPlate("XX", "", "", "", "", "");
    ASSERT_FALSE(pc_.host.allFrames().empty());
    const auto& shown = pc_.host.allFrames().back();
    EXPECT_TRUE(matches("invalid_state_window", shown.data(), WINDOW_AND_PLATE));
}

}  // namespace
