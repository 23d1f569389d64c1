// The program's side of the printer drivers' settings exchange, and the
// graphics library's video-mode guard, which keeps the screen picture on the
// display while a printer driver takes the place of the screen driver.
//
// The settings file is PRINTER_SETTINGS_FILE in the current directory; its
// records are described in platform/printer_settings.h. Every writer opens the
// file for appending, writes one or more whole records, and closes it again, so
// records land in the order the operations are called and no file stays open.
// Writers return 1 on success and 0 on failure; once the file is open, write
// errors are not detected.
#pragma once

#include <cstdint>

// Deletes the settings file. A missing file is not an error; a failed delete
// is ignored.
void ClearSettings();

// Appends an OutputName record for the zero-terminated name. Returns 0, and
// leaves the file as it was, for a name longer than 255 bytes, which the
// length byte cannot hold; 0 also when the file cannot be opened or the record
// could not be written whole (a full disk).
int WriteOutputName(const char* name);

// Replaces the settings file with a picture-file target: the name, then the
// size, then the colour count. Returns 0 and leaves an existing file as it was
// when colors is not 2, 16 or 256, width or height is 0, or name is empty;
// after that the old file is always deleted first, and 0 means the new one
// could not be written whole, and none is left.
int WriteBitmapSpec(std::int16_t width, std::int16_t height, std::uint16_t colors, const char* name);

// Remembers the library's video-mode guard and sets it (VIDEO_MODE_HELD): from
// now on opening and closing a graphics driver neither reads nor restores the
// display's video mode. The main screen calls it once; the text mode comes
// back at exit through RestoreVideoMode.
void HoldVideoMode();
