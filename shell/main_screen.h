// The main screen: six text fields for the plate's texts in a sunken panel
// across the top, five command buttons beside it, and the plate below. The
// keyboard edits the fields and moves between them; the mouse picks a field or
// presses a button.
#pragma once

#include <array>

// What each of the six fields takes, in focus order (state, license, year,
// month, top frame, bottom frame): how many characters, and whether typed
// letters are turned to capitals. The command line holds its texts to the
// same rules.
struct PlateFieldRule {
    int chars;
    bool upperCase;
};
inline constexpr std::array<PlateFieldRule, 6> PLATE_FIELD_RULES = {{
    {2, true}, {10, true}, {4, true}, {3, true}, {20, false}, {20, false},
}};

// Builds the whole main screen over whatever the screen shows, as PRINTER
// SETUP and a print leave it: the blue background, the plate of the six texts
// (in focus order; a State text must name a state or be empty, or the
// invalid-state window waits for a key), then the panel, labels, buttons and
// the fields holding the texts. Each text is cut to its field's capacity and
// taken as it stands (no capitals made). No input step runs: this is the
// rebuild on its own, for measuring it and checking it against a session.
void RebuildMainScreen(const std::array<const char*, 6>& texts);

// The moments at which a watcher sees the main screen.
enum class MainScreenMoment {
    InputStep,  // an input step begins
    Covering,   // a window is about to cover the screen (ABOUT, or a print)
    Uncovered,  // the window has put the screen back as it was
    Rebuilt,    // the press room or a print has been left, the screen rebuilt
};
// What a watcher sees: the field with the focus and the six texts, in focus
// order.
struct MainScreenView {
    MainScreenMoment moment;
    int focus;
    std::array<const char*, 6> texts;
};
// Called at each of those moments while set; the program never sets it.
// Tests set it to look at the screen between the steps of a whole run.
inline void (*mainScreenWatcher)(const MainScreenView& view) = nullptr;

// Runs the main screen until QUIT is chosen or the window is closed, over
// whatever the screen shows (the title screen's plate). Sets the graphics
// library's video-mode guard for the rest of the run. Returns with the screen
// left as it is.
void RunMainScreen();
