// The selection widgets: where the pointer counts as over them, what each
// look puts on the screen, that the state shows only when asked to, the
// settings they leave, and the mouse cursor kept out of the way while they
// draw.
#include "toolkit/selectors.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/graphics.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/graphics_test.h"
#include "tests/support/fake_mouse_driver.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace {

using gfxtest::Box;
using gfxtest::Picture;

constexpr std::uint8_t BACKGROUND = BLUE;

class SelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicsScreen.InitGraphics();
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        setfillstyle(SOLID_FILL, BACKGROUND);
        bar(0, 0, 639, 479);
    }

    static Picture screen() { return gfxtest::screenPicture(); }

    // The smallest box around every pixel of one colour in the area.
    static Box boxOf(const Picture& picture, std::uint8_t colour, Box area = {0, 0, 639, 479})
    {
        return gfxtest::boxOf(picture, colour, area);
    }

    struct Point {
        int x, y;
        int over;
    };
    // Moves the pointer to each point and compares what hitTest answers.
    void expectHits(const std::vector<Point>& points, const std::function<int()>& hitTest)
    {
        for (const Point& point : points) {
            pc_.host.movePointerTo(point.x, point.y);
            EXPECT_EQ(hitTest(), point.over) << "pointer at " << point.x << ", " << point.y;
        }
    }

    ScriptedPc pc_;
};

// ---------------------------------------------------------------------------
// Hit areas

TEST_F(SelectorTest, ARadioButtonAnswersOverItsLabelWidthPlus25AndElevenRows)
{
    RadioButton pcx;
    pcx.Init(75, 305, "PCX");  // 3 x 8 + 25 = 49: x 75..124, y 305..315
    EXPECT_EQ(pcx.width, 49);
    expectHits(
        {
            {75, 305, 1},
            {124, 305, 1},
            {75, 315, 1},
            {124, 315, 1},
            {100, 310, 1},  // corners and middle
            {74, 310, 0},
            {125, 310, 0},
            {100, 304, 0},
            {100, 316, 0},  // just past each edge
            {74, 304, 0},
            {125, 316, 0},
        },
        [&pcx] { return pcx.MouseOver(); });
}

TEST_F(SelectorTest, TheTickButtonAndTheLeverSwitchAnswerOverTheirWholeBoxHeight)
{
    settextjustify(CENTER_TEXT, CENTER_TEXT);  // as the press room leaves it
    TickButton port;
    port.Init(400, 200, "LPT1:");  // 5 x 8 + 25 = 65: x 400..465
    port.Draw();                   // sets the box: y 200..225
    expectHits({{400, 200, 1},
                {465, 225, 1},
                {400, 225, 1},
                {430, 215, 1},
                {399, 210, 0},
                {466, 210, 0},
                {430, 199, 0},
                {430, 226, 0}},
               [&port] { return port.MouseOver(); });

    LeverSwitch option;
    option.Init(200, 127, "Use User Defined Colors");  // 23 x 8 + 25 = 209: x 200..409, y 127..152
    EXPECT_EQ(option.width, 209);
    expectHits({{200, 127, 1},
                {409, 152, 1},
                {409, 127, 1},
                {200, 152, 1},
                {199, 140, 0},
                {410, 140, 0},
                {300, 126, 0},
                {300, 153, 0}},
               [&option] { return option.MouseOver(); });
}

// ---------------------------------------------------------------------------
// Radio button

TEST_F(SelectorTest, ARadioButtonIsALightGreyStripWithASunkenRingAndItsLabel)
{
    RadioButton button;
    button.Init(75, 305, "PCX");
    button.Draw();
    const Picture shown = screen();

    // The strip covers x 75..124, y 305..315 and nothing more.
    const Box drawn = gfxtest::boundingBox(shown, BACKGROUND);
    EXPECT_EQ(drawn.left, 75);
    EXPECT_EQ(drawn.top, 305);
    EXPECT_EQ(drawn.right, 124);
    EXPECT_EQ(drawn.bottom, 315);
    EXPECT_EQ(shown.at(124, 315), LIGHTGRAY);
    // The ring, radius 5 about (80, 310): dark where light would come from
    // (top, left), white where the shadow falls (bottom, right).
    EXPECT_EQ(shown.at(80, 305), BLACK);
    EXPECT_EQ(shown.at(75, 310), BLACK);
    EXPECT_EQ(shown.at(85, 310), WHITE);
    EXPECT_EQ(shown.at(80, 315), WHITE);
    EXPECT_EQ(shown.at(80, 310), LIGHTGRAY) << "a dot drawn before Select";
    // The label from (90, 307), 8 x 8 and left/top justified.
    const Box label = boxOf(shown, BLACK, {87, 305, 124, 315});
    EXPECT_GE(label.left, 90);
    EXPECT_LE(label.right, 90 + 3 * 8 - 1);
    EXPECT_GE(label.top, 307);
    EXPECT_LE(label.bottom, 314);
    textsettingstype text{};
    gettextsettings(&text);
    EXPECT_EQ(text.horiz, LEFT_TEXT);
    EXPECT_EQ(text.vert, TOP_TEXT);
}

TEST_F(SelectorTest, TheRadioButtonsDotShowsOnlyThroughSelectAndUnselectTakesItAway)
{
    RadioButton button;
    button.Init(220, 200, "75 DPI");
    button.Draw();
    const Picture plain = screen();

    // Unselect on a button showing no dot changes nothing.
    button.Unselect();
    EXPECT_TRUE(gfxtest::samePicture(screen(), plain));
    EXPECT_EQ(button.IsSelected(), 0);

    // The dot: dark grey with a black rim, radius 3 about (225, 205).
    button.Select();
    EXPECT_EQ(button.IsSelected(), 1);
    const Picture selected = screen();
    EXPECT_EQ(selected.at(225, 205), DARKGRAY);
    EXPECT_EQ(selected.at(222, 205), BLACK);
    EXPECT_EQ(selected.at(228, 205), BLACK);
    Picture changed(640, 480);
    for (std::size_t i = 0; i < changed.pixels.size(); ++i) {
        changed.pixels[i] = selected.pixels[i] != plain.pixels[i] ? 1 : 0;
    }
    const Box dot = gfxtest::boundingBox(changed, 0);
    EXPECT_EQ(dot.left, 222);
    EXPECT_EQ(dot.top, 202);
    EXPECT_EQ(dot.right, 228);
    EXPECT_EQ(dot.bottom, 208);

    // Drawing a selected button shows no dot, yet it stays selected.
    button.Draw();
    EXPECT_TRUE(gfxtest::samePicture(screen(), plain));
    EXPECT_EQ(button.IsSelected(), 1);

    button.Select();
    button.Unselect();
    EXPECT_TRUE(gfxtest::samePicture(screen(), plain));
    EXPECT_EQ(button.IsSelected(), 0);
}

// ---------------------------------------------------------------------------
// Tick button

class TickButtonTest : public SelectorTest {
protected:
    void SetUp() override
    {
        SelectorTest::SetUp();
        settextjustify(CENTER_TEXT, CENTER_TEXT);  // as the press room leaves it
        button_.Init(400, 200, "LPT1:");
        button_.Draw();
    }
    TickButton button_;
};

TEST_F(TickButtonTest, DrawShowsARaisedBoxAndCentresTheLabelInTheJustificationInForce)
{
    EXPECT_EQ(button_.boxWidth, 15);
    EXPECT_EQ(button_.boxHeight, 25);
    const Picture shown = screen();
    // The raised box (400, 200)..(415, 225): white at the top left, dark grey
    // at the bottom right, light grey inside.
    EXPECT_EQ(shown.at(400, 200), WHITE);
    EXPECT_EQ(shown.at(401, 222), WHITE);
    EXPECT_EQ(shown.at(415, 225), DARKGRAY);
    EXPECT_EQ(shown.at(414, 201), DARKGRAY);
    EXPECT_EQ(shown.at(408, 212), LIGHTGRAY);
    // The strip beside it, x up to 400 + 65, rows 200..210.
    EXPECT_EQ(shown.at(465, 200), LIGHTGRAY);
    EXPECT_EQ(shown.at(466, 200), BACKGROUND);
    EXPECT_EQ(shown.at(465, 211), BACKGROUND);
    // "LPT1:" centred on (438, 214): 40 x 8 from (418, 210).
    const Box label = boxOf(shown, BLACK);
    EXPECT_GE(label.left, 418);
    EXPECT_LE(label.right, 457);
    EXPECT_GE(label.top, 210);
    EXPECT_LE(label.bottom, 217);
    textsettingstype text{};
    gettextsettings(&text);
    EXPECT_EQ(text.horiz, CENTER_TEXT) << "the tick button must not set the justification";
    EXPECT_EQ(text.vert, CENTER_TEXT);
}

TEST_F(TickButtonTest, SelectSinksTheBoxAndTicksItInRedAndUnselectRaisesItAgain)
{
    const Picture raised = screen();
    button_.Select();
    EXPECT_EQ(button_.IsSelected(), 1);
    const Picture ticked = screen();
    EXPECT_EQ(ticked.at(400, 200), DARKGRAY) << "the box is not sunken";
    EXPECT_EQ(ticked.at(415, 225), WHITE) << "the box is not sunken";
    // The tick: one-pixel lines from (408, 220) up to (412, 205) and to
    // (404, 213), 16 + 8 pixels sharing one. The thickness 2 asked for is
    // refused by the library, so the lines come out at thickness 1.
    EXPECT_EQ(ticked.at(408, 220), RED);
    EXPECT_EQ(ticked.at(412, 205), RED);
    EXPECT_EQ(ticked.at(404, 213), RED);
    EXPECT_EQ(ticked.count(RED), 16 + 8 - 1);
    const Box tick = boxOf(ticked, RED);
    EXPECT_EQ(tick.left, 404);
    EXPECT_EQ(tick.top, 205);
    EXPECT_EQ(tick.right, 412);
    EXPECT_EQ(tick.bottom, 220);
    linesettingstype lines{};
    getlinesettings(&lines);
    EXPECT_EQ(lines.thickness, NORM_WIDTH);

    button_.Unselect();
    EXPECT_EQ(button_.IsSelected(), 0);
    EXPECT_TRUE(gfxtest::samePicture(screen(), raised));
}

// ---------------------------------------------------------------------------
// Lever switch

TEST_F(SelectorTest, TheLeverPointsUpToAGreenKnobWhenOnAndDownToARedOneWhenOff)
{
    struct Case {
        bool on;
        std::uint8_t knobColour;
        int knobY;
        int leverY;  // a row the thick lever crosses at x 76
    };
    for (const Case c : {Case{true, GREEN, 103, 108}, Case{false, RED, 122, 117}}) {
        SCOPED_TRACE(c.on ? "on" : "off");
        setfillstyle(SOLID_FILL, BACKGROUND);
        bar(0, 0, 639, 479);
        LeverSwitch option;
        option.Init(70, 100, "Landscape");
        EXPECT_EQ(option.IsOn(), 0);
        // Turned the other way first: Draw must follow the state.
        if (c.on) {
            option.TurnOff();
            option.TurnOn();
        } else {
            option.TurnOn();
            option.TurnOff();
        }
        EXPECT_EQ(option.IsOn(), c.on ? 1 : 0);
        option.Draw();
        const Picture shown = screen();

        // The knob, radius 3 about (73, knobY), and no other pixel of its colour.
        const Box knob = boxOf(shown, c.knobColour);
        EXPECT_EQ(knob.left, 70);
        EXPECT_EQ(knob.right, 76);
        EXPECT_EQ(knob.top, c.knobY - 3);
        EXPECT_EQ(knob.bottom, c.knobY + 3);
        EXPECT_EQ(shown.at(73, c.knobY), c.knobColour);
        EXPECT_TRUE(boxOf(shown, c.on ? RED : GREEN).empty()) << "a knob of the other colour";
        // The lever, from the pivot (77, 112) towards the knob, and none the
        // other way.
        EXPECT_EQ(shown.at(76, c.leverY), BLACK);
        EXPECT_EQ(shown.at(76, c.on ? 117 : 108), LIGHTGRAY);
        // The sunken box (70, 100)..(85, 125), and the label from (89, 109).
        EXPECT_EQ(shown.at(85, 125), WHITE);
        EXPECT_EQ(shown.at(84, 101), WHITE);
        const Box label = boxOf(shown, BLACK, {86, 100, 200, 125});
        EXPECT_GE(label.left, 89);
        EXPECT_LE(label.right, 89 + 9 * 8 - 1);
        EXPECT_GE(label.top, 109);
        EXPECT_LE(label.bottom, 116);

        textsettingstype text{};
        gettextsettings(&text);
        EXPECT_EQ(text.horiz, LEFT_TEXT);
        EXPECT_EQ(text.vert, TOP_TEXT);
        linesettingstype lines{};
        getlinesettings(&lines);
        EXPECT_EQ(lines.thickness, NORM_WIDTH);
    }
}

// ---------------------------------------------------------------------------
// The mouse cursor

// Every driver call to show or hide the cursor, with the picture at that
// moment.
struct CursorCall {
    std::uint16_t function;
    std::vector<std::uint8_t> frame;
};
std::vector<CursorCall> cursorCalls;

void recordingInterrupt(pc::MouseRegisters& registers, const std::uint16_t* masks)
{
    if (registers.ax == Mouse::SHOW_CURSOR || registers.ax == Mouse::HIDE_CURSOR) {
        const std::uint8_t* frame = pc::machine().video().frame();
        cursorCalls.push_back({registers.ax, std::vector<std::uint8_t>(frame, frame + 640 * 480)});
    }
    mousetest::fakeInterrupt(registers, masks);
}

TEST_F(SelectorTest, EveryDrawingHidesTheCursorFirstAndShowsItAfterwards)
{
    mousetest::FakeMouseDriverScope driverScope;
    mouse.Reset();
    mouse.Enable();
    Mouse::services.interrupt = &recordingInterrupt;

    RadioButton radio;
    radio.Init(75, 200, "HP LJ2");
    TickButton tick;
    tick.Init(400, 200, "LPT1:");
    LeverSwitch lever;
    lever.Init(70, 100, "Landscape");
    const struct {
        const char* what;
        std::function<void()> draw;
    } operations[] = {
        {"RadioButton::Draw", [&] { radio.Draw(); }},         {"RadioButton::Select", [&] { radio.Select(); }},
        {"RadioButton::Unselect", [&] { radio.Unselect(); }}, {"TickButton::Draw", [&] { tick.Draw(); }},
        {"TickButton::Select", [&] { tick.Select(); }},       {"TickButton::Unselect", [&] { tick.Unselect(); }},
        {"LeverSwitch::Draw", [&] { lever.Draw(); }},         {"LeverSwitch::TurnOn", [&] { lever.TurnOn(); }},
        {"LeverSwitch::TurnOff", [&] { lever.TurnOff(); }},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.what);
        const std::uint8_t* frame = pc::machine().video().frame();
        const std::vector<std::uint8_t> before(frame, frame + 640 * 480);
        cursorCalls.clear();
        operation.draw();
        const std::vector<std::uint8_t> after(frame, frame + 640 * 480);
        ASSERT_EQ(cursorCalls.size(), 2u);
        EXPECT_EQ(cursorCalls[0].function, Mouse::HIDE_CURSOR);
        EXPECT_EQ(cursorCalls[1].function, Mouse::SHOW_CURSOR);
        EXPECT_TRUE(cursorCalls[0].frame == before) << "drew before hiding the cursor";
        EXPECT_TRUE(cursorCalls[1].frame == after) << "drew after showing the cursor";
    }
    cursorCalls.clear();
}

}  // namespace
