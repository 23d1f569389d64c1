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

// Runs the main screen until QUIT is chosen or the window is closed, over
// whatever the screen shows (the title screen's plate). Sets the graphics
// library's video-mode guard for the rest of the run. Returns with the screen
// left as it is.
void RunMainScreen();
