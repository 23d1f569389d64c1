// The three small windows that tell the user something and wait to be
// dismissed: the about box, the CD-ROM notes and the invalid-state message.
// Each is the shared popupWindow at (170, 100), 300 x 200, with centred
// shadowed lines; any key or a press of the left mouse button closes it, and
// the screen under it comes back.
#pragma once

// The about box (the main screen's ABOUT button).
void ShowAboutBox();
// At exit, when the program runs from a CD-ROM drive: the settings cannot be
// saved.
void ShowCdRomNotes();
// When a plate is drawn for an abbreviation that is not in the state table.
// Leaves the triplex font at size 3 selected.
void ShowInvalidState();

// Returns when the left mouse button is down or a key has been read (an
// extended key is read whole, both its characters). A mouse press is not
// waited out: the button may still be down on return.
void WaitKeyOrClick();
