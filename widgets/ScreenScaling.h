#pragma once

// How the program scales to its screen, set before the application object:
// Qt's high-DPI scaling at the screen's own factor, unrounded, with pictures
// drawn at device pixels. Tests that check what the program shows set it too.
void setScreenScaling();
