// Whole screens of plates, kept as golden pictures: a person looked at each
// when it was made (scripts/update-goldens.sh rewrites them).
#include <gtest/gtest.h>

#include "plate/screen_plate.h"
#include "platform/graphics/graphics.h"
#include "tests/support/scripted_pc.h"
#include "settings/printer_config.h"
#include "tests/support/golden.h"
#include "tests/support/scoped_printer_config.h"
#include "toolkit/screen.h"

namespace {

class PlateGolden : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicsScreen.InitGraphics();
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, 639, 479);
    }

    ::testing::AssertionResult matches(const char* name)
    {
        return MatchesGolden(name, pc_.machine.video().frame(), 640, 480);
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
    EXPECT_TRUE(MatchesGolden("invalid_state_window", shown.data(), 640, 480));
}

}  // namespace
