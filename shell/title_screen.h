// Start-up and shutdown around the screens: the title screen, then (as they
// arrive) the main screen, and the way back to the text mode the program found.
#pragma once

#include <cstdint>

namespace host {
class Host;
}

// The title screen and everything after it up to the return to text mode.
void RunTitleScreen();

// The start of a run, before the window opens: a save that a killed run
// left half done is cleared away, and the settings file is read over the
// built-in defaults.
void ReadSettingsAtStart();

// The rest of the run in a window on this host: the title screen and
// everything after it, and the settings saved when the press room has been
// shown. The display driver and the stroked fonts must be registered with the
// graphics library.
void RunInWindow(host::Host& window);

// Draws text centred on the screen at row y with a drop shadow: colours packs
// the shadow colour in bits 4 to 7 and the text colour in bits 0 to 3; the
// text is drawn offset pixels up and left of its shadow, in the given stroked
// font and character size.
void DrawShadowCaption(int y, const char* text, int colours, int offset, int font, int size);

// The BIOS video mode at start, and its return at the end.
std::uint8_t SaveVideoMode();
void RestoreVideoMode(std::uint8_t mode);

// True when the DOS drive (0 = A:) is a CD-ROM drive.
bool IsCdRomDrive(int drive);
