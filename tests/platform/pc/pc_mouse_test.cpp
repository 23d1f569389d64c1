// The mouse driver: reset, the show counter, positions clamped to the ranges,
// buttons, the cursor shape, and a cursor that lives only in the presented
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/host/host.h"
#include "platform/pc/pc.h"
#include "tests/support/scripted_pc.h"

namespace {

using host::ScriptedHost;

constexpr std::uint8_t BACKGROUND = 1;

struct Reading {
    int x = 0;
    int y = 0;
    unsigned buttons = 0;
    bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& reading)
{
    return out << "(" << reading.x << ", " << reading.y << ") buttons " << reading.buttons;
}

class MouseDriver : public ::testing::Test {
protected:
    MouseDriver()
    {
        pc::setVideoMode(VIDEO_MODE_VGA_HIGH);
        std::fill_n(pc.machine.video().frame(), VideoAdapter::WIDTH_PX * VideoAdapter::HEIGHT_PX, BACKGROUND);
    }

    static pc::MouseRegisters call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0,
                                   const std::uint16_t* masks = nullptr)
    {
        pc::MouseRegisters registers{ax, bx, cx, dx};
        pc::mouseInterrupt(registers, masks);
        return registers;
    }

    static pc::MouseRegisters call(std::uint16_t ax, int cx, int dx)
    {
        return call(ax, 0, static_cast<std::uint16_t>(cx), static_cast<std::uint16_t>(dx));
    }

    static Reading read()
    {
        const pc::MouseRegisters registers = call(3);
        return {static_cast<std::int16_t>(registers.cx), static_cast<std::int16_t>(registers.dx), registers.bx};
    }

    // Whether the cursor is in the picture the user sees, after one more poll.
    bool cursorShown()
    {
        pc::keyWaiting();
        return pc.host.presentedCursor().visible;
    }

    // Whether, after one more poll, the host was told the real pointer lies
    // inside the ranges.
    bool pointerInRange()
    {
        pc::keyWaiting();
        return pc.host.presentedCursor().pointerInRange;
    }

    ScriptedPc pc;
};

TEST_F(MouseDriver, ResetAnswersPresentCentresHidesAndRestoresTheWholeScreen)
{
    const pc::MouseRegisters answer = call(0);
    EXPECT_EQ(answer.ax, 0xFFFF);
    EXPECT_EQ(answer.bx, 2);
    EXPECT_EQ(read(), (Reading{320, 240, 0}));
    ASSERT_FALSE(pc.host.pointerWarps().empty());
    EXPECT_EQ(pc.host.pointerWarps().back(), (ScriptedHost::Point{320, 240}));
    EXPECT_FALSE(cursorShown());

    call(7, 100, 200);
    call(8, 50, 60);
    call(1);
    ASSERT_TRUE(cursorShown());
    call(0);
    EXPECT_FALSE(cursorShown());
    call(4, 639, 479);
    EXPECT_EQ(read(), (Reading{639, 479, 0}));
}

TEST_F(MouseDriver, ShowCounterNeedsOneShowForEveryHide)
{
    call(0);
    struct Step {
        std::uint16_t function;
        bool shown;
    };
    // Shows beyond visible are not banked: one hide hides again.
    const Step steps[] = {{1, true},  {1, true},  {2, false}, {2, false},
                          {1, false}, {1, true},  {2, false}, {1, true}};
    int number = 0;
    for (const Step& step : steps) {
        call(step.function);
        EXPECT_EQ(cursorShown(), step.shown) << "after step " << number;
        ++number;
    }
}

TEST_F(MouseDriver, SetPositionClampsToTheRangesAndMovesTheRealPointer)
{
    struct Case {
        int xMin, xMax, yMin, yMax;  // as handed to functions 7 and 8
        int x, y;                    // as handed to function 4
        Reading expected;
    };
    const Case cases[] = {
        {0, 639, 0, 479, 100, 200, {100, 200, 0}},
        {0, 639, 0, 479, 639, 479, {639, 479, 0}},
        {0, 639, 0, 479, 640, 480, {639, 479, 0}},
        {0, 639, 0, 479, -5, -1, {0, 0, 0}},
        {0, 639, 0, 120, 450, 90, {450, 90, 0}},
        {0, 639, 0, 120, 450, 300, {450, 120, 0}},
        {500, 100, 60, 50, 0, 0, {100, 50, 0}},  // reversed ranges are swapped
        {500, 100, 60, 50, 639, 479, {500, 60, 0}},
        {20, 20, 30, 30, 7, 400, {20, 30, 0}},
    };
    for (const Case& test : cases) {
        call(0);
        call(7, test.xMin, test.xMax);
        call(8, test.yMin, test.yMax);
        call(4, test.x, test.y);
        EXPECT_EQ(read(), test.expected) << "set (" << test.x << ", " << test.y << ") in x " << test.xMin << ".."
                                         << test.xMax << ", y " << test.yMin << ".." << test.yMax;
        EXPECT_EQ(pc.host.pointerWarps().back(), (ScriptedHost::Point{test.expected.x, test.expected.y}));
    }
}

TEST_F(MouseDriver, NarrowingARangePullsThePositionIn)
{
    call(0);
    call(4, 600, 400);
    call(7, 0, 300);
    EXPECT_EQ(read(), (Reading{300, 400, 0}));
    call(8, 200, 100);
    EXPECT_EQ(read(), (Reading{300, 200, 0}));
    call(7, 0, 639);  // widening does not move it back
    call(8, 0, 479);
    EXPECT_EQ(read(), (Reading{300, 200, 0}));
}

TEST_F(MouseDriver, RealPointerAndButtonsAreReadClampedToTheRanges)
{
    call(0);
    call(8, 0, 120);
    pc.host.at(10).movePointerTo(200, 100).holdButtons(1);
    pc.host.at(100).movePointerTo(700, 300).holdButtons(3);
    pc.host.at(200).movePointerTo(-30, -8).holdButtons(2);
    pc.host.at(300).holdButtons(0);

    pc::delay(50);
    EXPECT_EQ(read(), (Reading{200, 100, 1}));
    pc::delay(100);
    EXPECT_EQ(read(), (Reading{639, 120, 3}));
    pc::delay(100);
    EXPECT_EQ(read(), (Reading{0, 0, 2}));
    pc::delay(100);
    EXPECT_EQ(read(), (Reading{0, 0, 0}));
}

TEST_F(MouseDriver, ClickIsSeenByAPollingLoop)
{
    call(0);
    pc.host.at(30).click(410, 77);
    Reading reading;
    while ((reading = read()).buttons != 1) {
    }
    EXPECT_EQ(reading, (Reading{410, 77, 1}));
    while ((reading = read()).buttons != 0) {
    }
    EXPECT_EQ(reading, (Reading{410, 77, 0}));
}

TEST_F(MouseDriver, AClickMadeWhileTheProgramWasBusyIsReadAsHeldForAShortWhile)
{
    call(0);
    pc.host.at(pc.host.nowMs() + 10).movePointerTo(200, 100).holdButtons(1).wait(1).holdButtons(0);
    pc.host.at(pc.host.nowMs() + 400).movePointerTo(210, 100).holdButtons(2).wait(1).holdButtons(0);
    pc::delay(200);  // busy: the left click came and went
    // The reads of one click (the edit ends on it, the screen then looks
    // for the button under it) all see it held.
    EXPECT_EQ(read(), (Reading{200, 100, 1}));
    EXPECT_EQ(read(), (Reading{200, 100, 1}));
    pc::delay(50);
    EXPECT_EQ(read(), (Reading{200, 100, 1}));
    pc::delay(100);
    EXPECT_EQ(read(), (Reading{200, 100, 0}));

    pc::delay(300);  // the right click came and went
    EXPECT_EQ(read(), (Reading{210, 100, 2}));
    pc::delay(150);
    EXPECT_EQ(read(), (Reading{210, 100, 0}));
}

TEST_F(MouseDriver, APressHeldLongReadsAsReleasedAtOnceAndAResetForgetsUnreadPresses)
{
    call(0);
    pc.host.at(pc.host.nowMs() + 10).holdButtons(1);
    pc.host.at(pc.host.nowMs() + 500).holdButtons(0);
    pc.host.at(pc.host.nowMs() + 700).holdButtons(1).wait(1).holdButtons(0);
    pc::delay(50);
    EXPECT_EQ(read().buttons, 1u);
    pc::delay(460);  // released just now, after a long hold
    EXPECT_EQ(read().buttons, 0u);
    pc::delay(300);  // a click no read has seen
    call(0);
    EXPECT_EQ(read().buttons, 0u);
}

TEST_F(MouseDriver, OverlaySaysWhetherTheRealPointerIsInsideTheRangesAndThePicture)
{
    struct Case {
        int xMin, xMax, yMin, yMax;
        int pointerX, pointerY;
        bool inRange;
        Reading cursor;
    };
    const Case cases[] = {
        {0, 639, 0, 120, 300, 100, true, {300, 100, 0}},
        {0, 639, 0, 120, 300, 120, true, {300, 120, 0}},   // on the range's edge
        {0, 639, 0, 120, 300, 121, false, {300, 120, 0}},  // one below: the cursor waits at the edge
        {0, 639, 0, 120, 300, 400, false, {300, 120, 0}},
        {100, 200, 0, 479, 99, 50, false, {100, 50, 0}},
        {0, 639, 0, 479, 639, 479, true, {639, 479, 0}},
        {0, 639, 0, 479, 640, 200, false, {639, 200, 0}},  // on the letterbox's bar
        {0, 639, 0, 479, -1, 200, false, {0, 200, 0}},
        {0, 1000, 0, 479, 700, 200, false, {700, 200, 0}},  // a range wider than the picture
    };
    for (const Case& test : cases) {
        call(0);
        call(7, test.xMin, test.xMax);
        call(8, test.yMin, test.yMax);
        pc.host.at(pc.host.nowMs() + 1).movePointerTo(test.pointerX, test.pointerY);
        pc::delay(5);
        const Reading cursor = read();
        EXPECT_EQ(pc.host.presentedCursor().pointerInRange, test.inRange)
            << "pointer (" << test.pointerX << ", " << test.pointerY << ") in x " << test.xMin << ".." << test.xMax
            << ", y " << test.yMin << ".." << test.yMax;
        EXPECT_EQ(cursor, test.cursor);
    }
}

TEST_F(MouseDriver, SetPositionMovesTheRealPointerOnlyWithFocusAndOverTheWindow)
{
    call(0);
    call(8, 0, 120);
    const std::size_t warpsBefore = pc.host.pointerWarps().size();

    // Focused, the pointer over the window below the range: it is pulled in.
    pc.host.at(pc.host.nowMs() + 1).movePointerTo(300, 300);
    pc::delay(5);
    EXPECT_FALSE(pc.host.presentedCursor().pointerInRange);
    call(4, 450, 90);
    EXPECT_EQ(pc.host.pointerWarps().size(), warpsBefore + 1);
    EXPECT_EQ((ScriptedHost::Point{pc.host.pointerX(), pc.host.pointerY()}), (ScriptedHost::Point{450, 90}));
    EXPECT_TRUE(pointerInRange());

    // Without the focus only the cursor moves; the real pointer stays out of range.
    pc.host.at(pc.host.nowMs() + 1).movePointerTo(300, 300);
    pc::delay(5);
    pc.host.setWindowFocused(false);
    call(4, 400, 60);
    EXPECT_EQ(pc.host.pointerWarps().size(), warpsBefore + 1);
    EXPECT_EQ(read(), (Reading{400, 60, 0}));
    EXPECT_FALSE(pointerInRange());

    // Focused again, but the pointer is off the window.
    pc.host.setWindowFocused(true);
    pc.host.at(pc.host.nowMs() + 1).movePointerTo(-40, 60);
    pc::delay(5);
    call(4, 100, 60);
    EXPECT_EQ(pc.host.pointerWarps().size(), warpsBefore + 1);
    EXPECT_EQ(read(), (Reading{100, 60, 0}));
    EXPECT_FALSE(pointerInRange());

    // The real pointer's next move takes the cursor with it again.
    pc.host.at(pc.host.nowMs() + 1).movePointerTo(250, 70);
    pc::delay(5);
    EXPECT_EQ(read(), (Reading{250, 70, 0}));
    EXPECT_TRUE(pointerInRange());
}

TEST_F(MouseDriver, WithoutAPointingDeviceResetAnswersAbsentAndNothingElseAnswers)
{
    pc.host.setHasPointer(false);
    pc.host.movePointerTo(100, 100).holdButtons(1);
    pc::delay(20);

    const pc::MouseRegisters reset = call(0, 0x1234, 0x5678, 0x9ABC);
    EXPECT_EQ(reset.ax, 0);
    EXPECT_EQ(reset.bx, 0x1234);

    const std::array<std::uint16_t, 32> masks{};
    for (const std::uint16_t function : {1, 3, 4, 7, 8, 9, 2}) {
        const pc::MouseRegisters answer = call(function, 0x1111, 0x2222, 0x3333, masks.data());
        EXPECT_EQ(answer.ax, function);
        EXPECT_EQ(answer.bx, 0x1111) << "function " << function;
        EXPECT_EQ(answer.cx, 0x2222) << "function " << function;
        EXPECT_EQ(answer.dx, 0x3333) << "function " << function;
    }
    call(1);
    EXPECT_FALSE(cursorShown());
    EXPECT_TRUE(pc.host.pointerWarps().empty());
}

TEST_F(MouseDriver, FunctionsItDoesNotKnowChangeNothing)
{
    call(0);
    call(4, 123, 45);
    for (const std::uint16_t function : {5, 6, 0x0A, 0x0B, 0x21, 0xFFFF}) {
        const pc::MouseRegisters answer = call(function, 0x1111, 0x2222, 0x3333);
        EXPECT_EQ(answer.ax, function);
        EXPECT_EQ(answer.bx, 0x1111) << "function " << function;
        EXPECT_EQ(answer.cx, 0x2222) << "function " << function;
        EXPECT_EQ(answer.dx, 0x3333) << "function " << function;
    }
    EXPECT_EQ(read(), (Reading{123, 45, 0}));
}

TEST_F(MouseDriver, CursorIsComposedOverThePresentedPictureNeverIntoTheFrame)
{
    // Rows 0 and 1 of the shape, two columns each: black (screen 0, cursor 0),
    // white (0, 1), inverted (1, 1); everything else lets the picture through.
    std::array<std::uint16_t, 32> masks{};
    std::fill(masks.begin(), masks.begin() + 16, std::uint16_t{0xFFFF});
    for (int row = 0; row < 2; ++row) {
        masks[row] = 0x0FFF;       // columns 0..3 go black first
        masks[16 + row] = 0x3C00;  // then columns 2..5 flip every bit
    }
    call(0);
    call(9, 2, 1, 0, masks.data());
    call(4, 100, 100);
    call(1);
    ASSERT_TRUE(cursorShown());

    // The shape's top-left corner is the position less the hot spot.
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(VideoAdapter::WIDTH_PX) * VideoAdapter::HEIGHT_PX,
                                       BACKGROUND);
    for (int y = 99; y <= 100; ++y) {
        const std::uint8_t row[6] = {0, 0, 15, 15, BACKGROUND ^ 15, BACKGROUND ^ 15};
        for (int column = 0; column < 6; ++column) {
            expected[static_cast<std::size_t>(y) * VideoAdapter::WIDTH_PX + 98 + column] = row[column];
        }
    }
    EXPECT_TRUE(pc.host.presentedPicture() == expected) << "the cursor is not where its shape puts it";
    const std::uint8_t* frame = pc.machine.video().frame();
    EXPECT_TRUE(std::all_of(frame, frame + expected.size(), [](std::uint8_t pixel) { return pixel == BACKGROUND; }))
        << "the cursor was written into the frame buffer";

    // Hiding takes it out of the next presented picture.
    call(2);
    EXPECT_FALSE(cursorShown());
    EXPECT_EQ(pc.host.presentedPixel(98, 99), BACKGROUND);
    EXPECT_EQ(pc.host.presentedPixel(100, 100), BACKGROUND);
}

TEST_F(MouseDriver, ResetLoadsTheArrowWithItsTipAtTheHotSpot)
{
    const std::array<std::uint16_t, 32> block = [] {
        std::array<std::uint16_t, 32> masks{};
        std::fill(masks.begin() + 16, masks.end(), std::uint16_t{0xFFFF});
        return masks;
    }();
    call(0);
    call(9, 0, 0, 0, block.data());
    call(0);
    call(4, 200, 200);
    call(1);
    ASSERT_TRUE(cursorShown());
    EXPECT_EQ(pc.host.presentedPixel(200, 200), 0) << "the tip is outlined in black";
    EXPECT_EQ(pc.host.presentedPixel(201, 202), 15) << "the arrow is white inside";
    EXPECT_EQ(pc.host.presentedPixel(215, 200), BACKGROUND) << "beside the arrow the picture shows";
    EXPECT_EQ(pc.host.presentedPixel(199, 200), BACKGROUND) << "nothing left of the tip";
}

TEST(ComposeCursor, ShapesReachingOffTheScreenAreClipped)
{
    struct Case {
        int x, y, hotSpotX, hotSpotY;
        int changedPixels;
    };
    const Case cases[] = {
        {639, 479, 0, 0, 1},     // only the top-left pixel of the shape is on the screen
        {0, 0, 15, 15, 1},       // only the bottom-right one
        {320, 0, 0, 8, 8 * 16},  // the top half is off the screen
        {-20, 5, 0, 0, 0},
        {5, 500, 0, 0, 0},
        {10, 10, -3, -3, 256},   // a hot spot outside the shape
    };
    host::CursorOverlay cursor;
    cursor.visible = true;
    std::fill(std::begin(cursor.screenMask), std::end(cursor.screenMask), std::uint16_t{0xFFFF});
    std::fill(std::begin(cursor.cursorMask), std::end(cursor.cursorMask), std::uint16_t{0xFFFF});
    for (const Case& test : cases) {
        std::vector<std::uint8_t> picture(
            static_cast<std::size_t>(VideoAdapter::WIDTH_PX) * VideoAdapter::HEIGHT_PX, 3);
        cursor.x = test.x;
        cursor.y = test.y;
        cursor.hotSpotX = test.hotSpotX;
        cursor.hotSpotY = test.hotSpotY;
        host::composeCursor(picture.data(), cursor);
        EXPECT_EQ(std::count(picture.begin(), picture.end(), std::uint8_t{3 ^ 15}), test.changedPixels)
            << "cursor at (" << test.x << ", " << test.y << ")";
    }
}

}  // namespace
