#pragma once

// How the program scales to its screen, set before the application object:
// Qt's high-DPI scaling at the screen's own factor, with pictures drawn at
// device pixels. On Windows the factor is taken unrounded, as the user set it;
// elsewhere it is rounded to a whole number (see the source). Tests that check
// what the program shows set it too.
void setScreenScaling();
