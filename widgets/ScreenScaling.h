#pragma once

// How the program scales to its screen, set before the application object:
// Qt's high-DPI scaling, with pictures drawn at device pixels. On Windows the
// factor is the user's, unrounded (125 %, 150 %). Elsewhere the whole window,
// layout and text alike, scales by the desktop's DPI over 96 in quarter steps
// (see the source). Tests that check what the program shows set it too.
void setScreenScaling();

// The factor the window is drawn at on a desktop of dDpi dots per inch: dDpi
// over 96 to the nearest quarter, never below 1 (0, no desktop to ask, is 1).
double desktopScaleFactor(double dDpi);
