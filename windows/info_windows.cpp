#include "windows/info_windows.h"

#include <span>

#include "platform/graphics/graphics.h"
#include "platform/pc/pc.h"
#include "toolkit/mouse.h"
#include "toolkit/popup_window.h"
#include "windows/message_window_layout.h"

namespace {

using Layout = MessageWindowLayout;

// Passed as it is: the screen keeps its low four bits and shows white.
constexpr int CREDIT_COLOR = 63;

struct InfoLine {
    const char* text;
    int color;
};

// One line of text a line, as the user reads them.
// clang-format off
constexpr InfoLine ABOUT_LINES[] = {
    {"Tagsmith 2.1", YELLOW},
    {"Licence Plate Designer", YELLOW},
    {"", YELLOW},
    {"Design, print and save", CREDIT_COLOR},
    {"personalised US plates.", CREDIT_COLOR},
    {"", CREDIT_COLOR},
    {"Tagsmith developers", CREDIT_COLOR},
    {"MIT Licence", CREDIT_COLOR},
};

constexpr InfoLine CD_ROM_LINES[] = {
    {"It Looks As If You", GREEN},
    {"Are Running Tagsmith", GREEN},
    {"From A CD-ROM Drive.", GREEN},
    {"Because You Cannot Write To", GREEN},
    {"A CD-ROM Drive, The", GREEN},
    {"Configuration File Containing", GREEN},
    {"Printer & Color Settings", GREEN},
    {"Will Not Be Saved.", GREEN},
};

constexpr InfoLine INVALID_STATE_LINES[] = {
    {"", YELLOW},
    {"You Have Selected", YELLOW},
    {"", YELLOW},
    {"An Invalid State!", YELLOW},
    {"", YELLOW},
    {"", YELLOW},
    {"Please Try Again ...", RED},
};
// clang-format on

// Init and Open the shared window in the text style the caller has in force.
void OpenInfoWindow(const char* title)
{
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    popupWindow.Init(Layout::LEFT, Layout::TOP, Layout::WIDTH, Layout::HEIGHT, Layout::SPARE_COLOR, Layout::BODY_COLOR,
                     Layout::TITLE_TEXT_COLOR, Layout::TITLE_BAR_COLOR, title);
    popupWindow.Open();
}

// Each line in black at its place, then in its colour one pixel up and left:
// the black copy is the shadow.
void DrawLinesWaitAndClose(std::span<const InfoLine> lines)
{
    const int x = Layout::CENTRE_X;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = Layout::LineCentreY(static_cast<int>(i));
        setcolor(BLACK);
        outtextxy(x, y, lines[i].text);
        setcolor(lines[i].color);
        outtextxy(x - 1, y - 1, lines[i].text);
    }
    WaitKeyOrClick();
    popupWindow.Close();
}

}  // namespace

void WaitKeyOrClick()
{
    // A closed window dismisses it too, so the program can wind down.
    while (mouse.LeftPressed() == 0 && !pc::quitRequested()) {
        if (pc::keyWaiting()) {
            if (pc::readKey() == 0) {
                pc::readKey();
            }
            return;
        }
    }
}

void ShowAboutBox()
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    OpenInfoWindow("Tagsmith 2.1 ");
    DrawLinesWaitAndClose(ABOUT_LINES);
}

void ShowCdRomNotes()
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    OpenInfoWindow("CD-ROM Notes  ");
    DrawLinesWaitAndClose(CD_ROM_LINES);
}

void ShowInvalidState()
{
    // The title goes out in the caller's text style; only the lines are
    // triplex.
    OpenInfoWindow("Invalid Information");
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    DrawLinesWaitAndClose(INVALID_STATE_LINES);
}
