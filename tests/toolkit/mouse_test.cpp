// The mouse object against a driver that counts its calls.
#include <gtest/gtest.h>

#include <bit>

#include "tests/support/scripted_pc.h"
#include "tests/support/fake_mouse_driver.h"
#include "toolkit/mouse.h"

namespace mousetest {
namespace {

class MouseTest : public ::testing::Test {
protected:
    FakeMouseDriver& driver() { return fakeDriver(); }
    int callsOf(std::uint16_t function) { return driver().calls[function]; }

    FakeMouseDriverScope scope;
};

TEST_F(MouseTest, ShowAndHideCallTheDriverOnlyWhenTheCursorChanges)
{
    mouse.Show();
    mouse.Show();
    EXPECT_EQ(callsOf(Mouse::SHOW_CURSOR), 1);
    EXPECT_EQ(mouse.visible, 1);

    mouse.Hide();
    mouse.Hide();
    EXPECT_EQ(callsOf(Mouse::HIDE_CURSOR), 1);
    EXPECT_EQ(mouse.visible, 0);
}

TEST_F(MouseTest, HideOnAFreshMouseCallsNothing)
{
    mouse.Hide();
    EXPECT_EQ(driver().totalCalls(), 0);
}

TEST_F(MouseTest, ResetHidesTheCursorAndLocksItOutUntilEnable)
{
    mouse.Show();
    EXPECT_EQ(mouse.Reset(), 0xFFFF);
    EXPECT_EQ(callsOf(Mouse::RESET_DRIVER), 1);
    EXPECT_EQ(mouse.visible, 0);
    EXPECT_EQ(mouse.disabled, 1);

    const int shownBefore = callsOf(Mouse::SHOW_CURSOR);
    mouse.Show();
    EXPECT_EQ(callsOf(Mouse::SHOW_CURSOR), shownBefore) << "Show while locked out";
    EXPECT_EQ(mouse.visible, 0);

    mouse.Enable();
    EXPECT_EQ(callsOf(Mouse::SHOW_CURSOR), shownBefore + 1);
    EXPECT_EQ(mouse.visible, 1);
    EXPECT_EQ(mouse.disabled, 0);

    mouse.Disable();
    EXPECT_EQ(mouse.visible, 0);
    mouse.Show();
    EXPECT_EQ(mouse.visible, 0);
}

TEST_F(MouseTest, ResetFollowsTheDosVersion)
{
    struct Case {
        int dosVersion;
        bool vectorSet;
        std::uint16_t answer;
        int resetCalls;
        bool locksOut;
    };
    const Case cases[] = {
        {1, true, 0, 0, false},                                   // too old: nothing happens at all
        {2, false, 0, 0, true},                                   // empty vector: no driver to call
        {2, true, 0xFFFF, 1, true}, {3, false, 0xFFFF, 1, true},  // the vector is not asked from DOS 3 on
        {5, true, 0xFFFF, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "DOS " << c.dosVersion << ", vector set " << c.vectorSet);
        FakeMouseDriverScope fresh;
        driver().dosMajorVersion = c.dosVersion;
        driver().vectorSet = c.vectorSet;
        mouse.Show();
        EXPECT_EQ(mouse.Reset(), c.answer);
        EXPECT_EQ(callsOf(Mouse::RESET_DRIVER), c.resetCalls);
        EXPECT_EQ(mouse.disabled, c.locksOut ? 1 : 0);
        EXPECT_EQ(mouse.visible, c.locksOut ? 0 : 1);
    }
}

TEST_F(MouseTest, OnlyASingleButtonCountsAsPressed)
{
    struct Case {
        std::uint16_t buttons;
        int left;
        int right;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "buttons " << c.buttons);
        driver().buttons = c.buttons;
        EXPECT_EQ(mouse.LeftPressed(), c.left);
        EXPECT_EQ(mouse.RightPressed(), c.right);
    }
}

TEST_F(MouseTest, PositionQueriesReadTheDriverEveryTime)
{
    driver().x = 450;
    driver().y = 90;
    EXPECT_EQ(mouse.GetX(), 450);
    driver().x = 12;
    driver().y = 479;
    EXPECT_EQ(mouse.GetX(), 12);
    EXPECT_EQ(mouse.GetY(), 479);
    EXPECT_EQ(callsOf(Mouse::READ_POSITION), 3);
}

TEST_F(MouseTest, PositionAndRangesReachTheDriverInCxAndDx)
{
    mouse.SetPosition(450, 90);
    mouse.SetXRange(0, 639);
    mouse.SetYRange(0, 120);
    const auto& last = driver().lastCall;
    EXPECT_EQ(last[Mouse::SET_POSITION].cx, 450);
    EXPECT_EQ(last[Mouse::SET_POSITION].dx, 90);
    EXPECT_EQ(last[Mouse::SET_X_RANGE].cx, 0);
    EXPECT_EQ(last[Mouse::SET_X_RANGE].dx, 639);
    EXPECT_EQ(last[Mouse::SET_Y_RANGE].cx, 0);
    EXPECT_EQ(last[Mouse::SET_Y_RANGE].dx, 120);
}

TEST_F(MouseTest, TheArrowIsLoadedOnceAndSurvivesReset)
{
    mouse.SetShape(Mouse::ARROW_SHAPE);
    mouse.SetShape(Mouse::ARROW_SHAPE);
    EXPECT_EQ(callsOf(Mouse::DEFINE_CURSOR), 1);
    EXPECT_EQ(mouse.shape, 5);

    // After a reset the driver shows its own cursor again, but the number is
    // remembered, so asking for the arrow does not reload it.
    mouse.Reset();
    EXPECT_EQ(mouse.shape, 5);
    mouse.SetShape(Mouse::ARROW_SHAPE);
    EXPECT_EQ(callsOf(Mouse::DEFINE_CURSOR), 1);
}

TEST_F(MouseTest, TheArrowIsAnOpaqueShapeWithItsHotSpotAtTheTip)
{
    mouse.SetShape(Mouse::ARROW_SHAPE);
    const pc::MouseRegisters& call = driver().lastCall[Mouse::DEFINE_CURSOR];
    EXPECT_EQ(call.bx, 2);  // hot-spot x
    EXPECT_EQ(call.cx, 1);  // hot-spot y

    const auto& masks = driver().loadedMasks;
    int whitePixels = 0;
    for (int row = 0; row < 16; ++row) {
        const std::uint16_t screenMask = masks[static_cast<std::size_t>(row)];
        const std::uint16_t cursorMask = masks[static_cast<std::size_t>(16 + row)];
        // A white pixel over a kept screen pixel would invert the picture
        // instead of covering it.
        EXPECT_EQ(screenMask & cursorMask, 0) << "row " << row;
        whitePixels += std::popcount(cursorMask);
    }
    EXPECT_GT(whitePixels, 30);
    // The tip: the top row is all outline, no white.
    EXPECT_EQ(masks[16], 0);
    EXPECT_NE(masks[0], 0xFFFF);
}

TEST_F(MouseTest, WithoutADriverResetAnswersZeroAndNoButtonIsEverPressed)
{
    driver().installed = false;
    EXPECT_EQ(mouse.Reset(), 0);
    mouse.Enable();
    // Earlier calls leave numbers in the call block that a read must not take
    // for buttons: the arrow's hot-spot x (2) in BX would read as the right
    // button.
    mouse.SetShape(Mouse::ARROW_SHAPE);
    EXPECT_EQ(mouse.RightPressed(), 0);
    mouse.SetPosition(1, 1);
    EXPECT_EQ(mouse.LeftPressed(), 0);
    mouse.SetXRange(1, 2);
    EXPECT_EQ(mouse.LeftPressed(), 0);
    EXPECT_EQ(mouse.RightPressed(), 0);
}

// The same paths against the machine's own driver on the scripted host.
TEST(MouseOnTheMachineTest, ButtonsComeFromThePointingDevice)
{
    ScriptedPc pc;
    Mouse pointer;
    // Each press lasts longer than the driver's shortest click.
    pc.host.at(100).holdButtons(3).at(300).holdButtons(1).at(500).holdButtons(0);
    EXPECT_EQ(pointer.Reset(), 0xFFFF);
    pc::delay(200);
    EXPECT_EQ(pointer.LeftPressed(), 0) << "both buttons";
    EXPECT_EQ(pointer.RightPressed(), 0) << "both buttons";
    pc::delay(200);
    EXPECT_EQ(pointer.LeftPressed(), 1);
    pc::delay(200);
    EXPECT_EQ(pointer.LeftPressed(), 0);
}

TEST(MouseOnTheMachineTest, WithoutAPointingDeviceNoButtonIsEverPressed)
{
    ScriptedPc pc;
    pc.host.setHasPointer(false);
    Mouse pointer;
    EXPECT_EQ(pointer.Reset(), 0);
    pointer.Enable();
    pointer.SetShape(Mouse::ARROW_SHAPE);
    EXPECT_EQ(pointer.RightPressed(), 0);
    pointer.SetPosition(450, 90);
    EXPECT_EQ(pointer.LeftPressed(), 0);
}

}  // namespace
}  // namespace mousetest
