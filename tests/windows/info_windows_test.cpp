// The information windows: their lines, colours and text styles, and how the
// user dismisses them.
#include "windows/info_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/pc/pc.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/graphics_test.h"
#include "toolkit/popup_window.h"
#include "toolkit/screen.h"

namespace {

using namespace std::string_view_literals;
using gfxtest::Picture;

// The window's body inside its frame, below the title bar.
constexpr int BODY_LEFT = 174;
constexpr int BODY_RIGHT = 466;
constexpr int BODY_TOP = 120;
constexpr int BODY_BOTTOM = 296;

Picture currentScreen()
{
    return gfxtest::screenPicture();
}

// The rows of the body holding at least one pixel of the colour.
std::vector<int> rowsWith(const Picture& picture, std::uint8_t colour)
{
    std::vector<int> rows;
    for (int y = BODY_TOP; y <= BODY_BOTTOM; ++y) {
        for (int x = BODY_LEFT; x <= BODY_RIGHT; ++x) {
            if (picture.at(x, y) == colour) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

class InfoWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        graphicsScreen.InitGraphics();
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, 639, 479);
        pc_.host.setKeepAllFrames(true);
        pc_.host.wait(100).typePcKeys(" ");
    }

    // The last picture presented while the window was up: its title bar's
    // right end is red, which the blue screen under it never is.
    Picture windowPicture() const
    {
        Picture picture(640, 480);
        for (const auto& frame : pc_.host.allFrames()) {
            if (frame.size() == picture.pixels.size() && frame[119 * 640 + 466] == RED) {
                std::copy(frame.begin(), frame.end(), picture.pixels.begin());
            }
        }
        return picture;
    }

    ScriptedPc pc_;
};

TEST_F(InfoWindowsTest, InvalidStateLinesStandAtTheirRowsWithEmptyLinesLeftBlank)
{
    ShowInvalidState();
    const Picture shown = windowPicture();
    ASSERT_EQ(shown.at(466, 119), RED) << "no window was presented";

    // The same lines drawn by the library alone at the rows they must take,
    // each a black shadow with its colour one pixel up and left.
    struct Line {
        const char* text;
        int row;
        int colour;
    } lines[] = {
        {"You Have Selected", 145, YELLOW},
        {"An Invalid State!", 175, YELLOW},
        {"Please Try Again ...", 220, RED},
    };
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(BODY_LEFT, BODY_TOP, BODY_RIGHT, BODY_BOTTOM);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    for (const Line& line : lines) {
        setcolor(BLACK);
        outtextxy(320, line.row, line.text);
        setcolor(line.colour);
        outtextxy(319, line.row - 1, line.text);
    }
    const Picture reference = currentScreen();

    int differences = 0;
    for (int y = BODY_TOP; y <= BODY_BOTTOM; ++y) {
        for (int x = BODY_LEFT; x <= BODY_RIGHT; ++x) {
            if (shown.at(x, y) != reference.at(x, y) && ++differences <= 5) {
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << int{shown.at(x, y)} << ", expected "
                              << int{reference.at(x, y)};
            }
        }
    }
    EXPECT_EQ(differences, 0);

    // Plainly: yellow only above the red line, red only around row 220.
    const auto yellowRows = rowsWith(shown, YELLOW);
    const auto redRows = rowsWith(shown, RED);
    ASSERT_FALSE(yellowRows.empty());
    ASSERT_FALSE(redRows.empty());
    EXPECT_LT(yellowRows.back(), redRows.front());
    EXPECT_LE(redRows.front(), 219);
    EXPECT_GE(redRows.back(), 219);
}

TEST_F(InfoWindowsTest, AboutBoxCreditsAreYellowThenWhite)
{
    ShowAboutBox();
    const Picture shown = windowPicture();
    ASSERT_EQ(shown.at(466, 119), RED) << "no window was presented";

    // Lines 1 to 3 have their centres at rows 129, 144 and 159 (the coloured
    // copy), so 8 x 8 text reaches from 125 to 162; later lines start at 170.
    const auto yellowRows = rowsWith(shown, YELLOW);
    const auto whiteRows = rowsWith(shown, WHITE);
    ASSERT_FALSE(yellowRows.empty());
    ASSERT_FALSE(whiteRows.empty()) << "colour 63 shows as white";
    EXPECT_GE(yellowRows.front(), 125);
    EXPECT_LE(yellowRows.back(), 162);
    EXPECT_GE(whiteRows.front(), 170);
    EXPECT_LE(whiteRows.back(), 129 + 7 * 15 + 4) << "at most eight lines";
    EXPECT_FALSE(rowsWith(shown, BLACK).empty()) << "the shadows";
}

TEST_F(InfoWindowsTest, CdRomNotesAreEightGreenLines)
{
    ShowCdRomNotes();
    const Picture shown = windowPicture();
    ASSERT_EQ(shown.at(466, 119), RED) << "no window was presented";

    for (int y = BODY_TOP; y <= BODY_BOTTOM; ++y) {
        for (int x = BODY_LEFT; x <= BODY_RIGHT; ++x) {
            const int colour = shown.at(x, y);
            ASSERT_TRUE(colour == LIGHTGRAY || colour == BLACK || colour == GREEN)
                << "colour " << colour << " at (" << x << ", " << y << ")";
        }
    }
    const auto greenRows = rowsWith(shown, GREEN);
    for (int line = 0; line < 8; ++line) {
        const int centre = 129 + 15 * line;
        EXPECT_TRUE(std::any_of(greenRows.begin(), greenRows.end(),
                                [centre](int row) { return row >= centre - 4 && row <= centre + 3; }))
            << "line " << line + 1;
    }
    EXPECT_LE(greenRows.back(), 129 + 7 * 15 + 3);
}

// The title goes out in the text style in force at Open: the about box and the
// CD-ROM notes select the 8 x 8 font first; the invalid-state window draws its
// title in the caller's style and selects triplex only for its lines.
TEST_F(InfoWindowsTest, TitlesUseTheStyleInForceAtOpen)
{
    struct Case {
        const char* name;
        void (*show)();
        int fontBefore;
        int fontAfter, sizeAfter;
        // The title's box is centred on column 327; its trailing blanks
        // (8 pixels each) move the ink left by half their width.
        double inkCentre;
    } cases[] = {
        {"about", &ShowAboutBox, TRIPLEX_FONT, DEFAULT_FONT, 1, 327 - 4},
        {"CD-ROM notes", &ShowCdRomNotes, TRIPLEX_FONT, DEFAULT_FONT, 1, 327 - 8},
        {"invalid state", &ShowInvalidState, DEFAULT_FONT, TRIPLEX_FONT, 3, 327},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPc pc;
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        graphicsScreen.InitGraphics();
        settextstyle(c.fontBefore, HORIZ_DIR, c.fontBefore == DEFAULT_FONT ? 1 : 4);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        pc.host.setKeepAllFrames(true);
        pc.host.wait(100).typePcKeys(" ");
        c.show();

        Picture shown(640, 480);
        for (const auto& frame : pc.host.allFrames()) {
            if (frame[119 * 640 + 466] == RED) {
                std::copy(frame.begin(), frame.end(), shown.pixels.begin());
            }
        }
        // 8 x 8 title ink, centred on row 113, lies in rows 109 to 116.
        int left = 640, right = -1, top = 480, bottom = -1;
        for (int y = 104; y <= 119; ++y) {
            for (int x = 190; x <= 466; ++x) {
                if (shown.at(x, y) == YELLOW) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_GE(right, 0) << "no title";
        EXPECT_GE(top, 109);
        EXPECT_LE(bottom, 116);
        EXPECT_NEAR((left + right) / 2.0, c.inkCentre, 1.5);

        textsettingstype text{};
        gettextsettings(&text);
        EXPECT_EQ(text.font, c.fontAfter);
        EXPECT_EQ(text.charsize, c.sizeAfter);
        EXPECT_EQ(text.horiz, CENTER_TEXT);
        EXPECT_EQ(text.vert, CENTER_TEXT);
    }
}

// Any key (an extended one read whole) or a press of the left button ends each
// window, not before, and the screen under it comes back.
TEST(InfoWindowsDismissTest, AKeyOrALeftPressEndsEachWindowAndRestoresTheScreen)
{
    struct Way {
        const char* name;
        std::function<void(host::ScriptedHost&)> script;
        std::uint64_t endsAtMs;
    } ways[] = {
        {"a key", [](host::ScriptedHost& h) { h.at(200).typePcKeys("x"); }, 200},
        {"an extended key", [](host::ScriptedHost& h) { h.at(200).typePcKeys("\0;"sv); }, 200},
        {"a left click", [](host::ScriptedHost& h) { h.at(200).click(300, 200); }, 200},
        {"a right click is not enough",
         [](host::ScriptedHost& h) { h.at(100).click(300, 200, 2).at(300).typePcKeys("\r"); }, 300},
    };
    struct Window {
        const char* name;
        void (*show)();
    } windows[] = {{"about", &ShowAboutBox}, {"CD-ROM notes", &ShowCdRomNotes}, {"invalid state", &ShowInvalidState}};

    for (const Window& window : windows) {
        for (const Way& way : ways) {
            SCOPED_TRACE(::testing::Message() << window.name << ", " << way.name);
            ScriptedPc pc;
            ASSERT_GE(registerbgifont(&triplex_font), 0);
            graphicsScreen.InitGraphics();
            gfxtest::paintBusyPicture();
            const Picture before = currentScreen();
            way.script(pc.host);

            window.show();
            EXPECT_GE(pc.host.nowMs(), way.endsAtMs) << "ended before the user did anything";
            EXPECT_LT(pc.host.nowMs(), way.endsAtMs + 100);
            EXPECT_FALSE(pc::keyWaiting()) << "part of the key was left behind";
            EXPECT_TRUE(gfxtest::samePicture(currentScreen(), before));
            EXPECT_EQ(popupWindow.saved, nullptr);
        }
    }
}

}  // namespace

TEST(InfoWindowsCloseTest, ClosingTheWindowDismissesAnInformationWindow)
{
    ScriptedPc pc;
    graphicsScreen.InitGraphics();
    pc.host.wait(200).closeWindow();
    ShowAboutBox();
    EXPECT_TRUE(pc::quitRequested());
    EXPECT_TRUE(pc.host.scriptDone());
}
