// The text entry field: editing key by key, the keys and the mouse press that
// end an edit, the caret's place and blink, and the field's picture.
#include "toolkit/text_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/pc/pc.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/graphics_test.h"
#include "toolkit/screen.h"

namespace {

using gfxtest::Picture;
using namespace std::string_view_literals;

// PC key codes of the extended keys used below: 0, then the scan code.
//   Home "\0G"  End "\0O"  Left "\0K"  Right "\0M"  Up "\0H"  Down "\0P"
//   Delete "\0S"  Page Up "\0I"  Page Down "\0Q"  Insert "\0R"  F1 "\0;"

constexpr int FIELD_X = 100;
constexpr int FIELD_Y = 50;

// How many error beeps (440 Hz, then 880 Hz) the speaker has sounded.
int beeps(const host::ScriptedHost& host)
{
    const auto& tones = host.tones();
    int count = 0;
    for (std::size_t i = 0; i + 1 < tones.size(); ++i) {
        if (tones[i].frequencyHz == 440 && tones[i + 1].frequencyHz == 880) {
            ++count;
        }
    }
    EXPECT_EQ(tones.size(), 2u * static_cast<std::size_t>(count)) << "a tone that is not part of a beep";
    return count;
}

Picture screen()
{
    return gfxtest::screenPicture();
}

// The columns of row y, from x to x + widthPx, that hold colour.
std::string columnsIn(int row, int left, int right, int colour)
{
    std::string found;
    for (int column = left; column <= right; ++column) {
        if (static_cast<int>(getpixel(column, row)) == colour) {
            found += std::to_string(column) + " ";
        }
    }
    return found;
}

// Whether the field's strip shows its text and nothing else: light grey, with
// the library's own rendering of the text in black. Paints over the screen.
::testing::AssertionResult StripShowsOnlyItsText(const TextField& field)
{
    const Picture shown = screen();
    setfillstyle(SOLID_FILL, BLACK);
    bar(0, 0, 639, 479);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(WHITE);
    outtextxy(field.x, field.y, field.text);
    const Picture ink = screen();

    Picture expected = shown;
    for (int y = field.y - 7; y <= field.y + 6; ++y) {
        for (int x = field.x - 2; x <= field.x + field.width + 2; ++x) {
            expected.set(x, y, ink.at(x, y) == WHITE ? BLACK : LIGHTGRAY);
        }
    }
    return gfxtest::samePicture(shown, expected);
}

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicsScreen.InitGraphics();
        SettleBlinkTimer();
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, 639, 479);
    }

    // The blink timer is shared by every field of the machine, and an earlier
    // field may have left it part way through a period: let it toggle twice,
    // so that the last toggle fell at the start of a tick and the next is five
    // ticks away. Returns that tick. The scratch field's caret lies off the
    // screen.
    static std::uint32_t SettleBlinkTimer()
    {
        TextField scratch;
        scratch.Init(0, -40, 1, 0);
        const std::uint32_t start = BiosTicks();
        for (int toggles = 0; toggles < 2 && BiosTicks() - start <= 12;) {
            const int before = scratch.caretOn;
            scratch.BlinkCaret();
            toggles += scratch.caretOn != before ? 1 : 0;
        }
        EXPECT_LE(BiosTicks() - start, 12u) << "the caret did not blink twice within twelve ticks";
        return BiosTicks();
    }

    // Types keys from now on, 20 ms apart.
    void Type(std::string_view keys) { pc_.host.at(pc_.host.nowMs()).typePcKeys(keys); }

    // Runs KeyStep until every scripted key has been read.
    void StepThroughScript(TextField& field)
    {
        for (int step = 0; step < 100000 && (!pc_.host.scriptDone() || pc::keyWaiting()); ++step) {
            field.KeyStep();
        }
        ASSERT_TRUE(pc_.host.scriptDone());
    }

    ScriptedPc pc_;
};

// ---------------------------------------------------------------------------
// Editing

enum class Ending { ENTER, ESCAPE, UP, DOWN };

TEST_F(TextFieldTest, EditsTheTextKeyByKey)
{
    struct Case {
        const char* what;
        int chars;
        int upperCase;
        std::string_view keys;  // keys after the ending one must never be read
        const char* text;
        int beeps;
        Ending ending;
    };
    const Case cases[] = {
        {"a full field beeps at any further key", 4, 0, "ABCDE 1\x84\t\r"sv, "ABCD", 5, Ending::ENTER},
        {"upper case: n y", 2, 1, "ny\r"sv, "NY", 0, Ending::ENTER},
        {"upper case touches a to z only", 12, 1, "az`{@[09-.\x84\x94\r"sv, "AZ`{@[09-.\x84\x94", 0, Ending::ENTER},
        {"upperCase other than 1 keeps letters", 4, 2, "ny\r"sv, "ny", 0, Ending::ENTER},
        {"Tab is inserted like a letter", 4, 0, "A\tB\r"sv, "A\tB", 0, Ending::ENTER},
        {"Left at the start stays there", 4, 0, "AB\0G\0KC\r"sv, "CAB", 0, Ending::ENTER},
        {"Right at the end stays there", 4, 0, "AB\0MC\r"sv, "ABC", 0, Ending::ENTER},
        {"Left, then typing inserts", 5, 0, "AC\0KB\r"sv, "ABC", 0, Ending::ENTER},
        {"Home and End", 5, 0, "BC\0GA\0OD\r"sv, "ABCD", 0, Ending::ENTER},
        {"inserting into a full field beeps", 3, 0, "ABC\0GX\r"sv, "ABC", 1, Ending::ENTER},
        {"Delete takes the character under the caret, which stays", 5, 0, "ABC\0K\0K\0SX\r"sv, "AXC", 0, Ending::ENTER},
        {"Delete inside", 5, 0, "ABC\0K\0K\0S\r"sv, "AC", 0, Ending::ENTER},
        {"Delete at the end beeps", 4, 0, "AB\0S\r"sv, "AB", 1, Ending::ENTER},
        {"Delete in an empty field beeps", 4, 0, "\0S\r"sv, "", 1, Ending::ENTER},
        {"Backspace at the end", 4, 0, "ABC\b\r"sv, "AB", 0, Ending::ENTER},
        {"Backspace inside takes the character before the caret", 5, 0, "ABC\0K\bX\r"sv, "AXC", 0, Ending::ENTER},
        {"Backspace inside", 5, 0, "ABC\0K\b\r"sv, "AC", 0, Ending::ENTER},
        {"Backspace at the start beeps", 4, 0, "AB\0G\b\r"sv, "AB", 1, Ending::ENTER},
        {"Backspace in an empty field beeps", 4, 0, "\b\r"sv, "", 1, Ending::ENTER},
        {"other extended keys do nothing", 4, 0, "AB\0I\0Q\0R\0;\r"sv, "AB", 0, Ending::ENTER},
        {"Up ends the edit", 4, 0, "AB\0HZ\r"sv, "AB", 0, Ending::UP},
        {"Down ends the edit", 4, 0, "AB\0PZ\r"sv, "AB", 0, Ending::DOWN},
        {"Esc ends the edit", 4, 0, "AB\x1bZ\r"sv, "AB", 0, Ending::ESCAPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPc pc;
        graphicsScreen.InitGraphics();
        TextField field;
        field.Init(FIELD_X, FIELD_Y, c.chars, c.upperCase);
        pc.host.typePcKeys(c.keys);
        field.EditUntilExit();

        EXPECT_STREQ(field.Text(), c.text);
        EXPECT_EQ(beeps(pc.host), c.beeps);
        EXPECT_EQ(field.Entered(), c.ending == Ending::ENTER ? 1 : 0);
        EXPECT_EQ(field.escaped, c.ending == Ending::ESCAPE ? 1 : 0);
        EXPECT_EQ(field.UpPressed(), c.ending == Ending::UP ? 1 : 0);
        EXPECT_EQ(field.DownPressed(), c.ending == Ending::DOWN ? 1 : 0);
        EXPECT_TRUE(StripShowsOnlyItsText(field)) << "no leftover letters, no caret";
    }
}

TEST_F(TextFieldTest, KeysWithShiftCtrlAndAltDoWhatTheirPcCodesDo)
{
    using host::Key;
    using Script = void (*)(host::ScriptedHost&);
    static constexpr host::Modifiers SHIFT{.shift = true};
    static constexpr host::Modifiers CTRL{.ctrl = true};
    static constexpr host::Modifiers ALT{.alt = true};
    struct Case {
        const char* what;
        Script script;  // Enter follows
        const char* text;
    };
    const Case cases[] = {
        {"Shift+Tab is an extended key and inserts nothing",
         [](host::ScriptedHost& h) { h.text(U"AB").key(Key::Tab, SHIFT).text(U"C"); }, "ABC"},
        {"Ctrl+Left does not move the caret",
         [](host::ScriptedHost& h) { h.text(U"AB").key(Key::Left, CTRL).text(U"C"); }, "ABC"},
        {"Ctrl+Home does not move the caret",
         [](host::ScriptedHost& h) { h.text(U"AB").key(Key::Home, CTRL).text(U"C"); }, "ABC"},
        {"Alt+letter and Alt+digit type nothing",
         [](host::ScriptedHost& h) { h.text(U"AB").key(Key::Q, ALT).key(Key::Digit1, ALT).text(U"C"); }, "ABC"},
        {"Ctrl+letter is inserted as its control code, as Tab is",
         [](host::ScriptedHost& h) { h.text(U"A").key(Key::B, CTRL).text(U"C"); }, "A\002C"},
        {"Ctrl+Enter is inserted and does not end the edit",
         [](host::ScriptedHost& h) { h.text(U"A").key(Key::Enter, CTRL).text(U"B"); }, "A\nB"},
        {"Ctrl+Backspace is inserted and erases nothing",
         [](host::ScriptedHost& h) { h.text(U"AB").key(Key::Backspace, CTRL); }, "AB\x7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPc pc;
        graphicsScreen.InitGraphics();
        TextField field;
        field.Init(FIELD_X, FIELD_Y, 6, 0);
        c.script(pc.host);
        pc.host.key(Key::Enter);
        field.EditUntilExit();

        EXPECT_STREQ(field.Text(), c.text);
        EXPECT_EQ(field.Entered(), 1);
        EXPECT_EQ(beeps(pc.host), 0);
    }
}

TEST_F(TextFieldTest, DrawPutsTheCaretAtTheEndOrOnTheLastCharacterOfAFullField)
{
    struct Case {
        int chars;
        const char* typed;
        int cursor;  // after Draw
        const char* afterBackspace;
        int beeps;
    };
    const Case cases[] = {
        {4, "ABCD", 3, "ABD", 0},  // full: on the D, so Backspace takes the C
        {5, "ABCD", 4, "ABC", 0},
        {4, "", 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedPc pc;
        graphicsScreen.InitGraphics();
        TextField field;
        field.Init(FIELD_X, FIELD_Y, c.chars, 0);
        pc.host.typePcKeys(std::string(c.typed) + "\r");
        field.EditUntilExit();
        field.Draw();
        EXPECT_EQ(field.cursor, c.cursor);
        EXPECT_EQ(field.caretX, FIELD_X + 8 * c.cursor - 1);

        pc.host.at(pc.host.nowMs()).typePcKeys("\b\r");
        field.EditUntilExit();
        EXPECT_STREQ(field.Text(), c.afterBackspace);
        EXPECT_EQ(beeps(pc.host), c.beeps);
    }
}

TEST_F(TextFieldTest, WidthIsMeasuredInTheStyleInForceAtInitAndTheBufferBoundsTheCapacity)
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    TextField field;
    field.Init(FIELD_X, FIELD_Y, 4, 0);
    EXPECT_EQ(field.width, 16 * 4 + 2);
    EXPECT_EQ(textwidth("x"), 8) << "Init leaves the 8 x 8 font at size 1";

    // Measured at size 2, four characters make room for eight at size 1.
    Type("ABCDEFGHI\r");
    field.EditUntilExit();
    EXPECT_STREQ(field.Text(), "ABCDEFGH");
    EXPECT_EQ(beeps(pc_.host), 1);

    // Fifty at size 2 would be a hundred: the buffer holds 80.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    TextField wide;
    wide.Init(0, FIELD_Y, 50, 0);
    Type(std::string(81, 'W') + "\r");
    wide.EditUntilExit();
    EXPECT_EQ(std::strlen(wide.Text()), 80u);
    EXPECT_EQ(beeps(pc_.host), 2);
}

TEST_F(TextFieldTest, ALeftMousePressEndsTheEditWithNoFlagSet)
{
    struct Case {
        const char* what;
        void (*script)(host::ScriptedHost&);
        const char* text;
        int entered;
    };
    const Case cases[] = {
        {"the button held before any key", [](host::ScriptedHost& h) { h.holdButtons(1).wait(100).typePcKeys("A\r"); },
         "", 0},
        {"a left click while typing",
         [](host::ScriptedHost& h) { h.typePcKeys("AB").wait(20).click(400, 300).wait(20).typePcKeys("C\r"); }, "AB",
         0},
        {"a right click does not end it",
         [](host::ScriptedHost& h) { h.typePcKeys("AB").wait(20).click(400, 300, 2).wait(20).typePcKeys("C\r"); },
         "ABC", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPc pc;
        graphicsScreen.InitGraphics();
        SettleBlinkTimer();  // the caret stays in its shown phase throughout
        TextField field;
        field.Init(FIELD_X, FIELD_Y, 10, 0);
        // A first edit that ends on Up, so that the flag is there to clear.
        pc.host.typePcKeys("\0H"sv);
        field.EditUntilExit();
        ASSERT_EQ(field.UpPressed(), 1);

        c.script(pc.host.at(pc.host.nowMs()));
        field.EditUntilExit();
        EXPECT_STREQ(field.Text(), c.text);
        EXPECT_EQ(field.Entered(), c.entered);
        EXPECT_EQ(field.UpPressed(), 0);
        EXPECT_EQ(field.DownPressed(), 0);
        EXPECT_EQ(field.escaped, 0);
        EXPECT_EQ(field.caretOn, 1);
        EXPECT_EQ(columnsIn(FIELD_Y - 6, FIELD_X - 2, FIELD_X + 82, BLACK), "") << "the caret is erased on leaving";
    }
}

// ---------------------------------------------------------------------------
// The caret

TEST_F(TextFieldTest, TheCaretIsAThirteenPixelLineLeftOfTheCharacterAtTheCursor)
{
    struct Case {
        std::string_view keys;
        int index;
    };
    const Case cases[] = {
        {"AB"sv, 2},        {"AB\0K"sv, 1},        {"AB\0G"sv, 0},  // index 0: x - 1, inside the strip
        {"ABC\0G\0M"sv, 1}, {"ABC\0K\0K\0S"sv, 1},                  // Delete leaves the caret in place
        {"ABC\0K\b"sv, 1},  {"ABCD\0G\0O"sv, 4},   {"ABC\b"sv, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "keys of length " << c.keys.size() << ", caret at " << c.index);
        SettleBlinkTimer();
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, 639, 479);
        TextField field;
        field.Init(FIELD_X, FIELD_Y, 10, 0);
        Type(c.keys);
        StepThroughScript(field);  // the first KeyStep draws the field
        ASSERT_EQ(field.drawn, 1);
        ASSERT_EQ(field.caretOn, 1) << "the caret blinked off during the keys";

        const int column = FIELD_X + 8 * c.index - 1;
        EXPECT_EQ(field.caretX, column);
        for (int row = FIELD_Y - 6; row <= FIELD_Y + 6; ++row) {
            EXPECT_EQ(getpixel(column, row), BLACK) << "row " << row;
        }
        EXPECT_EQ(getpixel(column, FIELD_Y - 7), LIGHTGRAY);
        EXPECT_EQ(getpixel(column, FIELD_Y + 7), LIGHTGRAY);
        // The rows above and below the letters: the caret alone, no leftovers.
        const std::string only = std::to_string(column) + " ";
        EXPECT_EQ(columnsIn(FIELD_Y - 6, FIELD_X - 2, FIELD_X + 82, BLACK), only);
        EXPECT_EQ(columnsIn(FIELD_Y + 6, FIELD_X - 2, FIELD_X + 82, BLACK), only);
    }
}

TEST_F(TextFieldTest, TheCaretBlinksEveryFiveTicksAndIsErasedOnLeaving)
{
    TextField field;
    field.Init(FIELD_X, FIELD_Y, 10, 0);
    const std::uint32_t settled = SettleBlinkTimer();
    Type("AB");
    StepThroughScript(field);
    const int column = FIELD_X + 15;
    ASSERT_EQ(getpixel(column, FIELD_Y), BLACK);
    ASSERT_EQ(field.caretOn, 1);

    // Watch the caret's pixel for six periods; note the tick of each change.
    std::vector<std::uint32_t> changes;
    int shown = getpixel(column, FIELD_Y);
    while (BiosTicks() - settled < 32) {
        field.KeyStep();
        const int now = getpixel(column, FIELD_Y);
        if (now != shown) {
            changes.push_back(BiosTicks());
            EXPECT_EQ(now, shown == BLACK ? LIGHTGRAY : BLACK);
            EXPECT_EQ(field.caretOn, now == BLACK ? 1 : 0);
            EXPECT_EQ(getpixel(column, FIELD_Y - 6), now);
            EXPECT_EQ(getpixel(column, FIELD_Y + 6), now);
            shown = now;
        }
    }
    ASSERT_EQ(changes.size(), 6u);
    std::uint32_t previous = settled;
    for (const std::uint32_t tick : changes) {
        EXPECT_EQ(tick - previous, 5u);
        previous = tick;
    }

    // Leaving in the shown phase erases the caret and keeps the phase.
    SettleBlinkTimer();
    if (field.caretOn == 0) {
        field.DrawCaret();
        field.caretOn = 1;
    }
    ASSERT_EQ(getpixel(column, FIELD_Y), BLACK);
    Type("\r");
    field.EditUntilExit();
    EXPECT_EQ(field.caretOn, 1);
    for (int row = FIELD_Y - 6; row <= FIELD_Y + 6; ++row) {
        EXPECT_EQ(getpixel(column, row), LIGHTGRAY) << "row " << row;
    }
    EXPECT_STREQ(field.Text(), "AB");
}

TEST_F(TextFieldTest, EachMachineHasABlinkTimerOfItsOwn)
{
    // A field on one machine blinks, leaving that machine's timer a few ticks
    // into its clock.
    {
        ScriptedPc first;
        graphicsScreen.InitGraphics();
        TextField field;
        field.Init(FIELD_X, FIELD_Y, 4, 0);
        const std::uint32_t start = BiosTicks();
        while (BiosTicks() - start < 7) {
            field.BlinkCaret();
        }
    }

    // A field on a fresh machine, whose clock starts again at 0, keeps its
    // caret for a whole period before the first blink.
    ScriptedPc second;
    graphicsScreen.InitGraphics();
    TextField field;
    field.Init(FIELD_X, FIELD_Y, 4, 0);
    const std::uint32_t start = BiosTicks();
    while (BiosTicks() - start < 5) {
        field.BlinkCaret();
        ASSERT_EQ(field.caretOn, 1) << "blinked at tick " << BiosTicks() - start << " of the fresh machine";
    }
    while (BiosTicks() - start < 7) {
        field.BlinkCaret();
    }
    EXPECT_EQ(field.caretOn, 0) << "the fresh machine's caret blinks after five ticks";
}

TEST_F(TextFieldTest, TheCaretIsDrawnOnTheWholeScreenAndTheViewportComesBack)
{
    TextField field;
    field.Init(FIELD_X, FIELD_Y, 10, 0);
    field.Draw();
    setviewport(300, 200, 400, 300, 1);
    field.DrawCaret();
    viewporttype viewport{};
    getviewsettings(&viewport);
    EXPECT_EQ(viewport.left, 300);
    EXPECT_EQ(viewport.bottom, 300);
    EXPECT_EQ(viewport.clip, 1);
    setviewport(0, 0, 639, 479, 1);
    for (int row = FIELD_Y - 6; row <= FIELD_Y + 6; ++row) {
        EXPECT_EQ(getpixel(FIELD_X - 1, row), BLACK) << "row " << row;
    }

    // Erasing leaves copy mode and the text colour in force.
    setwritemode(XOR_PUT);
    field.EraseCaret();
    EXPECT_EQ(getpixel(FIELD_X - 1, FIELD_Y), LIGHTGRAY);
    EXPECT_EQ(getcolor(), BLACK);
    setcolor(WHITE);
    line(0, 0, 0, 0);
    EXPECT_EQ(getpixel(0, 0), WHITE) << "a white pixel over blue in XOR mode would not be white";
}

// ---------------------------------------------------------------------------
// The picture and the mouse test

TEST_F(TextFieldTest, DrawPaintsASunkenPanelTheStripAndTheText)
{
    struct Case {
        int textColor;
        int backColor;
    };
    const Case cases[] = {{BLACK, LIGHTGRAY}, {RED, YELLOW}};  // the program's colours; others show the strip
    const char* text = "NY-42";
    constexpr int chars = 6;
    constexpr int width = 8 * chars + 2;

    // The text's ink, drawn by the library alone.
    setfillstyle(SOLID_FILL, BLACK);
    bar(0, 0, 639, 479);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(WHITE);
    outtextxy(FIELD_X, FIELD_Y, text);
    const Picture ink = screen();
    ASSERT_GT(ink.count(WHITE), 20);

    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << c.textColor << " on " << c.backColor);
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, 639, 479);
        settextjustify(CENTER_TEXT, TOP_TEXT);
        TextField field;
        field.Init(FIELD_X, FIELD_Y, chars, 0);
        std::strcpy(field.Text(), text);
        field.textColor = static_cast<std::int16_t>(c.textColor);
        field.backColor = static_cast<std::int16_t>(c.backColor);
        field.Draw();
        EXPECT_EQ(field.drawn, 1);

        Picture expected(640, 480, BLUE);
        // The panel: x - 4 to x + width + 4, y - 9 to y + 9; dark grey along the
        // top and left, white along the bottom and right (white at the two
        // corners where they meet), light grey inside.
        const int left = FIELD_X - 4, right = FIELD_X + width + 4, top = FIELD_Y - 9, bottom = FIELD_Y + 9;
        expected.fillBox(left, top, right, bottom, LIGHTGRAY);
        expected.fillBox(left, top, right, top, DARKGRAY);
        expected.fillBox(left, top, left, bottom, DARKGRAY);
        expected.fillBox(left, bottom, right, bottom, WHITE);
        expected.fillBox(right, top, right, bottom, WHITE);
        // The strip, then the text.
        expected.fillBox(FIELD_X - 2, FIELD_Y - 7, FIELD_X + width + 2, FIELD_Y + 6,
                         static_cast<std::uint8_t>(c.backColor));
        for (std::size_t i = 0; i < ink.pixels.size(); ++i) {
            if (ink.pixels[i] == WHITE) {
                expected.pixels[i] = static_cast<std::uint8_t>(c.textColor);
            }
        }
        EXPECT_TRUE(gfxtest::samePicture(screen(), expected));
    }
}

TEST_F(TextFieldTest, MouseOverHasStrictBounds)
{
    TextField field;
    field.Init(FIELD_X, FIELD_Y, 4, 0);  // width 34: 96 < x < 138, 41 < y < 60
    struct Case {
        int x, y;
        int over;
    };
    const Case cases[] = {
        {97, 50, 1}, {96, 50, 0}, {137, 50, 1}, {138, 50, 0}, {120, 42, 1}, {120, 41, 0}, {120, 59, 1}, {120, 60, 0},
    };
    for (const Case& c : cases) {
        pc_.host.at(pc_.host.nowMs()).movePointerTo(c.x, c.y);
        EXPECT_EQ(field.MouseOver(), c.over) << "at " << c.x << ", " << c.y;
    }
}

}  // namespace

namespace {

TEST_F(TextFieldTest, ClosingTheWindowEndsTheEditAsEscDoes)
{
    TextField field;
    field.Init(100, 100, 8, 1);
    field.Draw();
    pc_.host.at(pc_.host.nowMs()).typePcKeys("AB").wait(100).closeWindow();
    field.EditUntilExit();
    EXPECT_TRUE(pc::quitRequested());
    EXPECT_STREQ(field.Text(), "AB");
    EXPECT_EQ(field.Entered() + field.UpPressed() + field.DownPressed(), 0);
    EXPECT_EQ(field.escaped, 1);
}

}  // namespace
