// The press room: the full-screen, modal settings screen for the printer, its
// mode, the port, the five print options and the four user colours, behind a
// door whose knob plays a sound.
#pragma once

// The door's picture, looked for in the current directory, then in the data
// directory.
inline constexpr const char* DOOR_PICTURE_FILE = "door.img";

// Runs the press room until Enter, a completed click on " Return " or the
// right mouse button (once released), or until the window is closed.
//
// Deliberately there is no Cancel: options, port and user colours go into
// printerConfig the moment they are clicked. The printer and mode chosen are
// stored on leaving, with the print colours worked out for them
// (StorePressChoices). Returns with the mouse cursor hidden and the press room
// still on the screen; the caller redraws.
//
// doorPicture names the door's picture file; only tests pass another.
void RunPressRoom(const char* doorPicture = DOOR_PICTURE_FILE);

// The knob's sound: 72 tones rising from 500 Hz in steps of 7 Hz, then 72
// falling from 1000 Hz, each held 12 ms, then silence (about 1.7 s).
void DoorKnobSound();
