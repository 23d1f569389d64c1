#include "shell/main_screen.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "plate/screen_plate.h"
#include "plate/state_table.h"
#include "platform/graphics/graphics.h"
#include "platform/pc/pc.h"
#include "pressroom/press_room.h"
#include "print/print_job.h"
#include "print/printer_exchange.h"
#include "windows/info_windows.h"
#include "settings/printer_config.h"
#include "toolkit/mouse.h"
#include "toolkit/panel.h"
#include "toolkit/push_button.h"
#include "toolkit/screen.h"
#include "toolkit/text_field.h"

namespace {

// ---------------------------------------------------------------------------
// Layout

struct FieldLayout {
    const char* label;
    int labelX, labelY;  // left and top of the label
    int fieldX, fieldY;  // left end and vertical centre of the text
};

// In focus order: state, license, year, month, top frame, bottom frame.
constexpr std::array<FieldLayout, 6> FIELDS = {{
    {"State:", 170, 21, 240, 26},
    {"License:", 170, 46, 240, 54},
    {"Year:", 350, 21, 420, 26},
    {"Month:", 350, 46, 420, 54},
    {"Top Frame:", 170, 71, 265, 82},
    {"Bot. Frame:", 170, 100, 265, 110},
}};
static_assert(FIELDS.size() == PLATE_FIELD_RULES.size());
constexpr int FIELD_COUNT = static_cast<int>(FIELDS.size());

// What ends the input step in the fields: a button's action, or SHOW PLATE
// for Enter in the last field.
enum class MainAction {
    None,  // nothing chosen: the input step goes on
    ShowPlate,
    Print,
    PrinterSetup,
    About,  // shown at once; the input step goes on with the focus where it was
    Quit,   // QUIT, or the window closed
};

// Buttons in the order they are set up and drawn.
enum ButtonIndex { PRINT, PRINTER_SETUP, ABOUT, SHOW_PLATE, QUIT, BUTTON_COUNT };

struct ButtonLayout {
    const char* caption;
    int x, y;  // top-left corner
    MainAction action;
};

constexpr std::array<ButtonLayout, BUTTON_COUNT> BUTTONS = {{
    {" PRINT ", 530, 23, MainAction::Print},
    {" PRINTER SETUP ", 500, 55, MainAction::PrinterSetup},
    {" ABOUT ", 40, 22, MainAction::About},
    {" SHOW PLATE ", 21, 88, MainAction::ShowPlate},
    {" QUIT ", 535, 87, MainAction::Quit},
}};

// The order in which a mouse press tests the buttons.
constexpr std::array<ButtonIndex, BUTTON_COUNT> PRESS_ORDER = {PRINT, SHOW_PLATE, PRINTER_SETUP, ABOUT, QUIT};

// Where the pointer is put back after every input step that chose no button.
constexpr int REST_X = 450;
constexpr int REST_Y = 90;
// The pointer cannot leave the strip that holds the panel and the buttons.
constexpr int POINTER_MAX_Y = 120;

// ---------------------------------------------------------------------------
// The screen's objects, which live from entry to QUIT.

struct MainScreen {
    BevelPanel panel;
    std::array<PushButton, BUTTON_COUNT> buttons;
    std::array<TextField, FIELD_COUNT> fields;
    // The field the keys go to.
    int focus = 0;

    void Init();
    void Redraw();

    // The input step: the focused field is edited until an action is chosen.
    // Returns ShowPlate, Print, PrinterSetup or Quit; ABOUT is shown within.
    [[nodiscard]] MainAction EditUntilAction();
    [[nodiscard]] MainAction MoveFocusByKeys(const TextField& field);
    [[nodiscard]] bool TakeFocusFromPointer();
    [[nodiscard]] MainAction PressedButtonAction();

    // The actions that end the input step.
    void DrawPlateFromFields();
    void Print();
    void PrinterSetup();
    void StoreSetup();

    void Rebuild();
    void RebuildWithoutStateWindow();

    void Watch(MainScreenMoment moment) const;
};

void MainScreen::Init()
{
    // The buttons take their sizes from the small font, although their
    // captions are drawn in the 8 x 8 font.
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    panel.Init(150, 10, screenMaxX - 300, 115, 0, 0);
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        buttons[i].Init(BUTTONS[i].x, BUTTONS[i].y, BUTTONS[i].caption);
    }
    // Every field is 8 pixels wide per character.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    for (std::size_t i = 0; i < FIELDS.size(); ++i) {
        fields[i].Init(FIELDS[i].fieldX, FIELDS[i].fieldY, PLATE_FIELD_RULES[i].chars,
                       PLATE_FIELD_RULES[i].upperCase ? 1 : 0);
    }
}

void MainScreen::Redraw()
{
    setcolor(WHITE);
    panel.Draw();

    settextjustify(LEFT_TEXT, TOP_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(WHITE);
    for (const FieldLayout& layout : FIELDS) {
        PrintAt(layout.labelX, layout.labelY, "%s", layout.label);
    }
    for (PushButton& button : buttons) {
        button.DrawUp();
    }
    for (TextField& field : fields) {
        field.Draw();
    }

    mouse.SetXRange(0, screenMaxX);
    mouse.SetYRange(0, POINTER_MAX_Y);
    mouse.SetPosition(REST_X, REST_Y);
    mouse.Enable();
    mouse.Show();
}

MainAction MainScreen::EditUntilAction()
{
    for (;;) {
        // Closing the window ends the screen as QUIT does, also when it
        // happened while a window or the plate was being drawn.
        if (pc::quitRequested()) {
            return MainAction::Quit;
        }
        Watch(MainScreenMoment::InputStep);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        TextField& field = fields[static_cast<std::size_t>(focus)];
        field.EditUntilExit();
        if (pc::quitRequested()) {
            return MainAction::Quit;
        }

        MainAction action = MoveFocusByKeys(field);
        // A pointer resting over a field takes the focus, whatever the key
        // asked for.
        if (TakeFocusFromPointer()) {
            action = MainAction::None;
        }
        const MainAction pressed = mouse.LeftPressed() != 0 ? PressedButtonAction() : MainAction::None;
        switch (pressed) {
            case MainAction::None:
                mouse.SetPosition(REST_X, REST_Y);
                break;
            case MainAction::About:
                // The window puts the screen back; the focus stays, and so
                // does a SHOW PLATE that Enter chose.
                Watch(MainScreenMoment::Covering);
                ShowAboutBox();
                Watch(MainScreenMoment::Uncovered);
                break;
            case MainAction::Quit:
                return MainAction::Quit;
            case MainAction::ShowPlate:
            case MainAction::Print:
            case MainAction::PrinterSetup:
                action = pressed;
                break;
        }
        if (action != MainAction::None) {
            return action;
        }
    }
}

// Enter and Down go to the next field, Up to the one before, round either
// end; Enter in the last field chooses SHOW PLATE instead.
MainAction MainScreen::MoveFocusByKeys(const TextField& field)
{
    const int lastField = FIELD_COUNT - 1;
    if (focus < lastField) {
        if (field.Entered() != 0 || field.DownPressed() != 0) {
            ++focus;
        } else if (field.UpPressed() != 0) {
            focus = focus == 0 ? lastField : focus - 1;
        }
    } else if (field.DownPressed() != 0) {
        focus = 0;
    } else if (field.UpPressed() != 0) {
        focus = lastField - 1;
    } else if (field.Entered() != 0) {
        return MainAction::ShowPlate;
    }
    return MainAction::None;
}

// Whether the pointer rests over a field, which then has the focus.
bool MainScreen::TakeFocusFromPointer()
{
    for (int i = 0; i < FIELD_COUNT; ++i) {
        if (fields[static_cast<std::size_t>(i)].MouseOver() != 0) {
            focus = i;
            return true;
        }
    }
    return false;
}

// With the left button down: the action of the button it is released over,
// None when that is no button, Quit when the window is closed meanwhile.
MainAction MainScreen::PressedButtonAction()
{
    for (const ButtonIndex index : PRESS_ORDER) {
        switch (TrackButtonPress(buttons[index])) {
            case ButtonPress::NotChosen:
                continue;
            case ButtonPress::Chosen:
                return BUTTONS[index].action;
            case ButtonPress::WindowClosed:
                return MainAction::Quit;
        }
    }
    return MainAction::None;
}

void MainScreen::DrawPlateFromFields()
{
    DrawPlate(fields[0].Text(), fields[1].Text(), fields[2].Text(), fields[3].Text(), fields[4].Text(),
              fields[5].Text());
}

void MainScreen::Print()
{
    // The first PRINT of a run without a saved setup asks for the printer
    // first; printing follows straight away.
    const bool pressRoomFirst = printerConfig.setupDone == 0;
    if (pressRoomFirst) {
        RunPressRoom();
        StoreSetup();
    } else {
        Watch(MainScreenMoment::Covering);
    }
    // The job comes back with the screen re-entered and blank; a State text
    // that names no state prints nothing and leaves the screen as it was, the
    // window it showed put back. After the press room that is the press
    // room's picture, so the main screen is rebuilt then too.
    const bool printed = RunPrintJob(fields[0].Text(), fields[1].Text(), fields[2].Text(), fields[3].Text(),
                                     fields[4].Text(), fields[5].Text());
    if (printed) {
        Rebuild();
        Redraw();
        Watch(MainScreenMoment::Rebuilt);
    } else if (pressRoomFirst) {
        RebuildWithoutStateWindow();
        Redraw();
        Watch(MainScreenMoment::Rebuilt);
    } else {
        Watch(MainScreenMoment::Uncovered);
    }
}

void MainScreen::PrinterSetup()
{
    RunPressRoom();
    StoreSetup();
    Rebuild();
    Redraw();
    Watch(MainScreenMoment::Rebuilt);
}

// The choices go to the settings file as soon as the press room is left, so
// that a crash or a power cut later in the run loses none of them; the save
// at the end of the run stays. A save that fails is told on stderr, as that one.
void MainScreen::StoreSetup()
{
    printerConfig.setupDone = 1;
    (void)StorePrinterConfig(stderr);
}

// After the press room or a print: the blue background and the plate; the
// panel, labels, buttons and fields follow with the redraw.
void MainScreen::Rebuild()
{
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, screenMaxX, screenMaxY);
    DrawPlateFromFields();
}

// As Rebuild, after a print job that printed nothing: a State text that names
// no state has just had its window answered, so the plate area stays blue
// rather than the window coming a second time.
void MainScreen::RebuildWithoutStateWindow()
{
    const char* state = fields[0].Text();
    if (state[0] == '\0' || FindState(state) >= 0) {
        Rebuild();
        return;
    }
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, screenMaxX, screenMaxY);
}

void MainScreen::Watch(MainScreenMoment moment) const
{
    if (mainScreenWatcher == nullptr) {
        return;
    }
    MainScreenView view{moment, focus, {}};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        view.texts[i] = fields[i].text;
    }
    mainScreenWatcher(view);
}

}  // namespace

void RebuildMainScreen(const std::array<const char*, 6>& texts)
{
    MainScreen screen;
    screen.Init();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        char* text = screen.fields[i].Text();
        const std::size_t length =
            std::min(std::strlen(texts[i]), static_cast<std::size_t>(PLATE_FIELD_RULES[i].chars));
        std::memcpy(text, texts[i], length);
        text[length] = '\0';
    }
    screen.Rebuild();
    screen.Redraw();
}

void RunMainScreen()
{
    MainScreen screen;
    screen.Init();
    // The picture stays on the display while printing swaps the screen driver
    // for a printer driver and back.
    HoldVideoMode();
    screen.Redraw();

    for (;;) {
        switch (screen.EditUntilAction()) {
            case MainAction::ShowPlate:
                // The plate lies below the panel: nothing else needs drawing.
                screen.DrawPlateFromFields();
                break;
            case MainAction::Print:
                screen.Print();
                break;
            case MainAction::PrinterSetup:
                screen.PrinterSetup();
                break;
            case MainAction::Quit:
                return;
            case MainAction::None:
            case MainAction::About:
                assert(!"the input step ends only in SHOW PLATE, PRINT, PRINTER SETUP or QUIT");
                break;
        }
        // Every action gives the focus back to State.
        screen.focus = 0;
    }
}
