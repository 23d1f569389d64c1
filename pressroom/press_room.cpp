#include "pressroom/press_room.h"

#include <array>
#include <cstdint>

#include "platform/graphics/graphics.h"
#include "platform/pc/pc.h"
#include "pressroom/press_choices.h"
#include "pressroom/press_labels.h"
#include "settings/printer_config.h"
#include "toolkit/mouse.h"
#include "toolkit/panel.h"
#include "toolkit/push_button.h"
#include "toolkit/screen.h"
#include "toolkit/selectors.h"
#include "toolkit/sprite.h"

namespace {

// ---------------------------------------------------------------------------
// Layout

constexpr int ENTER_KEY = 13;

struct Label {
    const char* text;
    int x, y;  // the text is centred on this point
    int colour;
};

constexpr std::array<Label, 12> LABELS = {{
    {"Press", 530, 140, WHITE},
    {"Setup", 530, 150, WHITE},
    {"Room", 530, 160, WHITE},
    {"Do Not", 533, 200, LIGHTRED},
    {"Enter!", 533, 210, LIGHTRED},
    {"Press Settings", 200, 90, YELLOW},
    {"Press Location", 420, 190, YELLOW},
    {"Press Type        Mode", 180, 190, YELLOW},
    {"Plate Color", 258, 388, YELLOW},
    {"Plate Text", 258, 403, YELLOW},
    {"Frame Color", 258, 418, YELLOW},
    {"Frame Text", 258, 433, YELLOW},
}};

struct OptionLayout {
    const char* label;
    int x, y;
    std::int16_t PrinterConfig::*field;
};

constexpr std::array<OptionLayout, 5> OPTIONS = {{
    {"Landscape", 70, 100, &PrinterConfig::landscape},
    {"Print State", 70, 127, &PrinterConfig::printState},
    {"Print Motto", 70, 154, &PrinterConfig::printMotto},
    {"Shade Frames", 200, 100, &PrinterConfig::shadeFrames},
    {"Use User Defined Colors", 200, 127, &PrinterConfig::useUserDefinedColors},
}};

// Ports 0 and 1; the record's COM1: (2) and COM2: (3) have no button.
constexpr std::array<const char*, 2> PORT_LABELS = {"LPT1:", "LPT2:"};
constexpr int PORT_X = 400;
constexpr int PORT_Y = 200;
constexpr int PORT_STEP_Y = 27;

constexpr int PRINTER_X = 75;
constexpr int MODE_X = 220;
constexpr int LIST_Y = 200;
constexpr int LIST_STEP_Y = 15;

// The area the mode list is drawn in, cleared whenever another printer is chosen.
constexpr int MODE_AREA_LEFT = 220;
constexpr int MODE_AREA_TOP = 200;
constexpr int MODE_AREA_RIGHT = 370;
constexpr int MODE_AREA_BOTTOM = 300;

// The palette: 16 columns of 15 pixels from x 315, four rows of 15 pixels from
// y 380, in the order plate, plate text, frame, frame text. A pick reads the
// pixel under the pointer, so a click on a cell's outline picks black.
constexpr int PALETTE_LEFT = 315;
constexpr int PALETTE_TOP = 380;
constexpr int CELL_SIZE = 15;
constexpr int PALETTE_COLUMNS = 16;
constexpr int COLOR_ROWS = 4;
constexpr int PICK_LEFT = 316;
constexpr int PICK_RIGHT = 555;
constexpr int SWATCH_LEFT = 185;
constexpr int SWATCH_RIGHT = 200;

constexpr std::array<std::int16_t PrinterConfig::*, COLOR_ROWS> COLOR_FIELDS = {
    &PrinterConfig::plateColor, &PrinterConfig::plateTextColor, &PrinterConfig::frameColor,
    &PrinterConfig::frameTextColor};

// The door knob on the door picture.
constexpr int KNOB_LEFT = 554;
constexpr int KNOB_RIGHT = 569;
constexpr int KNOB_TOP = 178;
constexpr int KNOB_BOTTOM = 192;

constexpr int DOOR_X = 490;
constexpr int DOOR_Y = 115;

int RowTop(int row)
{
    return PALETTE_TOP + CELL_SIZE * row;
}

// ---------------------------------------------------------------------------
// Drawing

// Text in black, then in colour one pixel up and left. Deliberately leaves the
// justification alone: the press room's labels are centred on their points by
// what the " Return " button's Init left in force.
void DrawShadowLabel(int x, int y, const char* text, int colour)
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
    setcolor(BLACK);
    outtextxy(x, y, text);
    setcolor(colour);
    outtextxy(x - 1, y - 1, text);
}

// A solid cell with a black outline on the same corners; the drawing colour
// must be black.
void DrawCell(int left, int top, int right, int bottom, int colour)
{
    setfillstyle(SOLID_FILL, colour);
    bar(left, top, right, bottom);
    rectangle(left, top, right, bottom);
}

void DrawSwatch(int row, int colour)
{
    setcolor(BLACK);
    DrawCell(SWATCH_LEFT, RowTop(row), SWATCH_RIGHT, RowTop(row) + CELL_SIZE, colour);
}

void DrawPalette()
{
    setcolor(BLACK);
    for (int row = 0; row < COLOR_ROWS; ++row) {
        for (int column = 0; column < PALETTE_COLUMNS; ++column) {
            const int left = PALETTE_LEFT + CELL_SIZE * column;
            DrawCell(left, RowTop(row), left + CELL_SIZE, RowTop(row) + CELL_SIZE, column);
        }
    }
    for (int row = 0; row < COLOR_ROWS; ++row) {
        DrawSwatch(row, printerConfig.*COLOR_FIELDS[static_cast<std::size_t>(row)]);
    }
}

// ---------------------------------------------------------------------------
// Input

// Every wait for a release also ends when the window is closed.
void WaitForLeftRelease()
{
    while (mouse.LeftPressed() != 0 && !pc::quitRequested()) {
    }
}

void WaitForRightRelease()
{
    while (mouse.RightPressed() != 0 && !pc::quitRequested()) {
    }
}

bool Within(int value, int low, int high)
{
    return value >= low && value <= high;
}

// The printer and mode flags the screen starts from: the record's, unless they
// name no usable choice (no printer flag, or none among the first flagged
// printer's own modes); then HP PJ at "90 DPI 16 Color", the choice the print
// job would fall back to, so that leaving always stores one of each.
PrinterConfig StartingChoice()
{
    PrinterConfig shown = printerConfig;
    int first = -1;
    for (int printer = 0; printer < PRINTER_COUNT && first < 0; ++printer) {
        if (shown.printerSelected[printer] != 0) {
            first = printer;
        }
    }
    bool usable = first == PRINTER_PCX;
    for (int mode = 0; first >= 0 && mode < MODE_COUNT[first]; ++mode) {
        usable = usable || shown.modeSelected[first][mode] != 0;
    }
    if (!usable) {
        for (int printer = 0; printer < PRINTER_COUNT; ++printer) {
            shown.printerSelected[printer] = printer == DEFAULT_PRINTER ? 1 : 0;
        }
        for (int mode = 0; mode < MODE_SLOTS; ++mode) {
            shown.modeSelected[DEFAULT_PRINTER][mode] = mode == DEFAULT_MODE ? 1 : 0;
        }
    }
    return shown;
}

// ---------------------------------------------------------------------------
// The screen's widgets, which live for one visit.

class PressRoom {
public:
    explicit PressRoom(const char* doorPicture);
    // One pass of the event loop; true when the screen is to be left.
    bool Poll();
    // Stores the chosen printer and mode.
    void Leave();

private:
    void Build(const char* doorPicture);
    void HandleLeftPress();
    void PickColor();
    void ToggleOptions();
    void SelectPort();
    void SelectPrinter();
    void SelectMode();
    void ShowModes(int printer);
    int SelectedPrinter() const;
    int SelectedMode(int printer) const;
    int ModeCount(int printer) const { return MODE_COUNT[printer]; }
    RadioButton& Mode(int printer, int mode)
    {
        return modes[static_cast<std::size_t>(printer)][static_cast<std::size_t>(mode)];
    }

    PushButton returnButton;
    BevelPanel backdrop;
    Sprite door;
    std::array<TickButton, PORT_LABELS.size()> ports;
    std::array<LeverSwitch, OPTIONS.size()> options;
    std::array<RadioButton, PRINTER_COUNT> printers;
    std::array<std::array<RadioButton, MAX_MODES>, MODE_PRINTERS> modes;
    // The mode shown as chosen whenever a printer's list is drawn. A printer
    // without a mode flag remembers "90 DPI 16 Color"'s place, mode 1, as the
    // settings record's ChosenMode does.
    std::array<int, MODE_PRINTERS> rememberedMode{};
    bool leave = false;
};

PressRoom::PressRoom(const char* doorPicture)
{
    Build(doorPicture);
}

void PressRoom::Build(const char* doorPicture)
{
    // Deliberately first: the button's Init leaves (CENTER_TEXT, CENTER_TEXT)
    // in force, which centres every label and the port labels on their points.
    returnButton.Init(500, 300, " Return ");

    mouse.Hide();
    setfillstyle(SOLID_FILL, CYAN);
    bar(0, 0, getmaxx(), getmaxy());

    backdrop.Init(50, 80, getmaxx() - 100, 370, 0, 1);
    mouse.SetXRange(0, getmaxx());
    mouse.SetYRange(0, getmaxy());
    backdrop.Draw();
    mouse.Show();
    mouse.SetShape(Mouse::ARROW_SHAPE);

    door.Init(DOOR_X, DOOR_Y);
    door.Load(doorPicture);
    door.Draw();

    for (const Label& label : LABELS) {
        DrawShadowLabel(label.x, label.y, label.text, label.colour);
    }
    DrawPalette();

    // Deliberately before every selection widget: it leaves the 8 x 8 font at
    // size 1 in force, by which their widths are measured.
    returnButton.DrawUp();

    for (std::size_t i = 0; i < ports.size(); ++i) {
        ports[i].Init(PORT_X, PORT_Y + PORT_STEP_Y * static_cast<int>(i), PORT_LABELS[i]);
        ports[i].Draw();
        if (printerConfig.port == static_cast<int>(i)) {
            ports[i].Select();
        }
    }

    for (std::size_t i = 0; i < options.size(); ++i) {
        options[i].Init(OPTIONS[i].x, OPTIONS[i].y, OPTIONS[i].label);
        if (printerConfig.*OPTIONS[i].field != 0) {
            options[i].TurnOn();
        }
        options[i].Draw();
    }

    const PrinterConfig shown = StartingChoice();
    for (int printer = 0; printer < PRINTER_COUNT; ++printer) {
        RadioButton& button = printers[static_cast<std::size_t>(printer)];
        button.Init(PRINTER_X, LIST_Y + LIST_STEP_Y * printer, PRINTER_LABELS[static_cast<std::size_t>(printer)]);
        button.Draw();
        if (shown.printerSelected[printer] != 0) {
            button.Select();
        }
    }

    for (int printer = 0; printer < MODE_PRINTERS; ++printer) {
        const bool printerShown = shown.printerSelected[printer] != 0;
        rememberedMode[static_cast<std::size_t>(printer)] = DEFAULT_MODE;
        for (int mode = 0; mode < ModeCount(printer); ++mode) {
            RadioButton& button = Mode(printer, mode);
            button.Init(MODE_X, LIST_Y + LIST_STEP_Y * mode,
                        MODE_LABELS[static_cast<std::size_t>(printer)][static_cast<std::size_t>(mode)]);
            if (printerShown) {
                button.Draw();
            }
            if (shown.modeSelected[printer][mode] != 0) {
                // With several flags set, the last one is remembered.
                rememberedMode[static_cast<std::size_t>(printer)] = mode;
                if (printerShown) {
                    button.Select();
                }
            }
        }
    }

    FlushKeyboard();
}

bool PressRoom::Poll()
{
    if (pc::keyWaiting()) {
        if (pc::readKey() == ENTER_KEY) {
            leave = true;
        } else {
            // Any other key goes, with everything typed ahead of it.
            FlushKeyboard();
        }
    }
    if (!leave && mouse.LeftPressed() != 0) {
        HandleLeftPress();
    }
    // A closed window leaves the screen as Enter does.
    return leave || mouse.RightPressed() != 0 || pc::quitRequested();
}

void PressRoom::HandleLeftPress()
{
    // The knob sounds as long as the button is held on it: no wait for release.
    if (Within(mouse.GetX(), KNOB_LEFT, KNOB_RIGHT) && Within(mouse.GetY(), KNOB_TOP, KNOB_BOTTOM)) {
        DoorKnobSound();
        return;
    }
    PickColor();
    switch (TrackButtonPress(returnButton)) {
        case ButtonPress::Chosen:
            leave = true;
            return;
        case ButtonPress::WindowClosed:
            return;
        case ButtonPress::NotChosen:
            break;
    }
    ToggleOptions();
    SelectPort();
    SelectPrinter();
    SelectMode();
}

void PressRoom::PickColor()
{
    const int x = mouse.GetX();
    if (!Within(x, PICK_LEFT, PICK_RIGHT)) {
        return;
    }
    mouse.Hide();
    const int colour = getpixel(mouse.GetX(), mouse.GetY());
    mouse.Show();
    // Only a cell's inside counts: not the rows' shared outlines, not above
    // or below the palette. No wait for release: dragging keeps picking.
    const int y = mouse.GetY();
    for (int row = 0; row < COLOR_ROWS; ++row) {
        if (Within(y, RowTop(row) + 1, RowTop(row) + CELL_SIZE - 1)) {
            printerConfig.*COLOR_FIELDS[static_cast<std::size_t>(row)] = static_cast<std::int16_t>(colour);
            DrawSwatch(row, colour);
        }
    }
}

void PressRoom::ToggleOptions()
{
    for (std::size_t i = 0; i < options.size(); ++i) {
        LeverSwitch& option = options[i];
        if (option.MouseOver() == 0) {
            continue;
        }
        if (option.IsOn() != 0) {
            option.TurnOff();
            printerConfig.*OPTIONS[i].field = 0;
        } else {
            option.TurnOn();
            printerConfig.*OPTIONS[i].field = 1;
        }
        WaitForLeftRelease();
    }
}

void PressRoom::SelectPort()
{
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (ports[i].MouseOver() == 0 || ports[i].IsSelected() != 0) {
            continue;
        }
        // A port of 2 or 3 (COM1:, COM2:) has no button to unselect.
        for (TickButton& other : ports) {
            if (other.IsSelected() != 0) {
                other.Unselect();
            }
        }
        ports[i].Select();
        printerConfig.port = static_cast<std::int16_t>(i);
        WaitForLeftRelease();
    }
}

void PressRoom::SelectPrinter()
{
    for (int printer = 0; printer < PRINTER_COUNT; ++printer) {
        RadioButton& button = printers[static_cast<std::size_t>(printer)];
        if (button.MouseOver() == 0 || button.IsSelected() != 0) {
            continue;
        }
        for (RadioButton& other : printers) {
            if (other.IsSelected() != 0) {
                other.Unselect();
            }
        }
        button.Select();
        setfillstyle(SOLID_FILL, LIGHTGRAY);
        bar(MODE_AREA_LEFT, MODE_AREA_TOP, MODE_AREA_RIGHT, MODE_AREA_BOTTOM);
        if (printer < MODE_PRINTERS) {
            ShowModes(printer);
        }
        WaitForLeftRelease();
    }
}

void PressRoom::ShowModes(int printer)
{
    for (int mode = 0; mode < ModeCount(printer); ++mode) {
        RadioButton& button = Mode(printer, mode);
        button.Draw();
        // Only the remembered mode shows as chosen, and so only it counts as
        // chosen: a record with several flags set left others selected.
        if (button.IsSelected() != 0) {
            button.Unselect();
        }
    }
    Mode(printer, rememberedMode[static_cast<std::size_t>(printer)]).Select();
}

void PressRoom::SelectMode()
{
    const int printer = SelectedPrinter();
    if (printer < 0 || printer >= MODE_PRINTERS) {
        return;
    }
    for (int mode = 0; mode < ModeCount(printer); ++mode) {
        RadioButton& button = Mode(printer, mode);
        if (button.MouseOver() == 0 || button.IsSelected() != 0) {
            continue;
        }
        for (int other = 0; other < ModeCount(printer); ++other) {
            if (Mode(printer, other).IsSelected() != 0) {
                Mode(printer, other).Unselect();
            }
        }
        button.Select();
        rememberedMode[static_cast<std::size_t>(printer)] = mode;
        WaitForLeftRelease();
    }
}

int PressRoom::SelectedPrinter() const
{
    for (int printer = 0; printer < PRINTER_COUNT; ++printer) {
        if (printers[static_cast<std::size_t>(printer)].IsSelected() != 0) {
            return printer;
        }
    }
    return -1;
}

int PressRoom::SelectedMode(int printer) const
{
    for (int mode = 0; mode < ModeCount(printer); ++mode) {
        if (modes[static_cast<std::size_t>(printer)][static_cast<std::size_t>(mode)].IsSelected() != 0) {
            return mode;
        }
    }
    return rememberedMode[static_cast<std::size_t>(printer)];
}

void PressRoom::Leave()
{
    WaitForRightRelease();
    // The screen always shows one printer chosen (StartingChoice); the
    // fallbacks only guard the invariant.
    int printer = SelectedPrinter();
    if (printer < 0) {
        printer = DEFAULT_PRINTER;
    }
    const int mode = printer < MODE_PRINTERS ? SelectedMode(printer) : 0;
    StorePressChoices(printer, mode);
    mouse.Hide();
}

}  // namespace

void RunPressRoom(const char* doorPicture)
{
    PressRoom room(doorPicture);
    while (!room.Poll()) {
    }
    room.Leave();
}

void DoorKnobSound()
{
    constexpr int TONES = 72;
    constexpr int STEP_HZ = 7;
    constexpr int TONE_MS = 12;
    for (int i = 0; i < TONES; ++i) {
        pc::sound(500 + STEP_HZ * i);
        pc::delay(TONE_MS);
    }
    for (int i = 0; i < TONES; ++i) {
        pc::sound(1000 - STEP_HZ * i);
        pc::delay(TONE_MS);
    }
    pc::nosound();
}
