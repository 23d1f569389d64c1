// The main screen: six text fields for the plate's texts in a sunken panel
// across the top, five command buttons beside it, and the plate below. The
// keyboard edits the fields and moves between them; the mouse picks a field or
// presses a button.
#pragma once

// Runs the main screen until QUIT is chosen or the window is closed, over
// whatever the screen shows (the title screen's plate). Sets the graphics
// library's video-mode guard for the rest of the run. Returns with the screen
// left as it is.
void RunMainScreen();
