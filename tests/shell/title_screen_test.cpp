#include "shell/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/graphics/graphics.h"
#include "tests/support/scripted_pc.h"
#include "platform/base/video.h"
#include "settings/printer_config.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"
#include "tests/support/picture.h"
#include "tests/support/scoped_printer_config.h"
#include "tests/support/scratch_directory.h"
#include "windows/message_window_layout.h"
#include "toolkit/screen.h"

namespace {

using namespace std::string_view_literals;

class TitleScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(registerbgifont(&small_font), 0);
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        pc_.host.setKeepAllFrames(true);
    }

    // The last frame presented while the title screen was up, before the main
    // screen's panel (its corner at (150, 10)) was drawn over it.
    std::vector<std::uint8_t> titleFrame() const
    {
        std::vector<std::uint8_t> found;
        for (const auto& frame : pc_.host.allFrames()) {
            if (frame.size() == 640u * 480u && frame[5 * 640 + 5] == BLUE && frame[10 * 640 + 150] == BLUE) {
                found = frame;
            }
        }
        return found;
    }
    // Ends the main screen that follows the title: a click on its QUIT button.
    void scriptQuit() { pc_.host.wait(300).click(545, 95); }

    ScopedPrinterConfig settings_;
    ScriptedPc pc_;
};

std::uint8_t at(const std::vector<std::uint8_t>& frame, int x, int y)
{
    return frame[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)];
}

TEST_F(TitleScreenTest, ShowsTheRaisedPanelWithItsShadowedCaption)
{
    pc_.host.wait(300).typePcKeys(" ");
    scriptQuit();
    RunTitleScreen();
    const auto frame = titleFrame();
    ASSERT_FALSE(frame.empty()) << "no title screen was presented";

    struct Spot {
        int x, y;
        int colour;
        const char* what;
    } spots[] = {
        {150, 70, WHITE, "outer top-left of the bevel"},     {151, 71, WHITE, "inner top-left"},
        {480, 100, DARKGRAY, "outer bottom-right"},          {479, 99, DARKGRAY, "inner bottom-right"},
        {480, 70, DARKGRAY, "top-right: the dark line wins"}, {150, 100, DARKGRAY, "bottom-left: dark wins"},
        {155, 95, LIGHTGRAY, "the face"},                    {149, 85, BLUE, "left of the panel"},
        {481, 85, BLUE, "right of the panel"},               {320, 101, BLUE, "below the panel"},
        {0, 0, BLUE, "the screen's corner"},                 {639, 479, BLUE, "the opposite corner"},
    };
    for (const Spot& spot : spots) {
        EXPECT_EQ(at(frame, spot.x, spot.y), spot.colour) << spot.what << " (" << spot.x << ", " << spot.y << ")";
    }

    // The caption: yellow text over a black shadow, inside the panel's face and
    // centred on the screen's middle column.
    int yellow = 0, black = 0, yellowLeft = 0, yellowRight = 0;
    int minX = 640, maxX = -1;
    for (int y = 0; y < 120; ++y) {  // the plate below has yellow texts of its own
        for (int x = 0; x < 640; ++x) {
            const auto colour = at(frame, x, y);
            if (colour == YELLOW || colour == BLACK) {
                EXPECT_TRUE(x > 151 && x < 479 && y > 71 && y < 99) << "caption pixel outside the face at " << x << ", " << y;
            }
            if (colour == YELLOW) {
                ++yellow;
                (x < 319 ? yellowLeft : yellowRight) += 1;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            } else if (colour == BLACK) {
                ++black;
            }
        }
    }
    EXPECT_GT(yellow, 200);
    EXPECT_GT(black, 50) << "the shadow";
    EXPECT_NEAR((minX + maxX) / 2.0, 318.5, 4.0) << "the caption is centred";
    EXPECT_GT(yellowLeft, yellow / 3);
    EXPECT_GT(yellowRight, yellow / 3);
}

int countColour(const std::vector<std::uint8_t>& frame, int colour, int left, int top, int right, int bottom)
{
    return gfxtest::countOf(gfxtest::pictureOf(frame), colour, {left, top, right, bottom});
}

TEST_F(TitleScreenTest, ShowsMissourisPlateWithTheSampleSticker)
{
    pc_.host.wait(300).typePcKeys(" ");
    scriptQuit();
    RunTitleScreen();
    const auto frame = titleFrame();
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(at(frame, 300, 380), RED) << "Missouri's red plate body";
    EXPECT_EQ(printerConfig.stateIndex, 25);
    EXPECT_GT(countColour(frame, YELLOW, 45, 185, 130, 203), 20) << "SEP at the top left";
    EXPECT_GT(countColour(frame, YELLOW, 530, 185, 594, 203), 20) << "93 at the top right";
    EXPECT_GT(countColour(frame, YELLOW, 200, 185, 440, 203), 40) << "MISSOURI at the top";
    EXPECT_EQ(countColour(frame, YELLOW, 100, 230, 540, 340), 0) << "no licence";
    EXPECT_EQ(at(frame, 320, 150), BLUE) << "no frame bands";
}

TEST_F(TitleScreenTest, OnACdRomTheNotesShowOverThePlateWithoutItsSticker)
{
    pc_.host.setOnCdRom(true);
    pc_.host.wait(300).typePcKeys(" ");
    scriptQuit();
    pc_.host.wait(300).typePcKeys(" ");
    RunTitleScreen();
    // The last frame with the notes window (its black corner at (170, 100))
    // over the plate; the window is closed again before graphics are left.
    std::vector<std::uint8_t> frame;
    for (const auto& shown : pc_.host.allFrames()) {
        if (shown.size() == 640u * 480u && shown[100 * 640 + 170] == BLACK) {
            frame = shown;
        }
    }
    ASSERT_FALSE(frame.empty());
    EXPECT_GT(countColour(frame, GREEN, 171, 120, 469, 299), 100) << "the notes' green lines";
    EXPECT_EQ(countColour(frame, YELLOW, 45, 185, 130, 203), 0) << "SEP is gone";
    EXPECT_EQ(countColour(frame, YELLOW, 530, 185, 594, 203), 0) << "93 is gone";
    EXPECT_EQ(pc::getVideoMode(), VIDEO_MODE_TEXT);
}

TEST_F(TitleScreenTest, Golden)
{
    pc_.host.wait(300).typePcKeys(" ");
    scriptQuit();
    RunTitleScreen();
    const auto frame = titleFrame();
    ASSERT_EQ(frame.size(), 640u * 480u);
    EXPECT_TRUE(MatchesGolden("title_screen", frame.data(), 640, 480));
}

TEST_F(TitleScreenTest, AnExtendedKeyIsReadWholeAndTheTextModeComesBack)
{
    ASSERT_EQ(pc::getVideoMode(), VIDEO_MODE_TEXT);
    pc_.host.wait(100).typePcKeys("\0;"sv);  // F1
    pc_.host.wait(300).click(60, 95);        // SHOW PLATE on the main screen
    scriptQuit();
    RunTitleScreen();
    EXPECT_FALSE(pc::keyWaiting()) << "the scan code was left behind";
    // A scan code left behind would have reached the State field: the plate
    // would have been refused as an invalid state instead of drawn without one.
    EXPECT_EQ(printerConfig.stateIndex, -1) << "the plate of an empty State field";
    EXPECT_EQ(pc::getVideoMode(), VIDEO_MODE_TEXT);
    pc::keyWaiting();  // one more poll presents the text mode
    EXPECT_FALSE(pc_.host.windowShown());
    EXPECT_EQ(getmaxx(), 0) << "graphics were left";
}

TEST_F(TitleScreenTest, NoStateBecomesMissouriAndClosingTheWindowEndsIt)
{
    printerConfig.stateIndex = -1;
    pc_.host.wait(100).closeWindow();
    RunTitleScreen();
    EXPECT_EQ(printerConfig.stateIndex, 25);
    EXPECT_TRUE(pc::quitRequested());
    EXPECT_EQ(pc::getVideoMode(), VIDEO_MODE_TEXT);
}

// However far the user got, closing the window ends the run the way QUIT
// does: every screen and window winds down, the graphics close and the text
// mode comes back, and nothing is left waiting for input.
// The body of a message window or the printing window, which stand alike.
constexpr int WINDOW_BODY_X = MessageWindowLayout::LEFT + 10;
constexpr int WINDOW_BODY_Y = MessageWindowLayout::TOP + MessageWindowLayout::HEIGHT - 10;

// From the title screen: the press room visited and left, then PRINT.
void printing(host::ScriptedHost& host)
{
    host.typePcKeys(" ").wait(300).click(560, 68).wait(500).typePcKeys("\r").wait(500).click(530, 23);
}

TEST(TitleScreenClose, ClosingTheWindowInAnyScreenEndsTheRunCleanly)
{
    // What shows the screen was reached before the close: a frame with its
    // colour at a point of it.
    struct Sign {
        int x, y, colour;
    };
    struct Case {
        const char* where;
        void (*script)(host::ScriptedHost&);
        Sign sign;
        // Left the press room before the close: its choice must be on the disk.
        bool setupStored = false;
        // Where the page goes, when not to LPT1.PRN.
        const char* portsConfig = nullptr;
    };
    const Case cases[] = {
        {"the title screen", [](host::ScriptedHost&) {}, {5, 5, BLUE}},
        {"the main screen", [](host::ScriptedHost& host) { host.typePcKeys(" ").wait(300); }, {150, 10, DARKGRAY}},
        {"the about box",
         [](host::ScriptedHost& host) { host.typePcKeys(" ").wait(300).click(70, 35).wait(300); },
         {WINDOW_BODY_X, WINDOW_BODY_Y, MessageWindowLayout::BODY_COLOR}},
        {"the window for a state that is none",
         [](host::ScriptedHost& host) { host.typePcKeys(" ").wait(300).typePcKeys("zz").click(60, 95).wait(300); },
         {WINDOW_BODY_X, WINDOW_BODY_Y, MessageWindowLayout::BODY_COLOR}},
        {"the press room",
         [](host::ScriptedHost& host) { host.typePcKeys(" ").wait(300).click(560, 68).wait(500); },
         {5, 5, CYAN},
         true},
        {"the door knob's sweep",
         [](host::ScriptedHost& host) {
             host.typePcKeys(" ").wait(300).click(560, 68).wait(500).movePointerTo(561, 185).holdButtons(1).wait(300);
         },
         {5, 5, CYAN},
         true},
        {"a page being printed",
         [](host::ScriptedHost& host) {
             printing(host);
             host.wait(20);
         },
         {WINDOW_BODY_X, WINDOW_BODY_Y, MessageWindowLayout::BODY_COLOR},
         true},
        {"the window telling that the page was not printed",
         [](host::ScriptedHost& host) {
             printing(host);
             host.wait(3000);
         },
         {WINDOW_BODY_X, WINDOW_BODY_Y, MessageWindowLayout::BODY_COLOR},
         true,
         "LPT1: file no-such-folder/plate.prn\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ScratchDirectory folder("close");  // the press room saves the settings file
        ScopedPrinterConfig settings;
        ScriptedPc pc;
        pc.host.setKeepAllFrames(true);
        ASSERT_GE(registerbgifont(&small_font), 0);
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        if (c.portsConfig != nullptr) {
            writeText("ports.cfg", c.portsConfig);
        }
        pc.host.wait(200);
        c.script(pc.host);
        pc.host.closeWindow();
        RunTitleScreen();
        EXPECT_TRUE(pc::quitRequested());
        EXPECT_TRUE(pc.host.scriptDone()) << "the run ended before the window was closed";
        EXPECT_EQ(pc::getVideoMode(), VIDEO_MODE_TEXT);
        EXPECT_EQ(getmaxx(), 0) << "graphics were left open";
        EXPECT_LT(pc.host.polls(), 100'000u) << "the screens took long to wind down";
        const auto& frames = pc.host.allFrames();
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const auto& frame) {
            return frame.size() == 640u * 480u && frame[static_cast<std::size_t>(c.sign.y * 640 + c.sign.x)] == c.sign.colour;
        })) << "the screen was never reached";
        if (c.setupStored) {
            PrinterConfig stored;
            ASSERT_TRUE(LoadPrinterConfig(stored)) << "the press room's choice was lost";
            EXPECT_EQ(stored.setupDone, 1);
        }
        // Closed while it was being written: the page is given up, and a
        // file of a port keeps what it held (here: nothing).
        EXPECT_FALSE(std::filesystem::exists("LPT1.PRN")) << "the page was printed to the end";
        if (std::string_view(c.where) == "the door knob's sweep") {
            EXPECT_FALSE(pc.host.tones().empty()) << "the sweep never began";
            EXPECT_LT(pc.host.tones().size(), 144u) << "the sweep played on after the close";
        }
    }
}

TEST_F(TitleScreenTest, ShadowCaptionPacksShadowAndTextColours)
{
    graphicsScreen.InitGraphics();
    // A large offset keeps text and shadow apart, so each can be measured.
    DrawShadowCaption(200, "HI", 0x4E, 40, TRIPLEX_FONT, 4);
    const gfxtest::Picture screen = gfxtest::pictureOf(pc_.machine.video().frame(), 640, 480);
    const Box red = gfxtest::boxOf(screen, RED);
    const Box yellow = gfxtest::boxOf(screen, YELLOW);
    ASSERT_FALSE(red.empty()) << "no shadow (colours bits 4 to 7)";
    ASSERT_FALSE(yellow.empty()) << "no text (colours bits 0 to 3)";
    EXPECT_EQ(yellow.left, red.left - 40);
    EXPECT_EQ(yellow.right, red.right - 40);
    EXPECT_EQ(yellow.top, red.top - 40);
    EXPECT_EQ(yellow.bottom, red.bottom - 40);
    EXPECT_NEAR((red.left + red.right) / 2.0, 319, 2.0) << "centred on the screen";
    EXPECT_GE(red.top, 200) << "hangs from row y";
}

}  // namespace
