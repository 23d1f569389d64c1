// Screen services: graphics initialisation, formatted text, the error beep,
// the keyboard flush and the text field's string edits.
#include <cstring>
#include <string>
#include <string_view>

#include "tests/support/scripted_pc.h"
#include "tests/support/graphics_test.h"
#include "tests/support/fake_mouse_driver.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace {

using gfxtest::Picture;

// ---------------------------------------------------------------------------
// Graphics initialisation

class InitGraphicsTest : public gfxtest::GraphicsTest {
protected:
    mousetest::FakeMouseDriverScope mouseScope;
};

TEST_F(InitGraphicsTest, OpensTheVgaScreenWithDefaultSettingsAndResetsTheMouse)
{
    // InitGraphics answers 1 when it succeeds; the 640 x 480 mode makes 639 and 479 the largest
    // coordinates.
    EXPECT_EQ(graphicsScreen.InitGraphics(), 1);
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    EXPECT_EQ(mousetest::fakeDriver().calls[Mouse::RESET_DRIVER], 1);

    // A second entry, as after a print job, starts from the defaults again.
    setviewport(10, 10, 100, 100, 1);
    // Changing the viewport, the colour and the cursor state before the second call lets the
    // checks below show that InitGraphics puts each of them back.
    setcolor(RED);
    mouse.Enable();
    EXPECT_EQ(graphicsScreen.InitGraphics(), 1);
    viewporttype viewport{};
    getviewsettings(&viewport);
    EXPECT_EQ(viewport.left, 0);
    EXPECT_EQ(viewport.right, 639);
    EXPECT_EQ(getcolor(), WHITE);
    // Each entry resets the driver once, so two entries make two resets.
    EXPECT_EQ(mousetest::fakeDriver().calls[Mouse::RESET_DRIVER], 2);
}

TEST_F(InitGraphicsTest, TwoEntriesLeaveTheCursorHiddenUntilEnable)
{
    graphicsScreen.InitGraphics();
    graphicsScreen.InitGraphics();
    // After two entries, Show alone does not reach the driver; only Enable brings the first show
    // call.
    mouse.Show();
    EXPECT_EQ(mousetest::fakeDriver().calls[Mouse::SHOW_CURSOR], 0);
    mouse.Enable();
    EXPECT_EQ(mousetest::fakeDriver().calls[Mouse::SHOW_CURSOR], 1);
}

// ---------------------------------------------------------------------------
// PrintAt

class PrintAtTest : public gfxtest::ScreenTest {};

TEST_F(PrintAtTest, PlacesALabelByTheCurrentJustification)
{
    // Six full blocks (code page 437, 0xDB) fill the box that "State:" takes.
    auto drawnAtTheLabelPlace = [this](const char* label) {
        return gfxtest::boundingBox(drawnBy([label] {
            settextjustify(LEFT_TEXT, CENTER_TEXT);
            PrintAt(170, 21, label);
        }));
    };
    const gfxtest::Box textBox = drawnAtTheLabelPlace("\xDB\xDB\xDB\xDB\xDB\xDB");
    EXPECT_EQ(textBox.left, 170);
    // Six characters of the 8 x 8 font take 48 columns from x 170 and 8 rows.
    EXPECT_EQ(textBox.width(), 48);
    EXPECT_EQ(textBox.height(), 8);
    // Centred vertically on y 21, the text covers rows 17..24, and 17 + 24 + 1 = 42 = 2 * 21.
    EXPECT_EQ(textBox.top + textBox.bottom + 1, 2 * 21) << "centre line at 21: rows 17 to 24";

    const gfxtest::Box label = drawnAtTheLabelPlace("State:");
    ASSERT_FALSE(label.empty());
    // Each glyph lies within its character cell, so the label's pixels must fall inside the box
    // the full blocks filled.
    EXPECT_GE(label.left, textBox.left);
    EXPECT_LE(label.right, textBox.right);
    EXPECT_GE(label.top, textBox.top);
    EXPECT_LE(label.bottom, textBox.bottom);
}

TEST_F(PrintAtTest, FormatsLikePrintf)
{
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer, which lets all the
        // cases sit in one array.
        void (*print)();
        const char* text;
    };
    const Case cases[] = {
        {"plain label", [] { PrintAt(100, 200, "Bot. Frame:"); }, "Bot. Frame:"},
        {"doubled percent", [] { PrintAt(100, 200, "100%% wool"); }, "100% wool"},
        {"string", [] { PrintAt(100, 200, "%s", "Landscape"); }, "Landscape"},
        {"numbers", [] { PrintAt(100, 200, "%d/%02d", 7, 5); }, "7/05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected picture comes from outtextxy given text that is already formatted, so
        // PrintAt must match it pixel for pixel.
        const Picture expected = drawnBy([&] { outtextxy(100, 200, c.text); });
        // Two empty pictures would also compare equal, so the expected one must hold some white.
        ASSERT_GT(expected.count(WHITE), 0);
        EXPECT_TRUE(gfxtest::samePicture(drawnBy(c.print), expected));
    }
}

TEST_F(PrintAtTest, CutsTheOutputAfter143Characters)
{
    // Right-justified at the screen's edge, the visible end of the text shows
    // where it was cut.
    const std::string kept(PRINT_AT_MAX_CHARS, 'A');
    // The text is 143 A's followed by 57 B's, 200 characters in all, and only the A's may reach
    // the screen.
    const std::string text = kept + std::string(57, 'B');
    const Picture expected = drawnBy([&] {
        settextjustify(RIGHT_TEXT, TOP_TEXT);
        // With right justification at x 639, any B that was kept would shift where the text ends,
        // and the pictures would differ.
        outtextxy(639, 0, kept.c_str());
    });
    const Picture actual = drawnBy([&] {
        settextjustify(RIGHT_TEXT, TOP_TEXT);
        PrintAt(639, 0, "%s", text.c_str());
    });
    EXPECT_TRUE(gfxtest::samePicture(actual, expected));
}

// ---------------------------------------------------------------------------
// Sound and keyboard

TEST(PcServicesTest, BeepSoundsTwoTonesOfATenthOfASecondAndStops)
{
    ScriptedPc pc;
    Beep();
    const auto& tones = pc.host.tones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].frequencyHz, 440);
    EXPECT_EQ(tones[1].frequencyHz, 880);
    ASSERT_TRUE(tones[0].endMs.has_value());
    ASSERT_TRUE(tones[1].endMs.has_value()) << "the speaker must be off afterwards";
    // Equal times mean there is no gap between the tones; at 100 ms each, the beep lasts 200 ms.
    EXPECT_EQ(*tones[0].endMs, tones[1].startMs) << "the second tone follows the first at once";
    for (const auto& tone : tones) {
        EXPECT_EQ(*tone.endMs - tone.startMs, 100u) << tone.frequencyHz << " Hz";
    }
}

TEST(PcServicesTest, FlushKeyboardDropsTheKeysTypedAheadButNotLaterOnes)
{
    using namespace std::string_view_literals;
    ScriptedPc pc;
    // The sv suffix keeps the embedded NUL byte, where a plain C string would end. The "z" is
    // scheduled for 500 ms.
    pc.host.typePcKeys("a\0H\r"sv).at(500).typePcKeys("z"sv);
    // The delay lets the first keys be queued before the flush, while the "z" at 500 ms still lies
    // ahead.
    pc::delay(200);  // the first three keys arrive meanwhile
    ASSERT_TRUE(pc::keyWaiting());
    FlushKeyboard();
    EXPECT_FALSE(pc::keyWaiting());
    FlushKeyboard();  // nothing waiting: returns at once
    // readKey gets the "z" that arrives after the flush, so flushing drops only what was already
    // queued.
    EXPECT_EQ(pc::readKey(), 'z');
}

// ---------------------------------------------------------------------------
// String edits

// A buffer with guard bytes after the string, so that a write past the new
// terminator shows.
struct GuardedText {
    explicit GuardedText(const std::string& text)
    {
        // Filling every byte with '#' first means any byte past the copied terminator stays '#'
        // unless the edit writes there.
        std::memset(bytes, '#', sizeof bytes);
        // Copying size() + 1 bytes takes the terminator too, so each case's text must be shorter
        // than 160 bytes.
        std::memcpy(bytes, text.c_str(), text.size() + 1);
    }
    // The 160 bytes hold the longest case, 101 characters grown to 102, plus its terminator.
    char bytes[160];
};

TEST(StringEditTest, RemoveCharTakesOutTheCharacterBeforeThePosition)
{
    struct Case {
        const char* text;
        int position;
        const char* result;
    };
    // Positions count from 1. For "ABC" at 2, the character before position 2 is 'B', which leaves
    // "AC".
    const Case cases[] = {
        {"ABC", 1, "BC"},
        {"ABC", 2, "AC"},
        {"ABC", 3, "AB"},
        {"A", 1, ""},
        // Outside the string: nothing to remove.
        {"ABC", 0, "ABC"},
        {"ABC", 4, "ABC"},
        {"ABC", -1, "ABC"},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " at " << c.position);
        GuardedText text(c.text);
        RemoveChar(text.bytes, c.position);
        EXPECT_STREQ(text.bytes, c.result);
        // Removing a character shortens the string, so the guard just past the old terminator must
        // still be '#'.
        EXPECT_EQ(text.bytes[std::strlen(c.text) + 1], '#') << "wrote past the old terminator";
    }
}

TEST(StringEditTest, InsertCharPutsTheCharacterAtTheIndex)
{
    const std::string longTail(100, 'x');  // longer than the old 81-character limit
    struct Case {
        std::string text;
        int index;
        std::string result;
    };
    const Case cases[] = {
        {"ABC", 0, "ZABC"},
        {"ABC", 3, "ABCZ"},
        {"ABC", 1, "AZBC"},
        {"", 0, "Z"},
        {"A" + longTail, 1, "AZ" + longTail},
        // Outside the string: nothing to insert into.
        {"ABC", 4, "ABC"},
        {"ABC", -1, "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " at " << c.index);
        GuardedText text(c.text);
        // The index counts from 0. For "ABC" at 1, 'Z' goes at index 1 and pushes "BC" right,
        // giving "AZBC".
        InsertChar(text.bytes, c.index, 'Z');
        EXPECT_EQ(std::string(text.bytes), c.result);
        // One terminator, then the untouched guard bytes.
        EXPECT_EQ(text.bytes[c.result.size() + 1], '#');
    }
}

}  // namespace
