/*
 * Registering the display driver and the two fonts returns their constants; a null font returns a
 * negative value.
 */
#include <gtest/gtest.h>

#include "platform/graphics.h"

TEST(Registration, DisplayDriverAndFontsRegister)
{
    EXPECT_EQ(registerbgidriver(&EGAVGA_driver), VGA);
    EXPECT_EQ(registerbgifont(&triplex_font), TRIPLEX_FONT);
    EXPECT_EQ(registerbgifont(&small_font), SMALL_FONT);
    EXPECT_LT(registerbgifont(nullptr), 0);
}
