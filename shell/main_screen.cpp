#include "shell/main_screen.h"

#include <array>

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
    int chars;
    int upperCase;
};

// In focus order: state, license, year, month, top frame, bottom frame.
constexpr std::array<FieldLayout, 6> FIELDS = {{
    {"State:", 170, 21, 240, 26, 2, 1},
    {"License:", 170, 46, 240, 54, 10, 1},
    {"Year:", 350, 21, 420, 26, 4, 1},
    {"Month:", 350, 46, 420, 54, 3, 1},
    {"Top Frame:", 170, 71, 265, 82, 20, 0},
    {"Bot. Frame:", 170, 100, 265, 110, 20, 0},
}};
constexpr int FIELD_COUNT = static_cast<int>(FIELDS.size());

// Buttons in the order they are set up and drawn.
enum ButtonIndex { PRINT, PRINTER_SETUP, ABOUT, SHOW_PLATE, QUIT, BUTTON_COUNT };

struct ButtonLayout {
    const char* caption;
    int x, y;  // top-left corner
};

constexpr std::array<ButtonLayout, BUTTON_COUNT> BUTTONS = {{
    {" PRINT ", 530, 23},
    {" PRINTER SETUP ", 500, 55},
    {" ABOUT ", 40, 22},
    {" SHOW PLATE ", 21, 88},
    {" QUIT ", 535, 87},
}};

// The order in which a mouse press tests the buttons.
constexpr std::array<ButtonIndex, BUTTON_COUNT> PRESS_ORDER = {PRINT, SHOW_PLATE, PRINTER_SETUP, ABOUT, QUIT};

// Where the pointer is put back after every input step that chose no button.
constexpr int REST_X = 450;
constexpr int REST_Y = 90;
// The pointer cannot leave the strip that holds the panel and the buttons.
constexpr int POINTER_MAX_Y = 120;

// The focus index is a field (0 to 5) or one of these action codes.
constexpr int SHOW_PLATE_ACTION = -3;
constexpr int PRINT_ACTION = -4;
constexpr int PRINTER_SETUP_ACTION = -5;

// ---------------------------------------------------------------------------
// The screen's objects, which live from entry to QUIT.

struct MainScreen {
    BevelPanel panel;
    std::array<PushButton, BUTTON_COUNT> buttons;
    std::array<TextField, FIELD_COUNT> fields;

    void Redraw();
    void DrawPlateFromFields();
    void Rebuild();
    void RebuildWithoutStateWindow();
};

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

void MainScreen::DrawPlateFromFields()
{
    DrawPlate(fields[0].Text(), fields[1].Text(), fields[2].Text(), fields[3].Text(), fields[4].Text(),
              fields[5].Text());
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

}  // namespace

void RunMainScreen()
{
    int focus = 0;
    bool redraw = true;
    // Set when the first PRINT of a run opened the press room before printing.
    bool pressRoomBeforePrint = false;
    const int lastField = FIELD_COUNT - 1;

    MainScreen screen;
    // The buttons take their sizes from the small font, although their
    // captions are drawn in the 8 x 8 font.
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    screen.panel.Init(150, 10, screenMaxX - 300, 115, 0, 0);
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        screen.buttons[i].Init(BUTTONS[i].x, BUTTONS[i].y, BUTTONS[i].caption);
    }
    // Every field is 8 pixels wide per character.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    for (std::size_t i = 0; i < FIELDS.size(); ++i) {
        screen.fields[i].Init(FIELDS[i].fieldX, FIELDS[i].fieldY, FIELDS[i].chars, FIELDS[i].upperCase);
    }
    // The picture stays on the display while printing swaps the screen driver
    // for a printer driver and back.
    HoldVideoMode();

    for (;;) {
        if (redraw) {
            screen.Redraw();
            redraw = false;
            focus = 0;
        }

        // The input step, until an action is chosen.
        while (focus >= 0 && focus <= lastField) {
            // Closing the window ends the screen as QUIT does, also when it
            // happened while a window or the plate was being drawn.
            if (pc::quitRequested()) {
                return;
            }
            settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
            TextField& field = screen.fields[static_cast<std::size_t>(focus)];
            field.EditUntilExit();
            if (pc::quitRequested()) {
                return;
            }
            if (focus < lastField) {
                if (field.Entered() != 0 || field.DownPressed() != 0) {
                    ++focus;
                } else if (field.UpPressed() != 0) {
                    --focus;
                }
            } else if (field.DownPressed() != 0) {
                focus = lastField + 1;
            } else if (field.UpPressed() != 0) {
                focus = lastField - 1;
            } else if (field.Entered() != 0) {
                focus = SHOW_PLATE_ACTION;
            }

            // A pointer resting over a field takes the focus, whatever the key
            // asked for.
            for (int i = 0; i < FIELD_COUNT; ++i) {
                if (screen.fields[static_cast<std::size_t>(i)].MouseOver() != 0) {
                    focus = i;
                    break;
                }
            }

            bool chosen = false;
            if (mouse.LeftPressed() != 0) {
                for (const ButtonIndex index : PRESS_ORDER) {
                    const ButtonPress press = TrackButtonPress(screen.buttons[index]);
                    // Closing the window ends the screen as QUIT does.
                    if (press == ButtonPress::WindowClosed) {
                        return;
                    }
                    if (press == ButtonPress::NotChosen) {
                        continue;
                    }
                    chosen = true;
                    switch (index) {
                        case PRINT:
                            focus = PRINT_ACTION;
                            // The first PRINT of a run without a saved setup asks for
                            // the printer first; printing follows straight away.
                            if (printerConfig.setupDone == 0) {
                                RunPressRoom();
                                printerConfig.setupDone = 1;
                                pressRoomBeforePrint = true;
                            }
                            break;
                        case SHOW_PLATE:
                            focus = SHOW_PLATE_ACTION;
                            break;
                        case PRINTER_SETUP:
                            focus = PRINTER_SETUP_ACTION;
                            RunPressRoom();
                            printerConfig.setupDone = 1;
                            break;
                        case ABOUT:
                            // The window puts the screen back; the focus stays.
                            ShowAboutBox();
                            break;
                        case QUIT:
                            return;
                        case BUTTON_COUNT:
                            break;
                    }
                    break;
                }
            }
            if (!chosen) {
                mouse.SetPosition(REST_X, REST_Y);
            }
            // Deliberately also after ABOUT: a focus moved past either end
            // always comes back into the fields.
            if (focus == -1) {
                focus = lastField;
            } else if (focus > lastField) {
                focus = 0;
            }
        }

        switch (focus) {
            case SHOW_PLATE_ACTION:
                // The plate lies below the panel: nothing else needs drawing.
                screen.DrawPlateFromFields();
                focus = 0;
                break;
            case PRINT_ACTION: {
                // The job comes back with the screen re-entered and blank; a State
                // text that names no state prints nothing and leaves the screen
                // as it was, the window it showed put back. After the press room
                // that is the press room's picture, so the main screen is
                // rebuilt then too.
                const bool printed =
                    RunPrintJob(screen.fields[0].Text(), screen.fields[1].Text(), screen.fields[2].Text(),
                                screen.fields[3].Text(), screen.fields[4].Text(), screen.fields[5].Text());
                if (printed) {
                    screen.Rebuild();
                    redraw = true;
                } else if (pressRoomBeforePrint) {
                    screen.RebuildWithoutStateWindow();
                    redraw = true;
                }
                pressRoomBeforePrint = false;
                focus = 0;
                break;
            }
            case PRINTER_SETUP_ACTION:
                screen.Rebuild();
                redraw = true;
                focus = 0;
                break;
            default:
                focus = 0;
                break;
        }
    }
}
