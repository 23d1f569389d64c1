// The program's side of the printer drivers' settings exchange, and the
// graphics library's video-mode guard, which keeps the screen picture on the
// display while a printer driver takes the place of the screen driver.
#pragma once

// Remembers the library's video-mode guard and sets it (VIDEO_MODE_HELD): from
// now on opening and closing a graphics driver neither reads nor restores the
// display's video mode. The main screen calls it once; the text mode comes
// back at exit through RestoreVideoMode.
void HoldVideoMode();
