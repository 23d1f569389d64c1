#include "toolkit/text_field.h"

#include <cassert>
#include <cstring>

#include "platform/graphics/graphics.h"
#include "platform/pc/pc.h"
#include "toolkit/mouse.h"
#include "toolkit/panel.h"
#include "toolkit/screen.h"

namespace {

constexpr int MAX_CHARS = 80;
// The caret toggles when this many BIOS ticks (about 0.27 s) have passed.
constexpr std::uint32_t BLINK_TICKS = 5;

constexpr int ENTER = 13;
constexpr int ESCAPE = 27;
constexpr int BACKSPACE = 8;
constexpr int SPACE = 32;
constexpr int EXTENDED = 0;

constexpr int HOME_KEY = 0x47;
constexpr int UP_KEY = 0x48;
constexpr int LEFT_KEY = 0x4B;
constexpr int RIGHT_KEY = 0x4D;
constexpr int END_KEY = 0x4F;
constexpr int DOWN_KEY = 0x50;
constexpr int DELETE_KEY = 0x53;

// The caret's blink clock, one a machine (pc::Machine::slot) and shared by
// all its fields: only one field is edited at a time, and the blink keeps its
// rhythm when the editing moves on to the next field.
struct BlinkTimer {
    bool started = false;
    std::uint32_t lastToggleTicks = 0;
};

int CellWidth()
{
    return textwidth("x");
}

int CellHeight()
{
    return textheight("H");
}

int Length(const TextField& field)
{
    return static_cast<int>(std::strlen(field.text));
}

// The most characters the field takes. Never more than the buffer holds,
// whatever text style was in force at Init.
int Capacity(const TextField& field)
{
    const int capacity = (field.width - 2) / CellWidth();
    return capacity < MAX_CHARS ? capacity : MAX_CHARS;
}

void SetCaretColumn(TextField& field)
{
    field.caretX = static_cast<std::int16_t>(field.x + field.cursor * CellWidth() - 1);
}

// Paints the strip behind the text in the background colour.
void ClearStrip(const TextField& field)
{
    const int ch = CellHeight();
    setfillstyle(SOLID_FILL, field.backColor);
    bar(field.x - 2, field.y - ch + 1, field.x + field.width + 2, field.y + ch - 2);
}

// Writes the text in the current colour, without hiding the mouse cursor.
void WriteText(const TextField& field)
{
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    WaitVerticalRetrace();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(field.x, field.y, field.text);
}

void DrawText(const TextField& field)
{
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    WaitVerticalRetrace();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    mouse.Hide();
    outtextxy(field.x, field.y, field.text);
    mouse.Show();
}

// Shows the caret at the cursor's column again, unless it is in the hidden
// phase of its blink.
void RedrawCaret(TextField& field)
{
    if (field.caretOn != 0) {
        field.DrawCaret();
    }
}

void MoveCaret(TextField& field, int index)
{
    field.EraseCaret();
    field.cursor = static_cast<std::int16_t>(index);
    SetCaretColumn(field);
    RedrawCaret(field);
}

// Draws or erases the caret line in the given colour over the whole screen,
// whatever viewport the owner has set; the owner's viewport comes back after.
class CaretLine {
public:
    CaretLine(const TextField& field, int color) : field_(field)
    {
        getviewsettings(&saved_);
        setviewport(0, 0, getmaxx(), getmaxy(), 1);
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        setcolor(color);
        const int mouseX = mouse.GetX();
        const int mouseY = mouse.GetY();
        if (field.x - 20 < mouseX && mouseX < field.x + field.width + 20 && field.y - 20 < mouseY &&
            mouseY < field.y + 40) {
            mouse.Hide();
        }
    }
    ~CaretLine()
    {
        mouse.Show();
        setviewport(saved_.left, saved_.top, saved_.right, saved_.bottom, saved_.clip);
    }
    CaretLine(const CaretLine&) = delete;
    CaretLine& operator=(const CaretLine&) = delete;

    void Draw()
    {
        const int ch = CellHeight();
        line(field_.caretX, field_.y - ch + 2, field_.caretX, field_.y + ch - 2);
    }

private:
    const TextField& field_;
    viewporttype saved_{};
};

// ---------------------------------------------------------------------------
// The editing steps of KeyStep, one key each. The text is written again by
// KeyStep afterwards; a step that changes the text clears the strip first
// where the shorter or shifted text would leave letters behind.

// Delete: takes the character under the caret, which stays where it is.
void DeleteStep(TextField& field)
{
    if (field.cursor >= Length(field)) {
        Beep();
        return;
    }
    field.EraseCaret();
    mouse.Hide();
    RemoveChar(field.text, field.cursor + 1);
    ClearStrip(field);
    WriteText(field);
    mouse.Show();
    RedrawCaret(field);
}

// Backspace: takes the character before the caret, which moves back one.
void BackspaceStep(TextField& field)
{
    const int length = Length(field);
    if (field.cursor == length && length > 0) {
        // At the end: only the last letter goes, so clearing the strip is
        // enough until KeyStep writes the text.
        field.EraseCaret();
        mouse.Hide();
        field.text[length - 1] = '\0';
        WaitVerticalRetrace();
        ClearStrip(field);
        mouse.Show();
    } else if (field.cursor > 0) {
        field.EraseCaret();
        mouse.Hide();
        WaitVerticalRetrace();
        ClearStrip(field);
        RemoveChar(field.text, field.cursor);
        WriteText(field);
        mouse.Show();
    } else {
        Beep();
        return;
    }
    --field.cursor;
    SetCaretColumn(field);
    RedrawCaret(field);
}

// Any other key: the character is inserted at the caret, which moves on past
// it; a full field beeps instead.
void InsertStep(TextField& field, int c)
{
    const int length = Length(field);
    if (length >= Capacity(field)) {
        Beep();
        return;
    }
    char typed = static_cast<char>(c);
    if (field.upperCase == 1 && c >= 'a' && c <= 'z') {
        typed = static_cast<char>(c - 'a' + 'A');
    }
    field.EraseCaret();
    if (field.cursor == length) {
        field.text[length] = typed;
        field.text[length + 1] = '\0';
    } else {
        InsertChar(field.text, field.cursor, typed);
        mouse.Hide();
        ClearStrip(field);
        mouse.Show();
    }
    ++field.cursor;
    SetCaretColumn(field);
    RedrawCaret(field);
}

// The extended keys: the caret moves, Up and Down end the edit, Delete; the
// others do nothing.
void ExtendedKeyStep(TextField& field, int scanCode)
{
    const int length = Length(field);
    switch (scanCode) {
        case HOME_KEY:
            MoveCaret(field, 0);
            break;
        case END_KEY:
            MoveCaret(field, length);
            break;
        case LEFT_KEY:
            MoveCaret(field, field.cursor > 0 ? field.cursor - 1 : 0);
            break;
        case RIGHT_KEY:
            if (field.cursor != length) {
                MoveCaret(field, field.cursor + 1);
            }
            break;
        case UP_KEY:
            field.upPressed = 1;
            break;
        case DOWN_KEY:
            field.downPressed = 1;
            break;
        case DELETE_KEY:
            DeleteStep(field);
            break;
        default:
            break;
    }
}

}  // namespace

void TextField::Init(int left, int centreY, int chars, int upper)
{
    assert(chars >= 0 && chars <= MAX_CHARS && "TextField::Init: the capacity must be 0 to 80 characters");
    x = static_cast<std::int16_t>(left);
    y = static_cast<std::int16_t>(centreY);
    cursor = 0;
    width = static_cast<std::int16_t>(CellWidth() * chars + 2);
    upperCase = static_cast<std::int16_t>(upper);
    text[0] = '\0';
    drawn = 0;
    escaped = 0;
    entered = 0;
    upPressed = 0;
    downPressed = 0;
    textColor = BLACK;
    backColor = LIGHTGRAY;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    caretX = static_cast<std::int16_t>(x + Length(*this) * CellWidth() - 1);
    caretOn = 1;
    firstKey = 1;
}

void TextField::Draw()
{
    const int ch = CellHeight();
    mouse.Hide();
    BevelPanel panel;
    panel.Init(x - 4, y - ch - 1, width + 8, ch + 10, 0, 1);
    panel.Draw();

    escaped = 0;
    entered = 0;

    setcolor(textColor);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    ClearStrip(*this);

    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(textColor);
    WaitVerticalRetrace();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(x, y, text);

    // Deliberate: a full field puts the caret on its last character, not
    // after it, so that Backspace then removes the one before.
    const int length = Length(*this);
    const int capacity = Capacity(*this);
    cursor = static_cast<std::int16_t>(length > 0 && length >= capacity ? capacity - 1 : length);
    SetCaretColumn(*this);

    drawn = 1;
    mouse.Show();
}

int TextField::MouseOver()
{
    const int ch = CellHeight();
    const int mouseX = mouse.GetX();
    const int mouseY = mouse.GetY();
    return (x - 4 < mouseX && mouseX < x + width + 4 && y - ch - 1 < mouseY && mouseY < y + ch + 2) ? 1 : 0;
}

void TextField::DrawCaret()
{
    CaretLine caret(*this, textColor);
    caret.Draw();
}

void TextField::EraseCaret()
{
    CaretLine caret(*this, backColor);
    caret.Draw();
    setwritemode(COPY_PUT);
    setcolor(textColor);
}

void TextField::BlinkCaret()
{
    const std::uint32_t now = BiosTicks();
    BlinkTimer& timer = pc::machine().slot<BlinkTimer>();
    if (!timer.started) {
        timer.started = true;
        timer.lastToggleTicks = now;
    }
    // Deliberate: the difference wraps, so a clock that went back makes the
    // caret toggle at once instead of stopping its blink.
    if (now - timer.lastToggleTicks >= BLINK_TICKS) {
        if (caretOn != 0) {
            EraseCaret();
            caretOn = 0;
        } else {
            DrawCaret();
            caretOn = 1;
        }
        timer.lastToggleTicks = now;
    }
}

void TextField::KeyStep()
{
    if (drawn == 0) {
        Draw();
    }
    setcolor(textColor);
    BlinkCaret();
    if (!pc::keyWaiting()) {
        return;
    }

    const int c = pc::readKey();
    // Deliberate: the first key draws the caret unless it is Enter, Esc, an
    // extended key, a space or Backspace.
    if (firstKey != 0 && caretOn != 0 && c != ENTER && c != ESCAPE && c != EXTENDED && c != SPACE && c != BACKSPACE) {
        DrawCaret();
    }
    firstKey = 0;

    switch (c) {
        case ENTER:
            entered = 1;
            return;
        case ESCAPE:
            escaped = 1;
            return;
        case EXTENDED:
            ExtendedKeyStep(*this, pc::readKey());
            break;
        case BACKSPACE:
            BackspaceStep(*this);
            break;
        default:
            InsertStep(*this, c);
            break;
    }
    // Every key but Enter and Esc ends by writing the text again, also one
    // that changed nothing.
    DrawText(*this);
}

void TextField::EditUntilExit()
{
    escaped = 0;
    entered = 0;
    upPressed = 0;
    downPressed = 0;
    // A closed window ends the edit as Esc does, so the owner can wind down.
    while (escaped == 0 && entered == 0 && upPressed == 0 && downPressed == 0 && mouse.LeftPressed() == 0) {
        if (pc::quitRequested()) {
            escaped = 1;
            break;
        }
        KeyStep();
    }
    if (caretOn != 0) {
        EraseCaret();
    }
}
