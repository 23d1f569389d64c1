#include "shell/title_screen.h"

#include <cstdio>
#include <cstring>

#include "platform/base/replacement_file.h"
#include "platform/graphics/graphics.h"
#include "platform/pc/pc.h"
#include "plate/screen_plate.h"
#include "pressroom/press_choices.h"
#include "windows/info_windows.h"
#include "shell/main_screen.h"
#include "settings/printer_config.h"
#include "toolkit/mouse.h"
#include "toolkit/panel.h"
#include "toolkit/screen.h"

namespace {

constexpr int MAX_CAPTION_CHARS = 99;
// A save takes milliseconds: a temporary file this old belongs to no run
// still writing it.
constexpr int ABANDONED_SAVE_SECONDS = 60;

// Reads one key; an extended key (0 and its scan code) is read whole.
void WaitForKey()
{
    if (pc::readKey() == 0) {
        pc::readKey();
    }
}

}  // namespace

std::uint8_t SaveVideoMode()
{
    return pc::getVideoMode();
}

void RestoreVideoMode(std::uint8_t mode)
{
    pc::setVideoMode(mode);
}

bool IsCdRomDrive(int drive)
{
    return pc::isCdRomDrive(drive);
}

void DrawShadowCaption(int y, const char* text, int colours, int offset, int font, int size)
{
    char caption[MAX_CAPTION_CHARS + 1];
    std::strncpy(caption, text, MAX_CAPTION_CHARS);
    caption[MAX_CAPTION_CHARS] = '\0';
    settextstyle(font, HORIZ_DIR, size);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    setcolor(colours >> 4);
    outtextxy(screenMaxX / 2, y, caption);
    setcolor(colours & 0x0F);
    outtextxy(screenMaxX / 2 - offset, y - offset, caption);
}

void RunTitleScreen()
{
    const std::uint8_t savedMode = SaveVideoMode();
    graphicsScreen.InitGraphics();
    screenMaxX = static_cast<std::int16_t>(getmaxx());
    screenMaxY = static_cast<std::int16_t>(getmaxy());

    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, screenMaxX, screenMaxY);
    BevelPanel titlePanel;
    titlePanel.Init(150, 70, 330, 30, 1, 0);
    titlePanel.Draw();
    DrawShadowCaption(73, "Press Any Key To Press On!", 0x0E, 1, TRIPLEX_FONT, 2);

    // No state (or a state index the table does not have) shows Missouri.
    if (printerConfig.ValidStateIndex() < 0) {
        printerConfig.stateIndex = DEFAULT_STATE_INDEX;
    }
    const char* state = StateTable[static_cast<std::size_t>(printerConfig.stateIndex)].abbreviation;
    DrawPlate(state, "", "93", "SEP", "", "");
    WaitForKey();
    // The sample sticker goes; the plate stays under the main screen.
    DrawPlate(state, "", "", "", "", "");

    RunMainScreen();

    if (IsCdRomDrive(pc::currentDrive())) {
        ShowCdRomNotes();
    }
    closegraph();
    RestoreVideoMode(savedMode);
}

void ReadSettingsAtStart()
{
    // A save that a killed run left half done is cleared away; the settings
    // file itself is always whole, the old record or the new.
    (void)ReplacementFile::removeStale(PRINTER_CONFIG_FILE, ABANDONED_SAVE_SECONDS);
    printerConfig.stateIndex = DEFAULT_STATE_INDEX;
    // Without a settings file the built-in defaults stay: a first run.
    (void)LoadPrinterConfig(printerConfig);
    // A saved setup prints at once, so its print colours are worked out now.
    if (printerConfig.setupDone != 0) {
        RestorePrintPalette();
    }
}

void RunInWindow(host::Host& window)
{
    pc::Machine machine(window);
    pc::ScopedMachine useMachine(machine);
    mouse.Reset();
    RunTitleScreen();
    if (printerConfig.setupDone != 0) {
        // A save that fails is told on stderr, and the file keeps the
        // settings saved before; on a CD-ROM drive the user has been told so.
        (void)StorePrinterConfig(stderr);
    }
}
